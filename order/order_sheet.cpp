/*
 * Turns a calculation report and the order settings into a shopping sheet of priced lines, notes,
 * a total and a short summary, and writes that sheet as CSV, clipboard text or print lines.
 * MakeOrderSheet turns away a faulted report and refused settings, then runs a builder whose steps
 * share state: block sizes and weight found first serve the lintels later, and the gathered
 * weights and pallets decide the lorry trips. Quantities and money are exact fractions until a
 * whole piece, gram or kopeck is needed. A figure past its limit is thrown and ends the whole
 * sheet with a reason. Line texts are rendered once the builder is done, so the output functions
 * work on ready strings.
 */
#include "order/order_sheet.h"

#include <algorithm>
#include <map>
#include <utility>

#include "catalogue/form_captions.h"
#include "engine/numbers.h"
#include "order/exact_fraction.h"
#include "order/russian_numbers.h"
#include "report/block_comparison.h"

namespace blockcalc {

namespace {

using order_detail::Fraction;
using order_detail::SignedFraction;

// The most of anything one order holds, and the most one of its lines may cost.
constexpr std::uint64_t kMaxCount = 1'000'000'000;
// Far inside the signed 64-bit range, so the cast in Kopecks cannot overflow, nor can the sum in
// Total over the few lines of a sheet.
constexpr std::uint64_t kMaxKopecks = 1'000'000'000'000'000;
constexpr std::uint64_t kMaxGrams = std::uint64_t{1} << 62;

// Kept as a std::string because the texts below are built with +, which joins strings but not a
// string and a string_view.
const std::string kNbsp(order_detail::kNoBreakSpace);

// Thrown where a count or a cost is beyond any order: the words for what it is.
struct TooLarge {
  std::string What;
};

// Gives 1 for zero; the result fits 64 bits up to n = 19.
std::uint64_t PowerOfTen(int n) {
  std::uint64_t p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}

// A setting's number, in its own unit: 1,8 m³ read as 1800 thousandths is 9/5.
Fraction Scaled(std::int64_t value, int decimals) {
  // The value must not be negative: the cast would turn it into a huge unsigned number.
  return Fraction(static_cast<std::uint64_t>(value), PowerOfTen(decimals));
}

// Rounds up to whole things, so that a part of a bag or a pallet counts as one more. Past
// kMaxCount it throws, and `what` ends up in the reason shown to the user.
std::uint64_t CountUp(const Fraction& f, std::string_view what) {
  const auto n = f.Ceil(kMaxCount);
  if (!n) throw TooLarge{std::string(what)};
  return *n;
}

// Rounds down, for what must fit whole: 50,9 blocks on a pallet are 50.
std::uint64_t CountDown(const Fraction& f, std::string_view what) {
  const auto n = f.Floor(kMaxCount);
  if (!n) throw TooLarge{std::string(what)};
  return *n;
}

// A measure in grams or millimetres, rounded up: bounded by the counts it comes with.
std::uint64_t Measure(const Fraction& f) {
  const auto n = f.Ceil(kMaxGrams);
  if (!n) throw TooLarge{"вес или длина"};
  return *n;
}

// Kopecks, half up.
std::int64_t Kopecks(const Fraction& f, std::string_view what) {
  // The ceiling is checked before the cast to a signed number, so the result is never negative.
  const auto n = f.Rounded(kMaxKopecks);
  if (!n) throw TooLarge{"стоимость: " + std::string(what)};
  return static_cast<std::int64_t>(*n);
}

// A number of the form as the report would write it: its 15 significant digits, read exactly.
std::optional<SignedFraction> FormNumber(double value) {
  // Going through the text drops binary noise: a typed 0.1 becomes exactly 1/10, and later
  // rounding up does not add a piece because of a stray last bit.
  return order_detail::ReadReportNumber(FormatNumber(value));
}

// Zero, a negative number and one that cannot be read all give nothing, so a caller may divide by
// the result without a further check.
std::optional<Fraction> PositiveFormNumber(double value) {
  const auto n = FormNumber(value);
  if (!n || !n->Positive()) return std::nullopt;
  return n->Magnitude;
}

// A value of the report as it writes it; the report of a calculation that did not fault has
// every line the sheet reads.
SignedFraction ReportValue(const ReportData& report, ReportItem item) {
  if (const ReportLine* line = report.Find(item)) {
    if (const auto n = order_detail::ReadReportNumber(line->Value())) return *n;
  }
  // Reached when the line is absent or its text is not a number; the callers then see a default
  // value instead of an error.
  return {};
}

// Russian plural forms go by the last digits, with 11 to 14 as the exception that must be tested
// first: 21 takes `one`, 22 takes `few`, 25 and 112 take `many`.
std::string_view Plural(std::uint64_t n, std::string_view one, std::string_view few,
                        std::string_view many) {
  if (n % 100 >= 11 && n % 100 <= 14) return many;
  if (n % 10 == 1) return one;
  if (n % 10 >= 2 && n % 10 <= 4) return few;
  return many;
}

std::string Whole(std::uint64_t n) {
  return order_detail::FormatWhole(n);
}

// The no-break space keeps a number and its unit from being split at a line end.
std::string WithUnit(std::string number, std::string_view unit) {
  return number + kNbsp + std::string(unit);
}

std::string Pieces(std::uint64_t n) {
  return WithUnit(Whole(n), "шт");
}

std::string Roubles(std::int64_t kopecks) {
  return WithUnit(order_detail::FormatKopecks(kopecks), "р");
}

// The fraction stays exact up to this point; `decimals` affects the text and not any later sum.
std::string Decimal(const Fraction& f, int decimals, std::string_view unit) {
  return WithUnit(order_detail::FormatFraction(f, decimals), unit);
}

// Takes millimetres but prints metres: 1550 is shown as 1,55 м.
std::string Millimetres(const Fraction& mm) {
  return Decimal(mm / Fraction(1000), 3, "м");
}

// Uses the typographic minus sign, so the result is for reading and not for parsing back.
std::string SignedText(const SignedFraction& n, int decimals) {
  return (n.Negative ? "−" : "") + order_detail::FormatFraction(n.Magnitude, decimals);
}

// The separator goes in once some text has been gathered, so an empty list gives an empty string.
std::string Joined(const std::vector<std::string>& parts, std::string_view between) {
  std::string text;
  for (const std::string& part : parts) {
    if (!text.empty()) text += between;
    text += part;
  }
  return text;
}

// What a line costs, and how its price reads.
struct Pricing {
  // Price and Cost are either both set or both empty. An empty Cost puts the line among the
  // unpriced ones, while a cost of zero counts as a price given.
  std::optional<std::int64_t> Price;
  std::string Unit;
  std::optional<std::int64_t> Cost;
};

Pricing PerUnit(std::optional<std::int64_t> price, std::uint64_t quantity, std::string unit,
                std::string_view what) {
  Pricing p;
  p.Unit = std::move(unit);
  // Without a price the unit is still kept, and the empty Cost tells Add that the line is
  // unpriced.
  if (!price) return p;
  p.Price = price;
  // Whole pieces times whole kopecks need no rounding; Kopecks is called here for its limit.
  p.Cost = Kopecks(Fraction(quantity) * Fraction(static_cast<std::uint64_t>(*price)), what);
  return p;
}

// Builds the sheet in one pass over references to the caller's data, so it must not outlive the
// input, report, settings or sheet. Each step adds its own line or lines and leaves figures and
// weights for the later ones.
class SheetMaker {
 public:
  SheetMaker(const EstimateInput& in, const ReportData& report, const ReadOrderSettings& s,
             OrderSheet& sheet)
      : in_(in), report_(report), s_(s), sheet_(sheet), figures_(sheet.Figures) {}

  // The order matters. Blocks sets the sizes, weight and pallets that the later steps read,
  // Delivery needs the weights of everything before it and is itself a priced line, Total needs
  // all lines, and Summary repeats the total's text.
  void Make() {
    Blocks();
    Binder();
    Mesh();
    Lintels();
    Delivery();
    Total();
    Summary();
  }

 private:
  // A setting left blank reads as 0 here; where blank and zero must be told apart, Typed is asked
  // first.
  std::int64_t Number(OrderSetting setting) const { return s_.Number(setting).value_or(0); }
  bool Typed(OrderSetting setting) const { return s_.Number(setting).has_value(); }
  Fraction Setting(OrderSetting setting) const {
    return Scaled(Number(setting), InfoOf(setting).Decimals);
  }

  // Callers must finish with the returned reference before the next Add, since a growing list may
  // move its lines.
  OrderLine& Add(OrderItem item, std::string what, std::uint64_t quantity, std::string unit,
                 Pricing pricing, std::string shortName) {
    OrderLine line;
    line.Item = item;
    line.What = std::move(what);
    line.Quantity = quantity;
    line.Unit = std::move(unit);
    line.Price = pricing.Price;
    line.PriceUnit = std::move(pricing.Unit);
    line.Cost = pricing.Cost;
    // Lintels of two lengths make two lines with one short name, so the name is looked up first
    // and listed once.
    if (!line.Cost && std::find(sheet_.Unpriced.begin(), sheet_.Unpriced.end(), shortName) ==
                          sheet_.Unpriced.end()) {
      sheet_.Unpriced.push_back(std::move(shortName));
    }
    sheet_.Lines.push_back(std::move(line));
    return sheet_.Lines.back();
  }

  void Note(std::string sentence) { sheet_.Notes.push_back(std::move(sentence)); }

  void Blocks() {
    const SignedFraction count = ReportValue(report_, ReportItem::BlockCount);
    // The sizes and the weight are read before the early return below, because Lintels needs them
    // even when no blocks are to be bought.
    length_ = PositiveFormNumber(in_.BlockLengthMm);
    width_ = PositiveFormNumber(in_.BlockWidthMm);
    const auto height = PositiveFormNumber(in_.BlockHeightMm);
    if (length_ && width_ && height) volumeMm3_ = *length_ * *width_ * *height;
    weight_ = PositiveFormNumber(in_.BlockWeightKg);
    if (!count.Positive()) {
      if (count.Negative) {
        Note("Блоков по отчёту " + WithUnit(SignedText(count, 0), "шт") +
             ": проёмы больше стен, блоки и кладочная смесь не нужны.");
      } else {
        Note("Блоков по отчёту " + Pieces(0) + ": блоки и кладочная смесь не нужны.");
      }
      return;
    }
    // Binder and Mesh look at this flag to decide whether to explain their own absence.
    blocksNeeded_ = true;
    OrderFigures& f = figures_;
    // Rounded up before the reserve is added, so the reserve is taken on whole blocks: 100,2
    // becomes 101, and with 5 % that is 106,05, so 107.
    f.BlocksNeeded = CountUp(count.Magnitude, "блоков");
    // In hundredths of a percent: 5 % is 500, which gives the factor 10500/10000 below.
    const std::int64_t reserve = Number(OrderSetting::BlockReserve);
    f.BlocksWithReserve = CountUp(
        Fraction(f.BlocksNeeded) * Fraction(static_cast<std::uint64_t>(10000 + reserve), 10000),
        "блоков");
    std::vector<std::string> notes{
        "по отчёту " + Pieces(f.BlocksNeeded) + ", с запасом " +
        WithUnit(order_detail::FormatScaled(static_cast<std::uint64_t>(reserve), 2, false), "%") +
        " — " + Pieces(f.BlocksWithReserve)};

    const Fraction palletVolume = Setting(OrderSetting::PalletVolume);
    // A typed count wins over the one worked out from the pallet's volume.
    if (Typed(OrderSetting::PiecesPerPallet)) {
      f.PiecesPerPallet = static_cast<std::uint64_t>(Number(OrderSetting::PiecesPerPallet));
    } else if (volumeMm3_) {
      // The pallet's m³ in mm³.
      f.PiecesPerPallet =
          CountDown(palletVolume * Fraction(1'000'000'000) / *volumeMm3_, "блоков на поддоне");
      // Not even one block fits. The zero skips the pallet branch below, which divides by this
      // number, and the blocks are then ordered without pallets.
      if (f.PiecesPerPallet == 0) {
        Note("Блок больше поддона объёмом " + Decimal(palletVolume, 3, "м³") +
             ": поддоны не посчитаны, укажите, сколько блоков на поддоне.");
      }
    } else {
      Note(
          "Размер блока в форме не больше нуля: поддоны не посчитаны, укажите, сколько блоков "
          "на поддоне.");
    }
    const bool whole = s_.Item(OrderSetting::BuyBy) == kBuyWholePallets;
    // Stands when blocks are bought singly or the pallet size is unknown; buying whole pallets
    // replaces it below.
    f.BlocksBought = f.BlocksWithReserve;
    if (f.PiecesPerPallet > 0) {
      f.Pallets = CountUp(Fraction(f.BlocksWithReserve) / Fraction(f.PiecesPerPallet), "поддонов");
      std::string pallets = Whole(f.Pallets) + kNbsp +
                            std::string(Plural(f.Pallets, "поддон", "поддона", "поддонов")) +
                            " по " + Pieces(f.PiecesPerPallet);
      if (!Typed(OrderSetting::PiecesPerPallet)) {
        pallets += " — столько целых блоков в " + Decimal(palletVolume, 3, "м³");
      }
      if (whole) {
        // With 1060 blocks at 50 a pallet there are 22 pallets, 1100 blocks bought and 40 left
        // over.
        f.BlocksBought = CountUp(Fraction(f.Pallets) * Fraction(f.PiecesPerPallet), "блоков");
        f.BlocksLeftOver = f.BlocksBought - f.BlocksWithReserve;
        if (f.BlocksLeftOver > 0) pallets += ", сверх запаса " + Pieces(f.BlocksLeftOver);
      } else {
        // What lies on the last pallet, from 1 to a full one: 1060 − 21 × 50 = 10. There is at
        // least one block here and so at least one pallet, which keeps the subtraction from
        // wrapping.
        const std::uint64_t last = f.BlocksWithReserve - (f.Pallets - 1) * f.PiecesPerPallet;
        pallets = "поштучно, на " + pallets;
        if (last != f.PiecesPerPallet) pallets += ", на последнем " + Pieces(last);
      }
      notes.push_back(std::move(pallets));
    }
    std::vector<std::string> bought;
    if (volumeMm3_) {
      bought.push_back(
          Decimal(Fraction(f.BlocksBought) * *volumeMm3_ / Fraction(1'000'000'000), 3, "м³"));
    }
    if (weight_) {
      // Weighed by what is bought, not by what is needed, because the blocks left over travel too.
      blocksWeight_ = Fraction(f.BlocksBought) * *weight_;
      bought.push_back(Decimal(blocksWeight_, 1, "кг"));
    } else {
      Note("Вес блока в форме не больше нуля: блоки не входят в вес груза.");
    }
    if (!bought.empty()) notes.push_back(Joined(bought, ", "));

    // The price, per piece or per m³.
    Pricing pricing;
    // In this mode alone the form's own price can stand in for a blank setting.
    if (s_.Item(OrderSetting::BlockPriceUnit) == kPricePerPiece) {
      std::optional<std::int64_t> price = s_.Number(OrderSetting::BlockPrice);
      if (!price) {
        const auto own = FormNumber(in_.BlockPrice);
        // The form's price is in roubles, hence the factor of 100. A zero there means no price and
        // passes without a note; a negative one is mentioned but not used.
        if (own && own->Positive()) {
          price = Kopecks(own->Magnitude * Fraction(100), "цена блока");
          notes.push_back("цена из поля «" + std::string(captions::kBlockGroup) + " → " +
                          std::string(captions::kBlockPrice) + "» формы");
        } else if (own && own->Negative) {
          notes.push_back("цена в поле «" + std::string(captions::kBlockPrice) +
                          "» формы меньше нуля и не учтена");
        }
      }
      pricing = PerUnit(price, f.BlocksBought, "шт", "блоки");
      // The other of the two prices sellers quote.
      if (price && volumeMm3_) {
        notes.push_back("за м³ " + Roubles(Kopecks(Fraction(static_cast<std::uint64_t>(*price)) *
                                                       Fraction(1'000'000'000) / *volumeMm3_,
                                                   "блоки")));
      }
    } else {
      pricing.Unit = "м³";
      if (const auto price = s_.Number(OrderSetting::BlockPrice)) {
        // Without a volume a price per m³ cannot be turned into a cost, so Price stays empty as
        // well and the line is listed as unpriced.
        if (volumeMm3_) {
          pricing.Price = price;
          const Fraction perPiece =
              *volumeMm3_ / Fraction(1'000'000'000) * Fraction(static_cast<std::uint64_t>(*price));
          // The cost uses the exact price of a piece, not the rounded one in the note. At 5333 р
          // per m³ a block of 0,01125 m³ costs 59,99625 р, shown as 60,00, yet 1000 blocks cost 59
          // 996,25 р and not 60 000.
          pricing.Cost = Kopecks(Fraction(f.BlocksBought) * perPiece, "блоки");
          notes.push_back("за штуку " + Roubles(Kopecks(perPiece, "блок")));
        } else {
          notes.push_back("цену за м³ не пересчитать на штуки: размер блока не больше нуля");
        }
      }
    }
    OrderLine& line =
        Add(OrderItem::Blocks, BlockName(), f.BlocksBought, "шт", std::move(pricing), "блоки");
    // Set before the deposit is added, because that Add may move this line.
    line.Notes = std::move(notes);

    // A deposit left blank gives no line at all, unlike a blank price, which gives an unpriced
    // one.
    if (f.Pallets > 0 && Typed(OrderSetting::PalletDeposit)) {
      const bool returned = s_.Item(OrderSetting::DepositReturn) == kDepositReturned;
      OrderLine& deposit = Add(
          OrderItem::PalletDeposit, "Залог за поддоны", f.Pallets, "шт",
          PerUnit(s_.Number(OrderSetting::PalletDeposit), f.Pallets, "поддон", "залог"), "залог");
      deposit.Notes.push_back(returned ? "возвращается, когда поддоны отдают продавцу"
                                       : "не возвращается");
    }
  }

  // Shows the sizes as the form has them, zero or negative included; if one of them cannot be
  // read, the name goes without a size.
  std::string BlockName() const {
    std::string name = "Блоки";
    if (const auto l = FormNumber(in_.BlockLengthMm)) {
      const auto w = FormNumber(in_.BlockWidthMm);
      const auto h = FormNumber(in_.BlockHeightMm);
      if (w && h) {
        name += " " + SignedText(*l, 3) + "×" + SignedText(*w, 3) + "×" + SignedText(*h, 3) +
                kNbsp + "мм";
      }
    }
    return name;
  }

  void Binder() {
    const SignedFraction volume = ReportValue(report_, ReportItem::MortarVolume);
    const auto joint = FormNumber(in_.MortarThicknessMm);
    // A joint of exactly 5 mm still counts as thin, as does one that cannot be read; 5,1 mm does
    // not.
    const bool thin = !joint || joint->Negative || !(Fraction(5) < joint->Magnitude);
    const int choice = s_.Item(OrderSetting::Binder);
    const bool glue = choice == kBinderGlue || (choice == kBinderByJoint && thin);
    OrderFigures& f = figures_;
    f.Glue = glue;
    if (!volume.Positive()) {
      // When no blocks are needed, the note from Blocks has already said that the mix is not
      // needed either.
      if (blocksNeeded_) {
        Note("Раствора по отчёту " + WithUnit(SignedText(volume, 3), "м³") +
             ": кладочная смесь не нужна.");
      }
      return;
    }
    const Fraction perCubicMetre =
        Setting(glue ? OrderSetting::GluePerCubicMetre : OrderSetting::MixPerCubicMetre);
    const std::int64_t loss = Number(OrderSetting::BinderLoss);
    // The loss is in hundredths of a percent, like the block reserve. For 0,5 m³ at 1400 kg/m³
    // with 5 % this is 735 kg.
    const Fraction needed = volume.Magnitude * perCubicMetre *
                            Fraction(static_cast<std::uint64_t>(10000 + loss), 10000);
    // Indexed by the number of the chosen item, so the order and length must match the setting's
    // list of choices.
    static constexpr std::uint64_t kBags[] = {20, 25, 40, 50};
    f.BagKilograms = kBags[static_cast<std::size_t>(s_.Item(OrderSetting::BagWeight))];
    // 735 kg in bags of 25 kg is 29,4, so 30 bags.
    f.Bags = CountUp(needed / Fraction(f.BagKilograms), "мешков");
    f.BinderGramsNeeded = Measure(needed * Fraction(1000));
    // Whole bags are carried, so the cargo gets 750 kg in that example and not 735.
    binderWeight_ = Fraction(f.Bags) * Fraction(f.BagKilograms);
    const std::string name = glue ? "Клей для блоков" : "Цементно-песчаная смесь";
    OrderLine& line = Add(
        OrderItem::Binder, name + ", мешки " + WithUnit(Whole(f.BagKilograms), "кг"), f.Bags, "шт",
        PerUnit(s_.Number(OrderSetting::BagPrice), f.Bags, "мешок", glue ? "клей" : "смесь"),
        glue ? "клей" : "смесь");
    line.Notes.push_back(
        "шов по отчёту " + Decimal(volume.Magnitude, 3, "м³") + " × " +
        Decimal(perCubicMetre, 1, "кг/м³") + ", с запасом " +
        WithUnit(order_detail::FormatScaled(static_cast<std::uint64_t>(loss), 2, false), "%") +
        " — " + Decimal(needed, 2, "кг"));
    line.Notes.push_back("в мешках " + Decimal(binderWeight_, 0, "кг"));
    if (joint) {
      const std::string shown = WithUnit(SignedText(*joint, 3), "мм");
      // These notes concern a binder picked by hand against the joint in the form; when the joint
      // itself decides, the two cannot disagree. The choice is kept and only remarked on.
      if (choice == kBinderGlue && !thin) {
        line.Notes.push_back("клей кладут на шов до 5" + kNbsp + "мм, а в форме шов " + shown);
      } else if (choice == kBinderMix && thin) {
        line.Notes.push_back("цементно-песчаную смесь кладут на шов толще 5" + kNbsp +
                             "мм, а в форме шов " + shown);
      }
    }
  }

  void Mesh() {
    const SignedFraction length = ReportValue(report_, ReportItem::MeshLength);
    if (!length.Positive()) {
      if (blocksNeeded_) Note("Кладочной сетки в отчёте нет: она не заказывается.");
      return;
    }
    OrderFigures& f = figures_;
    const Fraction roll = Setting(OrderSetting::MeshRollLength);
    const Fraction overlap = Setting(OrderSetting::MeshOverlap);
    // Each roll loses one overlap, the first included. The overlap must be shorter than the roll,
    // because this is the divisor below: a 50 m roll with 0,2 m of overlap covers 49,8 m, and 100
    // m of mesh takes 3 rolls.
    const Fraction perRoll = roll - overlap;
    // Subtracts the raw whole numbers, which holds as long as both settings are kept in the same
    // unit.
    f.RollMillimetres = static_cast<std::uint64_t>(Number(OrderSetting::MeshRollLength) -
                                                   Number(OrderSetting::MeshOverlap));
    f.Rolls = CountUp(length.Magnitude / perRoll, "рулонов сетки");
    f.MeshMillimetresNeeded = Measure(length.Magnitude * Fraction(1000));
    OrderLine& line =
        Add(OrderItem::Mesh, "Кладочная сетка, рулоны " + Decimal(roll, 3, "м"), f.Rolls, "шт",
            PerUnit(s_.Number(OrderSetting::MeshRollPrice), f.Rolls, "рулон", "сетка"), "сетка");
    line.Notes.push_back("по отчёту " + Decimal(length.Magnitude, 2, "м") + ", с рулона " +
                         Decimal(perRoll, 3, "м") + " за вычетом нахлёста " +
                         Decimal(overlap, 3, "м"));
    if (Typed(OrderSetting::MeshRollWeight)) {
      meshWeight_ = Fraction(f.Rolls) * Setting(OrderSetting::MeshRollWeight);
    } else {
      // The lorry's load will lack this weight, so Delivery names the mesh as not weighed.
      unweighed_.push_back("сетка — вес рулона не задан");
    }
  }

  // The lintels side by side over one opening, or nothing with the reason noted.
  std::optional<std::uint64_t> SideBySide() {
    const auto thickness = FormNumber(in_.WallThicknessBlocks);
    std::optional<std::uint64_t> layers;
    if (thickness && thickness->Positive()) {
      // Wall thickness counts in halves: 1,5 gives 3 lintels side by side. Floor and Ceil agree
      // only for a whole number, so 1,3, doubled to 2,6, is turned down, and so is a doubled value
      // over 100.
      const Fraction twice = thickness->Magnitude * Fraction(2);
      const auto down = twice.Floor(100);
      const auto up = twice.Ceil(100);
      if (down && up && *down == *up) layers = *down;
    }
    if (!layers) {
      Note("Толщина стены в блоках не целое число рядов: перемычки не посчитаны.");
      return std::nullopt;
    }
    // With no lintel width given, each layer gets one lintel.
    if (!Typed(OrderSetting::LintelWidth)) return layers;
    if (!width_) {
      Note("Ширина блока в форме не больше нуля: перемычки не посчитаны.");
      return std::nullopt;
    }
    // The full width of the layers is covered, rounding up: 2 layers of 200 mm under lintels 120
    // mm wide take 4, since 400 / 120 is 3,33.
    return CountUp(Fraction(*layers) * *width_ / Setting(OrderSetting::LintelWidth), "перемычек");
  }

  // All lintels of one stock length, whether over windows or doors, with a text for each source
  // that becomes a note of the line.
  struct LintelGroup {
    std::uint64_t Pieces = 0;
    std::vector<std::string> Sources;
  };

  // One count group's openings: `plural` begins a sentence, `small` a note, `genitive` is
  // of one opening.
  void Openings(std::int32_t count, bool useTotal, double width, std::string_view plural,
                std::string_view small, std::string_view genitive,
                std::optional<std::uint64_t>& side, bool& sideKnown,
                std::map<std::int64_t, LintelGroup>& groups) {
    // A group without openings is passed over silently; the later refusals each leave a note.
    if (count <= 0) return;
    const std::string what(plural);
    if (useTotal) {
      Note(what + " заданы общей площадью: перемычки над ними не посчитать без ширины " +
           std::string(genitive) + ".");
      return;
    }
    const auto w = PositiveFormNumber(width);
    if (!w) {
      Note("Ширина " + std::string(genitive) + " не больше нуля: перемычки над ними не посчитаны.");
      return;
    }
    // Worked out once for windows and doors together, so that a refusal is noted once. The
    // separate flag is needed because an empty `side` may also mean that the attempt failed.
    if (!sideKnown) {
      side = SideBySide();
      sideKnown = true;
    }
    if (!side) return;
    // The opening's width is in metres and the bearing in millimetres, with one bearing at each
    // end: 1,2 m and 150 mm need 1500 mm.
    const Fraction needed =
        *w * Fraction(1000) +
        Fraction(2) * Fraction(static_cast<std::uint64_t>(Number(OrderSetting::LintelBearing)));
    const std::string widthText = Decimal(*w, 3, "м");
    // Takes the first length that is long enough, an exact fit included, which is the shortest one
    // as long as the list ascends. For 1500 mm out of 1300, 1550 and 1810 it takes 1550.
    const auto stock = std::find_if(
        s_.LintelLengthsMm.begin(), s_.LintelLengthsMm.end(),
        [&](std::int64_t mm) { return !(Fraction(static_cast<std::uint64_t>(mm)) < needed); });
    if (stock == s_.LintelLengthsMm.end()) {
      Note(what + " шириной " + widthText + ": нужна перемычка не короче " + Millimetres(needed) +
           ", а такой длины в списке нет.");
      return;
    }
    const auto n = static_cast<std::uint64_t>(count);
    const std::uint64_t pieces = CountUp(Fraction(n) * Fraction(*side), "перемычек");
    LintelGroup& group = groups[*stock];
    // The sum goes through CountUp again because windows and doors may each be within the limit
    // and together exceed it.
    group.Pieces = CountUp(Fraction(group.Pieces) + Fraction(pieces), "перемычек");
    std::string source = WithUnit(Whole(n), "шт");
    if (*side > 1) source = Whole(n) + " × " + Whole(*side) + " рядом = " + Pieces(pieces);
    group.Sources.push_back(std::string(small) + " шириной " + widthText + ", нужна не короче " +
                            Millimetres(needed) + ": " + source);
  }

  void Lintels() {
    // The ordered map puts the lines in ascending length and merges windows and doors that take
    // the same lintel.
    std::map<std::int64_t, LintelGroup> groups;
    std::optional<std::uint64_t> side;
    bool sideKnown = false;
    Openings(in_.WindowCount, in_.UseTotalWindowArea, in_.WindowWidth, "Окна", "окна", "окна", side,
             sideKnown, groups);
    Openings(in_.DoorCount, in_.UseTotalDoorArea, in_.DoorWidth, "Двери", "двери", "двери", side,
             sideKnown, groups);
    if (groups.empty()) return;

    // Kilograms per metre of lintel.
    std::optional<Fraction> perMetre;
    // A typed weight per metre comes first; otherwise a lintel is taken to weigh as much as a row
    // of blocks of the same length.
    if (Typed(OrderSetting::LintelWeight)) {
      perMetre = Setting(OrderSetting::LintelWeight);
    } else if (weight_ && length_ && (width_ || !Typed(OrderSetting::LintelWidth))) {
      // A 25 kg block 600 mm long gives 41,667 kg per metre; for lintels 120 mm wide against a
      // block of 200 mm that becomes 25 kg.
      perMetre = *weight_ * Fraction(1000) / *length_;
      if (Typed(OrderSetting::LintelWidth)) {
        perMetre = *perMetre * Setting(OrderSetting::LintelWidth) / *width_;
      }
    } else {
      unweighed_.push_back("перемычки — вес блока не задан");
    }
    const bool perPiece = s_.Item(OrderSetting::LintelPriceUnit) == kPricePerPiece;
    const std::optional<std::int64_t> price = s_.Number(OrderSetting::LintelPrice);
    for (auto& [mm, group] : groups) {
      const Fraction metres = Fraction(static_cast<std::uint64_t>(mm), 1000);
      // Adds up over all lengths, with the limit checked at each step.
      figures_.Lintels = CountUp(Fraction(figures_.Lintels) + Fraction(group.Pieces), "перемычек");
      Pricing pricing;
      if (perPiece) {
        pricing = PerUnit(price, group.Pieces, "шт", "перемычки");
      } else {
        pricing.Unit = "м";
        if (price) {
          pricing.Price = price;
          // Priced by total length: 4 lintels of 1550 mm are 6,2 m, at 500 р per metre 3100 р.
          pricing.Cost = Kopecks(
              Fraction(group.Pieces) * metres * Fraction(static_cast<std::uint64_t>(*price)),
              "перемычки");
        }
      }
      OrderLine& line = Add(OrderItem::Lintels,
                            "Перемычки " + Millimetres(Fraction(static_cast<std::uint64_t>(mm))),
                            group.Pieces, "шт", std::move(pricing), "перемычки");
      line.Notes = std::move(group.Sources);
      if (perMetre) lintelsWeight_ = lintelsWeight_ + Fraction(group.Pieces) * metres * *perMetre;
    }
    if (perMetre) {
      // The weight per metre is the same for all lengths, so it is noted once. At least one lintel
      // line was added above, so the last line of the sheet is a lintel line.
      sheet_.Lines.back().Notes.push_back(
          "вес " + Decimal(*perMetre, 3, "кг") + " на метр" +
          (Typed(OrderSetting::LintelWeight) ? "" : ", как у блоков в ряд"));
    }
  }

  // Must run after all purchases: it sums their weights in kilograms and checks for any lines
  // before adding its own.
  void Delivery() {
    OrderFigures& f = figures_;
    const Fraction pallets = Fraction(f.Pallets) * Setting(OrderSetting::PalletWeight);
    const Fraction cargo = blocksWeight_ + pallets + binderWeight_ + meshWeight_ + lintelsWeight_;
    // Whatever is bought travels, weighed or not.
    if (sheet_.Lines.empty()) return;
    f.CargoGrams = Measure(cargo * Fraction(1000));
    // Tonnes with three decimals are kilograms.
    f.PayloadKilograms = static_cast<std::uint64_t>(Number(OrderSetting::LorryPayload));
    f.PlacesPerTrip = static_cast<std::uint64_t>(Number(OrderSetting::LorryPlaces));
    const std::uint64_t byWeight = CountUp(cargo / Fraction(f.PayloadKilograms), "рейсов");
    // Places are taken by pallets alone; bags, rolls and lintels count by weight.
    const std::uint64_t byPlaces = CountUp(Fraction(f.Pallets, f.PlacesPerTrip), "рейсов");
    // The stricter limit wins: 27,3 t in a 10 t lorry is 3 trips, 21 pallets on 12 places are 2,
    // so 3. The 1 covers goods whose weight is unknown and which have no pallets.
    f.Trips = std::max({byWeight, byPlaces, std::uint64_t{1}});
    const Fraction payload = Setting(OrderSetting::LorryPayload);
    OrderLine& line =
        Add(OrderItem::Delivery,
            "Доставка, машина " + Decimal(payload, 3, "т") + ", " + Whole(f.PlacesPerTrip) + kNbsp +
                std::string(Plural(f.PlacesPerTrip, "место", "места", "мест")),
            f.Trips, "рейс",
            PerUnit(s_.Number(OrderSetting::TripPrice), f.Trips, "рейс", "доставка"), "доставка");
    std::vector<std::string> parts;
    const auto part = [&](std::string_view what, const Fraction& kg) {
      if (!kg.IsZero()) parts.push_back(std::string(what) + " " + Decimal(kg, 1, "кг"));
    };
    part("блоки", blocksWeight_);
    part("поддоны", pallets);
    part(f.Glue ? "клей" : "смесь", binderWeight_);
    part("сетка", meshWeight_);
    part("перемычки", lintelsWeight_);
    line.Notes.push_back("груз " + Decimal(cargo / Fraction(1000), 3, "т") +
                         (parts.empty() ? "" : ": " + Joined(parts, ", ")));
    if (f.Pallets > 0) {
      line.Notes.push_back(Whole(f.Pallets) + kNbsp +
                           std::string(Plural(f.Pallets, "поддон", "поддона", "поддонов")) +
                           " на " + Whole(f.PlacesPerTrip) + kNbsp +
                           std::string(Plural(f.PlacesPerTrip, "место", "места", "мест")) +
                           " в машине");
    }
    line.Notes.push_back("рейсов по весу " + Whole(byWeight) + ", по местам " + Whole(byPlaces));
    // Tells the reader that the load, and so perhaps the number of trips, leaves these goods out.
    if (!unweighed_.empty()) line.Notes.push_back("не взвешены: " + Joined(unweighed_, ", "));
  }

  // Sums the known costs and words the result. Unpriced lines add nothing and are named, so the
  // total is not taken for a full one.
  void Total() {
    for (const OrderLine& line : sheet_.Lines) {
      if (line.Cost) sheet_.Total += *line.Cost;
    }
    const bool anyPrice = std::any_of(sheet_.Lines.begin(), sheet_.Lines.end(),
                                      [](const OrderLine& line) { return line.Cost.has_value(); });
    // An order with lines but no cost must not read as costing nothing; an empty order does show a
    // zero sum.
    if (!sheet_.Lines.empty() && !anyPrice) {
      sheet_.TotalText = "цены не указаны";
    } else {
      sheet_.TotalText = Roubles(sheet_.Total);
      const OrderLine* deposit = nullptr;
      for (const OrderLine& line : sheet_.Lines) {
        if (line.Item == OrderItem::PalletDeposit) deposit = &line;
      }
      // The deposit is already within the total, so the text points it out as a part of it and
      // adds nothing.
      if (deposit && deposit->Cost && *deposit->Cost > 0 &&
          s_.Item(OrderSetting::DepositReturn) == kDepositReturned) {
        sheet_.TotalText += ", из них возвратный залог " + Roubles(*deposit->Cost);
      }
      if (!sheet_.Unpriced.empty()) {
        sheet_.TotalText += "; без цены и не входят: " + Joined(sheet_.Unpriced, ", ");
      }
    }
  }

  // Gives three rows whatever was bought, with a plain "not needed" text in place of a missing
  // quantity.
  void Summary() {
    const OrderFigures& f = figures_;
    std::string blocks = "не нужны";
    if (f.BlocksBought > 0) {
      blocks = Pieces(f.BlocksBought);
      if (f.Pallets > 0) {
        const std::string pallets = Whole(f.Pallets) + kNbsp +
                                    std::string(Plural(f.Pallets, "поддон", "поддона", "поддонов"));
        if (s_.Item(OrderSetting::BuyBy) == kBuyWholePallets) {
          blocks += ": " + pallets + " по " + Pieces(f.PiecesPerPallet);
        } else {
          blocks += " поштучно, на " + pallets;
        }
      }
    }
    sheet_.Summary.push_back({"Блоки", blocks});
    if (f.Bags > 0) {
      sheet_.Summary.push_back({f.Glue ? "Клей" : "Цементно-песчаная смесь",
                                Whole(f.Bags) + kNbsp +
                                    std::string(Plural(f.Bags, "мешок", "мешка", "мешков")) +
                                    " по " + WithUnit(Whole(f.BagKilograms), "кг")});
    } else {
      sheet_.Summary.push_back({"Клей или раствор", "не нужны"});
    }
    sheet_.Summary.push_back({"Итого", sheet_.TotalText});
  }

  const EstimateInput& in_;
  const ReportData& report_;
  const ReadOrderSettings& s_;
  OrderSheet& sheet_;
  OrderFigures& figures_;

  // True once the report asks for at least some blocks.
  bool blocksNeeded_ = false;
  // The block's sizes in millimetres, empty where the form holds no positive number.
  std::optional<Fraction> length_;
  std::optional<Fraction> width_;
  std::optional<Fraction> volumeMm3_;
  std::optional<Fraction> weight_;
  // Weights in kilograms of what is bought; a step that returns early leaves its own untouched.
  Fraction blocksWeight_;
  Fraction binderWeight_;
  Fraction meshWeight_;
  Fraction lintelsWeight_;
  // Goods that are bought but have no known weight, each with the reason.
  std::vector<std::string> unweighed_;
};

std::string PriceText(const OrderLine& line) {
  if (!line.Price) return "цена не указана";
  return Roubles(*line.Price) + " за " + line.PriceUnit;
}

// The quantity's unit after its number: "шт" for any count, the trips declined by theirs.
std::string QuantityUnit(const OrderLine& line) {
  if (line.Item == OrderItem::Delivery) {
    return std::string(Plural(line.Quantity, "рейс", "рейса", "рейсов"));
  }
  return line.Unit;
}

// Fills the texts from the figures, so it must run after the last note is attached; later changes
// to the line would not show in them.
void Render(OrderLine& line) {
  line.QuantityText = WithUnit(Whole(line.Quantity), QuantityUnit(line));
  line.PriceText = PriceText(line);
  line.CostText = line.Cost ? Roubles(*line.Cost) : "нет цены";
  line.NoteText = Joined(line.Notes, "; ");
}

// Starts from a fresh sheet, so no half-built lines get out, and puts the reason in the summary
// too for places that show nothing else.
OrderSheet Unmade(OrderSheetStatus status, std::string reason) {
  OrderSheet sheet;
  sheet.Status = status;
  sheet.Reason = std::move(reason);
  sheet.Summary.push_back({std::string(kOrderSheetCaption), sheet.Reason});
  return sheet;
}

// A cell of a CSV line, quoted where it holds a separator, a quote or a line break.
std::string CsvField(const std::string& text) {
  if (text.find_first_of(";\"\r\n") == std::string::npos) return text;
  // A quote inside is doubled and the whole cell wrapped: a"b becomes "a""b".
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

// The cells of the sheet's rows: a heading, the lines, the total, the notes (or the reason).
std::vector<std::vector<std::string>> Cells(const OrderSheet& sheet) {
  std::vector<std::vector<std::string>> rows;
  // The heading fixes the width. The rows below fill seven cells by position, from the name to the
  // note, so a change to the columns must be made here as well.
  rows.emplace_back(kOrderColumns.begin(), kOrderColumns.end());
  const auto row = [&](std::string first, std::string last) {
    std::vector<std::string> cells(kOrderColumns.size());
    cells.front() = std::move(first);
    cells.back() = std::move(last);
    rows.push_back(std::move(cells));
  };
  // An unmade sheet has its reason and refusals in the first column and no total.
  if (!sheet.Ready()) {
    row(sheet.Reason, {});
    for (const std::string& refusal : sheet.Refusals) row(refusal, {});
    return rows;
  }
  for (const OrderLine& line : sheet.Lines) {
    std::string note = line.NoteText;
    // The price and cost cells are blank in this case, so the note says why.
    if (!line.Price) note = note.empty() ? "цена не указана" : "цена не указана; " + note;
    rows.push_back({line.What, order_detail::PlainScaled(line.Quantity, 0, false), line.Unit,
                    line.Price ? order_detail::PlainKopecks(*line.Price) : "",
                    line.Price ? line.PriceUnit : "",
                    line.Cost ? order_detail::PlainKopecks(*line.Cost) : "", note});
  }
  std::vector<std::string> total(kOrderColumns.size());
  total[0] = "Итого";
  const bool priced = std::any_of(sheet.Lines.begin(), sheet.Lines.end(),
                                  [](const OrderLine& line) { return line.Cost.has_value(); });
  // Left blank when there are lines but none has a cost, as in the total's text, so that a zero is
  // not mistaken for a sum.
  if (priced || sheet.Lines.empty()) total[5] = order_detail::PlainKopecks(sheet.Total);
  if (!sheet.Unpriced.empty()) total[6] = "без цены и не входят: " + Joined(sheet.Unpriced, ", ");
  rows.push_back(std::move(total));
  for (const std::string& note : sheet.Notes) row(note, {});
  return rows;
}

}  // namespace

OrderSheet MakeOrderSheet(const EstimateInput& in, const ReportData& report,
                          const OrderSettings& settings) {
  // Checked before the settings, because the values of a stopped calculation cannot be relied on.
  if (report.Fault) {
    return Unmade(OrderSheetStatus::CalculationFault,
                  "Заказ не составлен: расчёт остановлен ошибкой «" +
                      std::string(ComparisonFaultText(report.Fault->kind())) + "».");
  }
  const std::optional<ReadOrderSettings> read = ReadSettings(settings);
  if (!read) {
    OrderSheet sheet =
        Unmade(OrderSheetStatus::RefusedSettings, "Заказ не составлен: не все настройки приняты.");
    // Lists each refused setting with its own message, so that they can all be corrected at once.
    for (const OrderSetting setting : RefusedOrderSettings(settings)) {
      sheet.Refusals.push_back(OrderSettingRefusal(settings, setting));
    }
    return sheet;
  }
  OrderSheet sheet;
  try {
    // The builder is a temporary that ends here, before the sheet is rendered or returned.
    SheetMaker(in, report, *read, sheet).Make();
  } catch (const TooLarge& large) {
    // The partly filled sheet is dropped and a new one carries the reason.
    return Unmade(OrderSheetStatus::TooLarge,
                  "Заказ не составлен: слишком много для одного заказа (" + large.What + ").");
  }
  for (OrderLine& line : sheet.Lines) Render(line);
  // Put at the front, so the reader learns that nothing is to be bought before the notes that
  // explain why.
  if (sheet.Lines.empty()) sheet.Notes.insert(sheet.Notes.begin(), "Покупать нечего.");
  return sheet;
}

OrderSheet CalculateOrderSheet(const EstimateInput& in, const OrderSettings& settings) {
  return MakeOrderSheet(in, CalculateReportData(in), settings);
}

std::string OrderSheetCsv(const OrderSheet& sheet) {
  // The UTF-8 byte order mark lets spreadsheet programs recognise the encoding of the Russian
  // text.
  std::string csv = "\xEF\xBB\xBF";
  for (const std::vector<std::string>& cells : Cells(sheet)) {
    for (std::size_t c = 0; c < cells.size(); ++c) {
      // A semicolon separates the cells, leaving the comma free for decimals; it must stay among
      // the characters that CsvField quotes.
      if (c > 0) csv += ';';
      csv += CsvField(cells[c]);
    }
    csv += "\r\n";
  }
  return csv;
}

std::string OrderSheetClipboardText(const OrderSheet& sheet) {
  std::string text;
  for (const std::vector<std::string>& cells : Cells(sheet)) {
    for (std::size_t c = 0; c < cells.size(); ++c) {
      if (c > 0) text += '\t';
      std::string cell = cells[c];
      // Tabs and line feeds are the cell and row borders of pasted text and cannot be quoted here,
      // so they are removed from the cell's copy.
      std::erase(cell, '\t');
      std::replace(cell.begin(), cell.end(), '\n', ' ');
      text += cell;
    }
    text += '\n';
  }
  return text;
}

// Needs the texts that Render filled in; a sheet that was not made gives the caption, the reason
// and the refusals.
std::vector<std::string> OrderSheetPrintLines(const OrderSheet& sheet) {
  std::vector<std::string> lines{std::string(kOrderSheetCaption)};
  if (!sheet.Ready()) {
    lines.push_back(sheet.Reason);
    lines.insert(lines.end(), sheet.Refusals.begin(), sheet.Refusals.end());
    return lines;
  }
  for (const OrderLine& line : sheet.Lines) {
    std::string text = line.What + ": " + line.QuantityText + ", " + line.PriceText;
    // Without a cost the price text already says that no price is given, so nothing more is added.
    if (line.Cost) text += ", " + line.CostText;
    if (!line.NoteText.empty()) text += " (" + line.NoteText + ")";
    lines.push_back(std::move(text));
  }
  lines.push_back("Итого: " + sheet.TotalText);
  lines.insert(lines.end(), sheet.Notes.begin(), sheet.Notes.end());
  return lines;
}

}  // namespace blockcalc
