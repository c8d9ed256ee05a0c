// The whole calculation on arbitrary inputs: the 28 fields of an estimate made from fuzz
// bytes, the decimal fields read from texts through ParseDecimal as the window reads them.
// Every run must give a report the checker accepts, leave the user's decimal separator in
// place, an order sheet or the reason there is none, and neither crash, hang nor touch
// undefined behaviour.

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/numbers.h"
#include "order/order_sheet.h"
#include "report/report_lines.h"
#include "tests/support/estimate_fill.h"
#include "tests/support/report_checker.h"

namespace blockcalc::fuzz {
namespace {

using checker::CheckReport;
using checker::CheckReportData;
using checker::kMortarItems;
using checker::kWallThicknessItems;

// Texts worth trying in any field: the window's defaults, both decimal points, the words,
// values at the edges of the double range and of RoundToDigit, and texts without a number.
constexpr std::string_view kTexts[] = {
    "",
    "0",
    "-0",
    "1",
    "2",
    "3",
    "7",
    "8",
    "10",
    "100",
    "300",
    "600",
    "6.7",
    "0,5",
    "1,15",
    "1.90",
    "2,185",
    "-1",
    "-10",
    "0.125",
    "1.005",
    "2.5",
    "-2.5",
    "0.0005",
    "0.00001",
    "1e-5",
    "1e15",
    "999999999999999.9",
    "9.2e16",
    "9.3e16",
    "9.2e18",
    "9.3e18",
    "1e17",
    "1e154",
    "1e155",
    "1e300",
    "-1e300",
    "1e308",
    "1.7976931348623157e308",
    "-1.7976931348623157e308",
    "1e309",
    "1e999",
    "-1e999",
    "1e-300",
    "1e-320",
    "4.9e-324",
    "1e-400",
    "1e4932",
    "1e-4950",
    "+INF",
    "-INF",
    "INF",
    "+NAN",
    "-NAN",
    "NAN",
    "inf",
    "abc",
    "e5",
    ".",
    "-",
    "1e",
    "1,000.5",
    "1 500",
    " 7.5",
    "0x1A",
    "3.6 кг",
    "1.2.3",
    "12345678901234567890123",
    "0.0000000000000000000000001",
};
constexpr std::size_t kTextCount = std::size(kTexts);

// Reads the fuzz bytes front to back; past the end every byte is 0.
class ByteReader {
 public:
  ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  std::uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  std::uint64_t Bytes(int n) {
    std::uint64_t v = 0;
    for (int i = 0; i < n; ++i) v |= std::uint64_t{Byte()} << (8 * i);
    return v;
  }
  std::string Raw(std::size_t n) {
    const std::size_t take = std::min(n, size_ - pos_);
    std::string s(reinterpret_cast<const char*>(data_ + pos_), take);
    pos_ += take;
    return s;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

// A field's text: one byte chooses a listed text (0-127), raw bytes of the length it gives
// (128-191), or a number built from a 64-bit mantissa, a point of either kind and an
// exponent (192-255), so the arithmetic sees every magnitude.
std::string FieldText(ByteReader& r) {
  const std::uint8_t pick = r.Byte();
  if (pick < 128) return std::string(kTexts[pick % kTextCount]);
  if (pick < 192) return r.Raw(pick - 128u);
  std::string text = pick & 1 ? "-" : "";
  std::string digits = std::to_string(r.Bytes(8));
  const std::size_t point = r.Byte() % (digits.size() + 1);
  if (pick & 2) digits.insert(point, pick & 4 ? "," : ".");
  text += digits;
  if (pick & 8) {
    const auto exponent = static_cast<std::int16_t>(r.Bytes(2));
    text += "e" + std::to_string(exponent % 400);
  }
  return text;
}

struct FuzzedEstimate {
  EstimateInput in;
  std::string texts[18];
  int wallItem = 0;
  int mortarItem = 0;
};

FuzzedEstimate ReadEstimate(ByteReader& r) {
  FuzzedEstimate f;
  int t = 0;
  const auto decimal = [&] {
    f.texts[t] = FieldText(r);
    return ParseDecimal(f.texts[t++]);
  };
  const auto count = [&] { return static_cast<std::int32_t>(r.Bytes(4)); };
  const auto flag = [&] { return (r.Byte() & 1) != 0; };
  EstimateInput& in = f.in;
  testing::FillEnvelopeInputs(in, decimal, count, flag);
  f.wallItem = r.Byte() % 5;
  f.mortarItem = r.Byte() % 6;
  in.WallThicknessBlocks = ParseDecimal(kWallThicknessItems[f.wallItem]);
  in.MortarThicknessMm = ParseDecimal(kMortarItems[f.mortarItem]);
  testing::FillBlockInputs(in, decimal);
  in.MeshIntervalIndex = r.Byte() % 6;
  return f;
}

// The buyer's settings, from one byte after the estimate: the defaults (past the end of the
// bytes), or every price typed, per piece or per m³ and metre, loose or whole pallets, and a
// reserve of 0 to 15 %.
OrderSettings BuyersSettings(ByteReader& r) {
  OrderSettings s = OrderSettings::Defaults();
  const std::uint8_t pick = r.Byte();
  if (!(pick & 1)) return s;
  using enum OrderSetting;
  s.SetItem(BlockPriceUnit, pick & 2 ? kPricePerCubicMetre : kPricePerPiece);
  s.SetText(BlockPrice, pick & 2 ? "4 500" : "243,50");
  s.SetText(PalletDeposit, "250");
  s.SetText(BagPrice, "450");
  s.SetText(MeshRollPrice, "1 200");
  s.SetItem(LintelPriceUnit, pick & 4 ? kPricePerMetre : kPricePerPiece);
  s.SetText(LintelPrice, "1 250");
  s.SetText(TripPrice, "9 000");
  s.SetItem(BuyBy, pick & 8 ? kBuyLoose : kBuyWholePallets);
  s.SetText(BlockReserve, std::to_string(pick >> 4));
  return s;
}

[[noreturn]] void Fail(const FuzzedEstimate& f, const CalculationReport& report,
                       const std::string& what) {
  std::fprintf(stderr, "\n%s\nfield texts:", what.c_str());
  for (const std::string& text : f.texts) std::fprintf(stderr, " «%s»", text.c_str());
  const EstimateInput& in = f.in;
  std::fprintf(stderr,
               "\ncounts %" PRId32 " %" PRId32 " %" PRId32 ", flags %d%d%d%d, items %d %d %" PRId32
               "\nreport (cleared %d, fault %s):\n",
               in.GableCount, in.WindowCount, in.DoorCount, in.UseTotalWallArea,
               in.UseTotalGableArea, in.UseTotalWindowArea, in.UseTotalDoorArea, f.wallItem,
               f.mortarItem, in.MeshIntervalIndex, report.Cleared,
               report.Fault ? report.Fault->what() : "none");
  for (const std::string& line : report.Lines) std::fprintf(stderr, "  «%s»\n", line.c_str());
  std::abort();
}

}  // namespace
}  // namespace blockcalc::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace blockcalc;
  using namespace blockcalc::fuzz;
  ByteReader reader(data, size);
  const FuzzedEstimate f = ReadEstimate(reader);
  const OrderSettings settings = BuyersSettings(reader);

  const CalculationReport report = RunCalculation(f.in);
  const std::string wrong = CheckReport(f.in, f.wallItem, f.mortarItem, report);
  if (!wrong.empty()) Fail(f, report, wrong);
  // The lines as data, which the comparison and a web page read part by part.
  const ReportData lines = CalculateReportData(f.in);
  const std::string wrongData = CheckReportData(f.in, f.wallItem, f.mortarItem, lines);
  if (!wrongData.empty()) Fail(f, report, "as data: " + wrongData);
  // The order sheet of any estimate, read from its report: made, or not made with a reason,
  // never made after a fault; its total the sum of its lines, each priced line's cost its
  // quantity at its price (exactly, for a price per piece).
  const OrderSheet sheet = MakeOrderSheet(f.in, lines, settings);
  if (sheet.Ready() != sheet.Reason.empty()) Fail(f, report, "order sheet: " + sheet.Reason);
  if (lines.Fault && sheet.Status != OrderSheetStatus::CalculationFault) {
    Fail(f, report, "order sheet made after a fault");
  }
  std::int64_t total = 0;
  for (const OrderLine& line : sheet.Lines) {
    total += line.Cost.value_or(0);
    if (line.Price.has_value() != line.Cost.has_value() || line.Quantity == 0) {
      Fail(f, report, "order sheet: a line without a quantity or with half a price: " + line.What);
    }
    if (line.Price && line.PriceUnit == line.Unit &&
        *line.Cost != static_cast<std::int64_t>(line.Quantity) * *line.Price) {
      Fail(f, report, "order sheet: the cost is not the quantity at its price: " + line.What);
    }
  }
  if (total != sheet.Total) Fail(f, report, "order sheet: the total is not its lines' sum");
  return 0;
}
