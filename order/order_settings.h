#pragma once

// The buyer's settings of the order sheet ("Что купить"): what each is called, its unit, its
// start value and limits, as the sheet shows it, so that every front end builds its editors
// from this one table; the settings of one estimate as typed; and how a typed setting is read,
// with the reason in Russian when it is refused.
//
// A front end lists kOrderSettings (in the sheet's order, by section), shows an editor for
// each by its Kind (a text field with the unit beside it, or a list of Items), keeps the
// estimate's values in OrderSettings (the form's model holds them: EstimateForm::Order()), and
// shows OrderSettingRefusal() beside a field that is refused. While any setting is refused the
// sheet is not made (MakeOrderSheet says why).

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace blockcalc {

// The sheet's name, and the first part of every setting's name: «Что купить → Блоки → …».
inline constexpr std::string_view kOrderSheetCaption = "Что купить";

enum class OrderSection : std::uint8_t { Blocks, Binder, Mesh, Lintels, Delivery };

inline constexpr std::array<OrderSection, 5> kOrderSections{
    OrderSection::Blocks, OrderSection::Binder, OrderSection::Mesh, OrderSection::Lintels,
    OrderSection::Delivery};

// "Блоки", "Клей или раствор", "Кладочная сетка", "Перемычки", "Доставка".
std::string_view OrderSectionCaption(OrderSection section);

// Every setting, in the sheet's order.
enum class OrderSetting : std::uint8_t {
  // Blocks.
  BlockReserve,     // a reserve for cutting and breakage, %
  PalletVolume,     // the volume of blocks on one pallet, m³
  PiecesPerPallet,  // blocks on one pallet; empty: as many whole blocks as the volume holds
  BuyBy,            // whole pallets or loose pieces
  BlockPriceUnit,   // the blocks' price per piece or per m³
  BlockPrice,       // empty: per piece, the form's own «Цена»
  PalletDeposit,    // a deposit per pallet; empty: none
  DepositReturn,    // returned with the pallets or not
  // Glue or mortar.
  Binder,             // by the joint, glue, or a cement-sand mix
  GluePerCubicMetre,  // kg of dry glue per m³ of joint
  MixPerCubicMetre,   // kg of dry cement-sand mix per m³ of joint
  BinderLoss,         // a loss allowance, %
  BagWeight,          // one of the bags sold
  BagPrice,
  // Mesh.
  MeshRollLength,
  MeshOverlap,     // what each roll loses to the overlap at a join
  MeshRollWeight,  // empty: not weighed
  MeshRollPrice,
  // Lintels.
  LintelBearing,    // on the wall at each side of the opening, mm
  LintelLengths,    // the stock lengths the seller has
  LintelWidth,      // empty: as wide as a block, one for each layer of the wall
  LintelWeight,     // kg per metre; empty: as the blocks weigh per metre of their length
  LintelPriceUnit,  // per piece or per metre
  LintelPrice,
  // Delivery.
  PalletWeight,  // a pallet's own weight
  LorryPayload,  // t
  LorryPlaces,   // pallet places on one lorry
  TripPrice,
};

inline constexpr std::size_t kOrderSettingCount = 28;

// How a setting is edited: a number typed (with its unit beside it), a list of lengths typed,
// or an item picked from a list.
enum class OrderSettingKind : std::uint8_t { Number, Lengths, List };

struct OrderSettingInfo {
  OrderSetting Setting;
  OrderSection Section;
  std::string_view Key;      // its name in the estimate file
  std::string_view Caption;  // "Запас на подрезку и бой"
  std::string_view Unit;     // "%", "м³", "р", "кг"; empty for none
  OrderSettingKind Kind;
  std::string_view Default;  // the text a new estimate starts with (Number and Lengths)
  int DefaultItem = 0;       // the item a new estimate starts with (List)
  std::span<const std::string_view> Items;  // a list's items, as it shows them
  // What an empty text means, shown in the empty field ("по объёму поддона"); empty for a
  // setting that must hold a number.
  std::string_view WhenEmpty;
  // A number: at most this many digits after the comma, and its limits in units of
  // 10^-Decimals (for Lengths the limits of each length, in millimetres).
  int Decimals = 0;
  std::int64_t Min = 0;
  std::int64_t Max = 0;
  std::string_view Example;  // a number it takes, for a refusal's "например"
  std::string_view Hint;     // one sentence on what it does
};

// The items of the list settings, by their place in the list.
inline constexpr int kBuyWholePallets = 0;
inline constexpr int kBuyLoose = 1;
inline constexpr int kPricePerPiece = 0;
inline constexpr int kPricePerCubicMetre = 1;  // the blocks'
inline constexpr int kPricePerMetre = 1;       // the lintels'
inline constexpr int kDepositReturned = 0;
inline constexpr int kDepositKept = 1;
inline constexpr int kBinderByJoint = 0;
inline constexpr int kBinderGlue = 1;
inline constexpr int kBinderMix = 2;

extern const std::array<OrderSettingInfo, kOrderSettingCount> kOrderSettings;

const OrderSettingInfo& InfoOf(OrderSetting setting);
std::optional<OrderSetting> OrderSettingForKey(std::string_view key);
// The setting as messages name it: «Что купить → Блоки → Запас на подрезку и бой».
std::string OrderSettingName(OrderSetting setting);
// "5 %" or "1,8 м³": a limit of a number setting as the sheet writes it.
std::string OrderSettingLimitText(OrderSetting setting, std::int64_t scaled);

// One estimate's settings as the buyer typed and picked them: a text for Number and Lengths,
// an item for List (the other of the two stays "" or 0).
struct OrderSettings {
  struct Value {
    std::string Text;
    int Item = 0;
    bool operator==(const Value&) const = default;
  };
  std::array<Value, kOrderSettingCount> Values;

  // Every setting at its default.
  static const OrderSettings& Defaults();

  const std::string& Text(OrderSetting setting) const;
  int Item(OrderSetting setting) const;
  // As typed; a text longer than a field holds is the caller's to cut.
  void SetText(OrderSetting setting, std::string text);
  // An item outside the list is not taken: false then.
  bool SetItem(OrderSetting setting, int item);

  bool operator==(const OrderSettings&) const = default;
};

// What is wrong with a setting as `settings` hold it, as the words after its name
// ("должно быть числом от 0 до 30 %"); empty when it is accepted. The mesh's overlap is
// weighed against the roll's length.
std::string OrderSettingProblem(const OrderSettings& settings, OrderSetting setting);
// The same as a sentence that names the setting: «Поле «Что купить → Блоки → Запас на
// подрезку и бой» должно быть числом от 0 до 30 %.»; empty when it is accepted.
std::string OrderSettingRefusal(const OrderSettings& settings, OrderSetting setting);
// The refused settings, in the sheet's order.
std::vector<OrderSetting> RefusedOrderSettings(const OrderSettings& settings);
// A copy with every refused setting at its default: what is saved, so the file opens again.
OrderSettings WithRefusedAtDefaults(OrderSettings settings);

// The settings read, for the sheet. Numbers in units of 10^-Decimals of their setting; an
// empty text is nothing.
struct ReadOrderSettings {
  std::array<std::optional<std::int64_t>, kOrderSettingCount> Numbers;
  std::array<int, kOrderSettingCount> Items{};
  std::vector<std::int64_t> LintelLengthsMm;  // ascending, each once

  std::optional<std::int64_t> Number(OrderSetting s) const {
    return Numbers[static_cast<std::size_t>(s)];
  }
  int Item(OrderSetting s) const { return Items[static_cast<std::size_t>(s)]; }
};
// Nothing while a setting is refused.
std::optional<ReadOrderSettings> ReadSettings(const OrderSettings& settings);

// The settings in lines of Russian, a section each, each value as the buyer typed it: what a
// printed or saved sheet says it was made with.
std::vector<std::string> DescribeOrderSettings(const OrderSettings& settings);

}  // namespace blockcalc
