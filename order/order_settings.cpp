/*
 * Holds the table that describes the order sheet's settings and turns what the buyer typed or
 * picked into checked integers, or into Russian words saying what is wrong. A setting's enum
 * number is its index in the table, in OrderSettings::Values and in the arrays of
 * ReadOrderSettings, so the three must stay in step. Raw text and item numbers are kept as given;
 * ReadNumber and ReadLengths parse them on demand, against the limits in the table's row.
 * OrderSettingProblem uses those readers to explain a refusal and ReadSettings uses them to
 * produce the values, so both judge a field by the same parsing.
 */
#include "order/order_settings.h"

#include <algorithm>

#include "order/russian_numbers.h"

namespace blockcalc {

namespace {

using order_detail::ReadTypedNumber;
using order_detail::TypedNumber;

// A list setting stores the place of its item, so the order here must match the constants in the
// header: 0 is kBuyWholePallets and 1 is kBuyLoose. Swapping the two texts would silently swap
// their meaning. The same holds for the price, deposit and binder lists below.
constexpr std::string_view kBuyByItems[] = {"целыми поддонами", "поштучно"};
constexpr std::string_view kBlockPriceItems[] = {"за 1 шт", "за 1 м³"};
constexpr std::string_view kDepositItems[] = {"возвращается", "не возвращается"};
constexpr std::string_view kBinderItems[] = {"по толщине шва", "клей", "цементно-песчаная смесь"};
// The setting holds the place in this list, not the weight: its default item 1 is the 25 kg bag.
// Putting a new weight before "25" would move the default to another bag.
constexpr std::string_view kBagItems[] = {"20", "25", "40", "50"};
constexpr std::string_view kLintelPriceItems[] = {"за 1 шт", "за 1 м"};

// Prices in kopecks, up to a hundred million roubles.
constexpr std::int64_t kMaxPrice = 10'000'000'000;
// Used as WhenEmpty, so it does more than fill the empty field: ReadNumber accepts an empty text
// just where WhenEmpty is not empty. Blanking this text would make the prices that use it
// mandatory.
constexpr std::string_view kNoPrice = "цена не указана";
constexpr std::string_view kPriceExample = "12 450,50";

using enum OrderSetting;
using Kind = OrderSettingKind;

}  // namespace

// The defaults are the figures sellers and makers publish (README, "Что купить").
constexpr std::array<OrderSettingInfo, kOrderSettingCount> kOrderSettings{{
    {BlockReserve,
     OrderSection::Blocks,
     "blockReserve",
     "Запас на подрезку и бой",
     "%",
     Kind::Number,
     "5",
     0,
     {},
     {},
     2,
     0,
     3000,
     "5",
     "Сколько блоков докупить сверх отчёта на подрезку и бой."},
    {PalletVolume,
     OrderSection::Blocks,
     "palletVolume",
     "Объём поддона",
     "м³",
     Kind::Number,
     "1,8",
     0,
     {},
     {},
     3,
     100,
     10000,
     "1,8",
     "Сколько кубометров блоков продаётся на одном поддоне."},
    {PiecesPerPallet,
     OrderSection::Blocks,
     "piecesPerPallet",
     "Блоков на поддоне",
     "шт",
     Kind::Number,
     "",
     0,
     {},
     "по объёму поддона",
     0,
     1,
     100000,
     "33",
     "Сколько блоков на поддоне у продавца; пусто — сколько целых блоков вмещает объём поддона."},
    {BuyBy,
     OrderSection::Blocks,
     "buyBy",
     "Покупать",
     "",
     Kind::List,
     "",
     kBuyWholePallets,
     kBuyByItems,
     {},
     0,
     0,
     0,
     {},
     "Целыми поддонами или поштучно."},
    {BlockPriceUnit,
     OrderSection::Blocks,
     "blockPriceUnit",
     "Цена блоков указана",
     "",
     Kind::List,
     "",
     kPricePerPiece,
     kBlockPriceItems,
     {},
     0,
     0,
     0,
     {},
     "За штуку или за кубометр, как её называет продавец."},
    {BlockPrice,
     OrderSection::Blocks,
     "blockPrice",
     "Цена блоков",
     "р",
     Kind::Number,
     "",
     0,
     {},
     "из поля «Цена» формы",
     2,
     0,
     kMaxPrice,
     kPriceExample,
     "Пусто — за штуку берётся цена из поля «Цена» блока в форме расчёта."},
    {PalletDeposit,
     OrderSection::Blocks,
     "palletDeposit",
     "Залог за поддон",
     "р",
     Kind::Number,
     "",
     0,
     {},
     "нет залога",
     2,
     0,
     kMaxPrice,
     kPriceExample,
     "Сколько продавец берёт за каждый поддон."},
    {DepositReturn,
     OrderSection::Blocks,
     "palletDepositReturn",
     "Залог за поддоны",
     "",
     Kind::List,
     "",
     kDepositReturned,
     kDepositItems,
     {},
     0,
     0,
     0,
     {},
     "Возвращает ли продавец залог, когда поддоны ему отдают."},
    {OrderSetting::Binder,
     OrderSection::Binder,
     "binder",
     "Кладочная смесь",
     "",
     Kind::List,
     "",
     kBinderByJoint,
     kBinderItems,
     {},
     0,
     0,
     0,
     {},
     "По толщине шва: клей при шве до 5 мм, цементно-песчаная смесь при более толстом."},
    {GluePerCubicMetre,
     OrderSection::Binder,
     "gluePerCubicMetre",
     "Клея на 1 м³ шва",
     "кг",
     Kind::Number,
     "1 600",
     0,
     {},
     {},
     1,
     1000,
     50000,
     "1 600",
     "Сколько сухого клея уходит на кубометр шва."},
    {MixPerCubicMetre,
     OrderSection::Binder,
     "mixPerCubicMetre",
     "Смеси на 1 м³ шва",
     "кг",
     Kind::Number,
     "1 800",
     0,
     {},
     {},
     1,
     1000,
     50000,
     "1 800",
     "Сколько сухой цементно-песчаной смеси уходит на кубометр шва."},
    {BinderLoss,
     OrderSection::Binder,
     "binderLoss",
     "Запас на потери",
     "%",
     Kind::Number,
     "10",
     0,
     {},
     {},
     2,
     0,
     5000,
     "10",
     "Сколько смеси докупить на потери при замесе и кладке."},
    {BagWeight,
     OrderSection::Binder,
     "bagWeight",
     "Мешок",
     "кг",
     Kind::List,
     "",
     1,
     kBagItems,
     {},
     0,
     0,
     0,
     {},
     "Сколько килограммов в мешке."},
    {BagPrice,
     OrderSection::Binder,
     "bagPrice",
     "Цена мешка",
     "р",
     Kind::Number,
     "",
     0,
     {},
     kNoPrice,
     2,
     0,
     kMaxPrice,
     kPriceExample,
     "Цена одного мешка."},
    {MeshRollLength,
     OrderSection::Mesh,
     "meshRollLength",
     "Длина рулона",
     "м",
     Kind::Number,
     "50",
     0,
     {},
     {},
     3,
     1000,
     1000000,
     "50",
     "Сколько метров сетки в рулоне."},
    {MeshOverlap,
     OrderSection::Mesh,
     "meshOverlap",
     "Нахлёст на рулон",
     "м",
     Kind::Number,
     "0,3",
     0,
     {},
     {},
     3,
     0,
     10000,
     "0,3",
     "Сколько метров каждого рулона уходит в нахлёст на стыке."},
    {MeshRollWeight,
     OrderSection::Mesh,
     "meshRollWeight",
     "Вес рулона",
     "кг",
     Kind::Number,
     "",
     0,
     {},
     "не учитывается",
     3,
     0,
     1000000,
     "2,5",
     "Пусто — сетка не входит в вес груза."},
    {MeshRollPrice,
     OrderSection::Mesh,
     "meshRollPrice",
     "Цена рулона",
     "р",
     Kind::Number,
     "",
     0,
     {},
     kNoPrice,
     2,
     0,
     kMaxPrice,
     kPriceExample,
     "Цена одного рулона."},
    {LintelBearing,
     OrderSection::Lintels,
     "lintelBearing",
     "Опирание с каждой стороны",
     "мм",
     Kind::Number,
     "250",
     0,
     {},
     {},
     0,
     0,
     1000,
     "250",
     "На сколько перемычка заходит на стену с каждой стороны проёма."},
    {LintelLengths,
     OrderSection::Lintels,
     "lintelLengths",
     "Длины перемычек",
     "м",
     Kind::Lengths,
     "1,0–3,0 через 0,1",
     0,
     {},
     {},
     3,
     300,
     12000,
     "1,2; 1,5; 2,0",
     "Какие длины есть у продавца: через «;», ряд — «1,0–3,0 через 0,1»."},
    {LintelWidth,
     OrderSection::Lintels,
     "lintelWidth",
     "Ширина перемычки",
     "мм",
     Kind::Number,
     "",
     0,
     {},
     "как у блока",
     1,
     500,
     10000,
     "250",
     "Пусто — перемычка шириной с блок, по одной на каждый ряд блоков в толщине стены."},
    {LintelWeight,
     OrderSection::Lintels,
     "lintelWeight",
     "Вес 1 м перемычки",
     "кг",
     Kind::Number,
     "",
     0,
     {},
     "как у блоков",
     3,
     0,
     1000000,
     "45",
     "Пусто — метр перемычки весит как метр блоков, уложенных в ряд."},
    {LintelPriceUnit,
     OrderSection::Lintels,
     "lintelPriceUnit",
     "Цена перемычек указана",
     "",
     Kind::List,
     "",
     kPricePerPiece,
     kLintelPriceItems,
     {},
     0,
     0,
     0,
     {},
     "За штуку или за метр длины."},
    {LintelPrice,
     OrderSection::Lintels,
     "lintelPrice",
     "Цена перемычки",
     "р",
     Kind::Number,
     "",
     0,
     {},
     kNoPrice,
     2,
     0,
     kMaxPrice,
     kPriceExample,
     "Цена перемычки, за штуку или за метр."},
    {PalletWeight,
     OrderSection::Delivery,
     "palletWeight",
     "Вес поддона",
     "кг",
     Kind::Number,
     "25",
     0,
     {},
     {},
     1,
     0,
     2000,
     "25",
     "Собственный вес поддона."},
    {LorryPayload,
     OrderSection::Delivery,
     "lorryPayload",
     "Грузоподъёмность машины",
     "т",
     Kind::Number,
     "20",
     0,
     {},
     {},
     3,
     500,
     100000,
     "20",
     "Сколько тонн машина везёт за рейс."},
    {LorryPlaces,
     OrderSection::Delivery,
     "lorryPlaces",
     "Мест для поддонов",
     "шт",
     Kind::Number,
     "33",
     0,
     {},
     {},
     0,
     1,
     100,
     "33",
     "Сколько поддонов встаёт в машину."},
    {TripPrice,
     OrderSection::Delivery,
     "tripPrice",
     "Цена рейса",
     "р",
     Kind::Number,
     "",
     0,
     {},
     kNoPrice,
     2,
     0,
     kMaxPrice,
     kPriceExample,
     "Цена одного рейса машины."},
}};

// InfoOf indexes the table by the enum number without searching, so a row out of place would give
// one setting the limits and captions of another. The lambda runs at compile time and stops the
// build then. A row left out at the end is caught too: the array fills the gap with a zeroed row,
// whose Setting is 0 and not its index.
static_assert(
    [] {
      for (std::size_t i = 0; i < kOrderSettings.size(); ++i) {
        if (static_cast<std::size_t>(kOrderSettings[i].Setting) != i) return false;
      }
      return true;
    }(),
    "every setting's description stands at the setting's place");

// There is no default branch, so a compiler that warns about unhandled enumerators can point here
// when a section is added. The empty result after the switch is reached just by a value that is
// none of the enumerators.
std::string_view OrderSectionCaption(OrderSection section) {
  switch (section) {
    case OrderSection::Blocks:
      return "Блоки";
    case OrderSection::Binder:
      return "Клей или раствор";
    case OrderSection::Mesh:
      return "Кладочная сетка";
    case OrderSection::Lintels:
      return "Перемычки";
    case OrderSection::Delivery:
      return "Доставка";
  }
  return {};
}

// The index is not checked, so the argument must be a real enumerator; a number read from
// elsewhere has to be validated before it is cast. The reference points into the constant table
// and stays valid for the whole run.
const OrderSettingInfo& InfoOf(OrderSetting setting) {
  return kOrderSettings[static_cast<std::size_t>(setting)];
}

// Compares keys exactly, letter case included, and returns nothing for an unknown key, so the
// caller decides what an unfamiliar name means. Keys must be unique in the table: with a
// duplicate, the first row would win.
std::optional<OrderSetting> OrderSettingForKey(std::string_view key) {
  for (const OrderSettingInfo& info : kOrderSettings) {
    if (info.Key == key) return info.Setting;
  }
  return std::nullopt;
}

std::string OrderSettingName(OrderSetting setting) {
  const OrderSettingInfo& info = InfoOf(setting);
  return std::string(kOrderSheetCaption) + " → " + std::string(OrderSectionCaption(info.Section)) +
         " → " + std::string(info.Caption);
}

namespace {

// A setting without a unit gets its number back unchanged, with no trailing space.
std::string WithUnit(std::string number, std::string_view unit) {
  if (unit.empty()) return number;
  return number + std::string(order_detail::kNoBreakSpace) + std::string(unit);
}

}  // namespace

// The scaled value must not be negative, as it is cast to unsigned before formatting. The
// reserve's limit of 3000 with 2 decimals is 30.00 and comes out as "30 %"; a lintel length of
// 12000 is 12.000 and comes out as "12 м".
std::string OrderSettingLimitText(OrderSetting setting, std::int64_t scaled) {
  const OrderSettingInfo& info = InfoOf(setting);
  if (info.Kind == Kind::Lengths) {
    // Lengths are read in metres and held in millimetres.
    return WithUnit(order_detail::FormatScaled(static_cast<std::uint64_t>(scaled), 3, false), "м");
  }
  return WithUnit(
      order_detail::FormatScaled(static_cast<std::uint64_t>(scaled), info.Decimals, false),
      info.Unit);
}

// Built from the table on the first call and shared from then on; the language guarantees a single
// initialisation even when threads race to it. Callers get a reference to a constant object and
// copy it to obtain settings they can change.
const OrderSettings& OrderSettings::Defaults() {
  static const OrderSettings defaults = [] {
    OrderSettings s;
    for (const OrderSettingInfo& info : kOrderSettings) {
      OrderSettings::Value& value = s.Values[static_cast<std::size_t>(info.Setting)];
      if (info.Kind == Kind::List) {
        value.Item = info.DefaultItem;
      } else {
        value.Text = info.Default;
      }
    }
    return s;
  }();
  return defaults;
}

const std::string& OrderSettings::Text(OrderSetting setting) const {
  return Values[static_cast<std::size_t>(setting)].Text;
}

int OrderSettings::Item(OrderSetting setting) const {
  return Values[static_cast<std::size_t>(setting)].Item;
}

// Text is stored without being checked, so a refused entry stays as the buyer typed it and
// OrderSettingProblem can explain it later. A call for a list setting is ignored, which keeps that
// setting's unused text empty.
void OrderSettings::SetText(OrderSetting setting, std::string text) {
  if (InfoOf(setting).Kind != Kind::List) {
    Values[static_cast<std::size_t>(setting)].Text = std::move(text);
  }
}

// Unlike SetText, this checks before it stores: a setting of another kind, a negative item or one
// past the end returns false and leaves the old item in place.
bool OrderSettings::SetItem(OrderSetting setting, int item) {
  const OrderSettingInfo& info = InfoOf(setting);
  if (info.Kind != Kind::List || item < 0 || item >= static_cast<int>(info.Items.size())) {
    return false;
  }
  Values[static_cast<std::size_t>(setting)].Item = item;
  return true;
}

namespace {

// Returns a predicate without a subject, since OrderSettingRefusal puts the field's name in front.
// The default branch words the limit as three digits, the largest Decimals in the table; a row
// with four would need a case of its own.
std::string DecimalsProblem(int decimals) {
  switch (decimals) {
    case 0:
      return "должно быть целым числом";
    case 1:
      return "может иметь не больше одного знака после запятой";
    case 2:
      return "может иметь не больше двух знаков после запятой";
    default:
      return "может иметь не больше трёх знаков после запятой";
  }
}

// "от 0 до 30 %": the unit after the second number only.
std::string Range(const OrderSettingInfo& info) {
  // Limits of lengths are in millimetres but shown in metres, hence three decimals: 300 and 12000
  // read as "от 0,3 до 12 м".
  const int decimals = info.Kind == Kind::Lengths ? 3 : info.Decimals;
  return "от " + order_detail::FormatScaled(static_cast<std::uint64_t>(info.Min), decimals, false) +
         " до " + OrderSettingLimitText(info.Setting, info.Max);
}

std::string RangeProblem(const OrderSettingInfo& info) {
  return "должно быть " + Range(info);
}

// A number typed for `info`, or the problem with it.
struct NumberReading {
  // Test Problem, not Value, to learn whether the text was accepted. Both are empty when the field
  // was left blank and may be, which is a valid reading that holds no number.
  std::optional<std::int64_t> Value;
  std::string Problem;
};

// Turns the text into an integer in units of 10^-Decimals and compares that with the limits, so no
// rounding is involved. For the reserve, with 2 decimals and a maximum of 3000, "12,5" becomes
// 1250 and is accepted, while "31" becomes 3100 and is refused. The form of the text is judged
// first, so a range message appears just for a well-formed number.
NumberReading ReadNumber(const OrderSettingInfo& info, std::string_view text) {
  const TypedNumber n = ReadTypedNumber(text, info.Decimals);
  switch (n.What) {
    case TypedNumber::Kind::Empty:
      if (info.WhenEmpty.empty()) return {std::nullopt, "не может быть пустым"};
      return {};
    case TypedNumber::Kind::NotANumber:
      return {std::nullopt, "должно быть числом, например: " + std::string(info.Example)};
    case TypedNumber::Kind::Negative:
      return {std::nullopt, "не может быть отрицательным"};
    case TypedNumber::Kind::BadGroups:
      return {std::nullopt,
              "должно быть числом, где пробелы отделяют тысячи по три цифры, например: 12 500"};
    case TypedNumber::Kind::TooManyDecimals:
      return {std::nullopt, DecimalsProblem(info.Decimals)};
    case TypedNumber::Kind::Number:
      break;
  }
  const auto value = static_cast<std::int64_t>(n.Scaled);
  if (value < info.Min || value > info.Max) return {std::nullopt, RangeProblem(info)};
  return {value, {}};
}

// The stock lengths, in millimetres, or the problem with them.
struct LengthsReading {
  std::vector<std::int64_t> Lengths;
  std::string Problem;
};

// Limits the list before duplicates are removed, so repeated lengths count towards it.
constexpr std::size_t kMaxLengths = 1000;

// Strips spaces and tabs at both ends and returns a view into the caller's text, which must
// outlive the result.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Parses items separated by ";", since the comma is the decimal mark. An item is one length or a
// series "first–last через step", and both forms may be mixed: "1,2; 2,0–3,0 через 0,5" gives
// 1200, 2000, 2500 and 3000. The first fault ends the reading and is returned with an empty list,
// so no partial result gets out.
LengthsReading ReadLengths(const OrderSettingInfo& info, std::string_view text) {
  const std::string listProblem =
      "должно быть списком длин в метрах через «;», например: 1,2; 1,5; 2,0 или 1,0–3,0 через "
      "0,1";
  const std::string rangeProblem = "должно содержать длины " + Range(info);
  LengthsReading out;
  if (Trim(text).empty()) return {{}, "не может быть пустым"};
  // One length, or a problem.
  const auto length = [&](std::string_view typed, bool step) -> std::optional<std::int64_t> {
    const TypedNumber n = ReadTypedNumber(typed, 3);
    if (n.What == TypedNumber::Kind::TooManyDecimals) {
      out.Problem = "должно содержать длины в метрах с точностью до миллиметра";
      return std::nullopt;
    }
    if (n.What != TypedNumber::Kind::Number) {
      out.Problem = listProblem;
      return std::nullopt;
    }
    const auto mm = static_cast<std::int64_t>(n.Scaled);
    // A step is not held to the limits of a length: 0,1 m is 100 mm, below the smallest length of
    // 300, and is still a fair step. Zero must be refused here, because the count below divides by
    // the step and the filling loop would never end.
    if (step) {
      if (mm == 0) {
        out.Problem = "должно иметь в ряду длин шаг больше нуля";
        return std::nullopt;
      }
      return mm;
    }
    if (mm < info.Min || mm > info.Max) {
      out.Problem = rangeProblem;
      return std::nullopt;
    }
    return mm;
  };
  std::vector<std::int64_t> lengths;
  // The bound is <= so that the empty piece after a final ";" is still visited. A missing ";"
  // gives npos, which min turns into the end of the text; start then moves one past the end and
  // the loop stops.
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = std::min(text.find(';', start), text.size());
    const std::string_view item = Trim(text.substr(start, end - start));
    start = end + 1;
    // "1,2;" is accepted, while "1,2;;1,5" and a lone ";" get the list message.
    if (item.empty()) {
      // A ";" at the very end is no item.
      if (end == text.size() && !lengths.empty()) break;
      return {{}, listProblem};
    }
    static constexpr std::string_view kStep = "через";
    const std::size_t stepAt = item.find(kStep);
    // Without the word "через" stepAt is npos, and substr then takes the whole item.
    std::string_view span = Trim(item.substr(0, stepAt));
    std::size_t dash = span.find("–");
    // The en dash takes several bytes in the text while a hyphen takes one, so the length of the
    // dash found is kept for cutting out the end of the series.
    std::size_t dashLength = std::string_view("–").size();
    if (dash == span.npos) {
      dash = span.find('-');
      dashLength = 1;
    }
    if (stepAt == item.npos) {
      // A series must name its step: "1,0–3,0" alone is refused, as no step is assumed.
      if (dash != span.npos) return {{}, listProblem};
      const auto one = length(span, false);
      if (!one) return {{}, out.Problem};
      lengths.push_back(*one);
    } else {
      if (dash == span.npos) return {{}, listProblem};
      const auto first = length(Trim(span.substr(0, dash)), false);
      if (!first) return {{}, out.Problem};
      const auto last = length(Trim(span.substr(dash + dashLength)), false);
      if (!last) return {{}, out.Problem};
      const auto step = length(Trim(item.substr(stepAt + kStep.size())), true);
      if (!step) return {{}, out.Problem};
      if (*first > *last) return {{}, "должно иметь в ряду длин начало не больше конца"};
      // Counted before anything is added, so a tiny step cannot fill memory. 1,0–3,0 through 0,1
      // is 2000 / 100 = 20 steps, hence 21 lengths; a quotient of 999 is the largest allowed and
      // gives exactly 1000.
      if (static_cast<std::size_t>((*last - *first) / *step) >= kMaxLengths) {
        return {{}, "должно содержать не больше 1 000 длин"};
      }
      // The end belongs to the series when the steps land on it: 1,0–2,0 through 0,3 gives 1000,
      // 1300, 1600 and 1900. Whole millimetres keep the steps from drifting. Both ends were
      // checked against the limits, so what lies between them fits too.
      for (std::int64_t mm = *first; mm <= *last; mm += *step) lengths.push_back(mm);
    }
    if (lengths.size() > kMaxLengths) return {{}, "должно содержать не больше 1 000 длин"};
  }
  // The sort must come first, because unique drops equal neighbours alone. "1,5; 1,2; 1,5" ends as
  // 1200, 1500.
  std::sort(lengths.begin(), lengths.end());
  lengths.erase(std::unique(lengths.begin(), lengths.end()), lengths.end());
  out.Lengths = std::move(lengths);
  return out;
}

}  // namespace

std::string OrderSettingProblem(const OrderSettings& settings, OrderSetting setting) {
  const OrderSettingInfo& info = InfoOf(setting);
  switch (info.Kind) {
    case Kind::List:
      // SetItem guards the range, but Values is public and can be filled directly, so the item is
      // checked again here.
      if (settings.Item(setting) < 0 ||
          settings.Item(setting) >= static_cast<int>(info.Items.size())) {
        return "должно быть одним из " + std::to_string(info.Items.size()) + " пунктов списка";
      }
      return {};
    case Kind::Lengths:
      return ReadLengths(info, settings.Text(setting)).Problem;
    case Kind::Number:
      break;
  }
  const NumberReading n = ReadNumber(info, settings.Text(setting));
  if (!n.Problem.empty()) return n.Problem;
  // Both numbers have 3 decimals, so their scaled values compare directly; a change to Decimals in
  // one row would break this. An overlap equal to the roll is refused as well, since nothing of
  // the roll would be left. An unreadable roll length is reported at its own field, not here.
  if (setting == MeshOverlap && n.Value) {
    const NumberReading roll = ReadNumber(InfoOf(MeshRollLength), settings.Text(MeshRollLength));
    if (roll.Value && *n.Value >= *roll.Value) return "должно быть меньше длины рулона";
  }
  return {};
}

std::string OrderSettingRefusal(const OrderSettings& settings, OrderSetting setting) {
  const std::string problem = OrderSettingProblem(settings, setting);
  if (problem.empty()) return {};
  return "Поле «" + OrderSettingName(setting) + "» " + problem + ".";
}

// Checks the settings one by one in table order. An overlap too long for its roll is listed under
// MeshOverlap alone, not under the roll's length.
std::vector<OrderSetting> RefusedOrderSettings(const OrderSettings& settings) {
  std::vector<OrderSetting> refused;
  for (const OrderSettingInfo& info : kOrderSettings) {
    if (!OrderSettingProblem(settings, info.Setting).empty()) refused.push_back(info.Setting);
  }
  return refused;
}

OrderSettings WithRefusedAtDefaults(OrderSettings settings) {
  // The list of refused settings is complete before the first one is replaced, so a replacement
  // does not affect which others are put back. The argument is a copy, and the caller's settings
  // keep what was typed.
  for (const OrderSetting setting : RefusedOrderSettings(settings)) {
    settings.Values[static_cast<std::size_t>(setting)] =
        OrderSettings::Defaults().Values[static_cast<std::size_t>(setting)];
  }
  // The overlap is weighed against the roll's length, which may have been put back itself.
  if (!OrderSettingProblem(settings, MeshOverlap).empty()) {
    settings.SetText(MeshOverlap, std::string(InfoOf(MeshOverlap).Default));
    settings.SetText(MeshRollLength, std::string(InfoOf(MeshRollLength).Default));
  }
  return settings;
}

// All or nothing: one refused setting yields no result. The rules must agree with
// OrderSettingProblem, or the sheet could be withheld with no field marked as refused.
std::optional<ReadOrderSettings> ReadSettings(const OrderSettings& settings) {
  // One reading of each: the sheet reads them at every change of a field.
  ReadOrderSettings read;
  for (const OrderSettingInfo& info : kOrderSettings) {
    const auto at = static_cast<std::size_t>(info.Setting);
    switch (info.Kind) {
      case Kind::List:
        if (!OrderSettingProblem(settings, info.Setting).empty()) return std::nullopt;
        read.Items[at] = settings.Item(info.Setting);
        break;
      case Kind::Lengths: {
        LengthsReading lengths = ReadLengths(info, settings.Text(info.Setting));
        if (!lengths.Problem.empty()) return std::nullopt;
        // There is one place for lengths, so a second setting of this kind in the table would
        // overwrite the first.
        read.LintelLengthsMm = std::move(lengths.Lengths);
        break;
      }
      case Kind::Number: {
        const NumberReading n = ReadNumber(info, settings.Text(info.Setting));
        if (!n.Problem.empty()) return std::nullopt;
        // May be empty for a field left blank, which the sheet can tell apart from a typed zero.
        read.Numbers[at] = n.Value;
        break;
      }
    }
  }
  // The roll's length is read before its overlap.
  const auto roll = read.Number(MeshRollLength);
  const auto overlap = read.Number(MeshOverlap);
  if (roll && overlap && *overlap >= *roll) return std::nullopt;
  return read;
}

// Works for refused settings too, as it copies the typed text instead of parsing it. A line reads
// like "Доставка. Вес поддона: 25 кг; Грузоподъёмность машины: 20 т; …", ending in a full stop.
std::vector<std::string> DescribeOrderSettings(const OrderSettings& settings) {
  std::vector<std::string> lines;
  for (const OrderSection section : kOrderSections) {
    std::string line = std::string(OrderSectionCaption(section)) + ". ";
    bool first = true;
    for (const OrderSettingInfo& info : kOrderSettings) {
      if (info.Section != section) continue;
      if (!first) line += "; ";
      first = false;
      line += std::string(info.Caption) + ": ";
      if (info.Kind == Kind::List) {
        const int item = settings.Item(info.Setting);
        // An item outside the list gives an empty text here, so the span is not indexed past its
        // end.
        const std::string_view text = item >= 0 && item < static_cast<int>(info.Items.size())
                                          ? info.Items[static_cast<std::size_t>(item)]
                                          : std::string_view();
        line += WithUnit(std::string(text), info.Unit);
      } else if (Trim(settings.Text(info.Setting)).empty() && !info.WhenEmpty.empty()) {
        // The meaning of a blank field is a phrase, not a number, so no unit follows it: "Залог за
        // поддон: нет залога".
        line += info.WhenEmpty;
      } else {
        line += WithUnit(settings.Text(info.Setting), info.Unit);
      }
    }
    lines.push_back(line + ".");
  }
  return lines;
}

}  // namespace blockcalc
