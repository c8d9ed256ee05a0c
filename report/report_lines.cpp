/*
 * Turns a computed estimate into report lines, and those lines into text. The path runs from the
 * inputs through ComputeEstimate to BuildReportData, where WriteLines appends to the report
 * through a LineWriter; RenderReport then joins each line's parts into a string. The estimate's
 * completed stage decides how far the lines go, so a calculation that stopped early still yields
 * the groups it finished. A fault travels in the returned data, whether it came with the outcome
 * or arose while a value was rounded for its line.
 */
#include "report/report_lines.h"

#include <string_view>

#include "engine/extended.h"
#include "engine/numbers.h"

namespace blockcalc {

namespace {

// Powers of ten for the last digit kept: with -2, 12.3456 is rounded to 12.35.
constexpr std::int8_t kThousandths = -3;
constexpr std::int8_t kHundredths = -2;
constexpr std::int8_t kUnits = 0;

class LineWriter {
 public:
  explicit LineWriter(std::vector<ReportLine>& lines) : lines_(lines) {}

  // A blank line carries no item, so ReportData::Find can never return it.
  void Blank() { lines_.push_back(ReportLine::Plain({})); }
  // A copy of the value is rounded for the line; the quantity itself stays as it is.
  void Rounded(ReportItem item, double value, std::int8_t digit) {
    Value(item, FormatNumber(RoundToDigit(value, digit)));
  }
  void Unrounded(ReportItem item, double value) { Value(item, FormatNumber(value)); }
  void Value(ReportItem item, std::string text) {
    lines_.push_back(ReportLine::Valued(item, std::move(text)));
  }

 private:
  // Appends straight into the caller's vector, which must outlive the writer; lines added before a
  // throw therefore stay in the report.
  std::vector<ReportLine>& lines_;
};

// Relies on the numeric order of EstimateStage: a later stage must have a greater value.
bool Reached(const EstimateOutcome& o, EstimateStage stage) {
  return static_cast<int>(o.Completed) >= static_cast<int>(stage);
}

// One count group: the count and the area of one piece unless a total was typed, then the
// total in force. Nothing at all for a count of 0 or less.
void WriteCountGroup(LineWriter& w, std::int32_t count, bool useTotal, double pieceArea,
                     double totalArea, ReportItem countItem, ReportItem pieceItem,
                     ReportItem totalItem) {
  // This test comes before the one for a typed total, so a count of 0 drops even that total and
  // the blank line. A count of 2 gives four lines without a typed total, two with one.
  if (count <= 0) return;
  if (!useTotal) {
    w.Unrounded(countItem, static_cast<double>(count));
    w.Rounded(pieceItem, pieceArea, kHundredths);
  }
  w.Rounded(totalItem, totalArea, kHundredths);
  w.Blank();
}

void WriteLines(const EstimateInput& in, const EstimateOutcome& o, LineWriter& w) {
  using enum ReportItem;
  const EstimateResult& r = o.Result;
  w.Rounded(Perimeter, r.Perimeter, kHundredths);
  w.Rounded(WallArea, r.WallArea, kHundredths);
  w.Blank();
  // Each group is guarded by its own stage, so fields of the result that the calculation never
  // reached are not printed.
  if (!Reached(o, EstimateStage::Gables)) return;
  WriteCountGroup(w, in.GableCount, in.UseTotalGableArea, r.GableArea, r.GablesArea, GableCount,
                  GableArea, GablesArea);
  if (!Reached(o, EstimateStage::Windows)) return;
  WriteCountGroup(w, in.WindowCount, in.UseTotalWindowArea, r.WindowArea, r.WindowsArea,
                  WindowCount, WindowArea, WindowsArea);
  if (!Reached(o, EstimateStage::Doors)) return;
  WriteCountGroup(w, in.DoorCount, in.UseTotalDoorArea, r.DoorArea, r.DoorsArea, DoorCount,
                  DoorArea, DoorsArea);
  if (!Reached(o, EstimateStage::NetWallArea)) return;
  w.Rounded(NetWallArea, r.NetWallArea, kHundredths);
  w.Blank();
  if (!Reached(o, EstimateStage::Masonry)) return;

  // "х" between the dimensions is the Cyrillic letter, as the users write it.
  w.Value(BlockSize, FormatNumber(r.BlockLength) + "х" + FormatNumber(r.BlockWidth) + "х" +
                         FormatNumber(r.BlockHeight));
  // Taken from the input, not from the result like its neighbours.
  w.Unrounded(WallThicknessBlocks, in.WallThicknessBlocks);
  w.Unrounded(MortarThickness, r.MortarThickness);
  w.Blank();
  w.Rounded(BlockCount, r.BlockCount, kUnits);
  w.Rounded(BlocksWeight, r.BlocksWeight, kThousandths);
  w.Rounded(BlocksVolume, r.BlocksVolume, kThousandths);
  w.Rounded(BlocksPerCubicMetre, r.BlocksPerCubicMetre, kUnits);
  w.Rounded(CubicMetreWeight, r.CubicMetreWeight, kThousandths);
  w.Rounded(BlocksPrice, r.BlocksPrice, kHundredths);
  w.Blank();
  w.Rounded(MortarVolume, r.MortarVolume, kThousandths);
  w.Rounded(MortarWeight, r.MortarWeight, kThousandths);
  w.Blank();
  w.Rounded(TotalWeight, r.TotalWeight, kThousandths);
  w.Blank();
  w.Rounded(WallThicknessMm, r.WallThicknessMm, kHundredths);
  w.Rounded(RowCount, r.RowCount, kUnits);
  w.Rounded(MeshLength, r.MeshLength, kHundredths);
  w.Rounded(OptimalWallHeight, r.OptimalWallHeight, kUnits);
  w.Rounded(FoundationLoad, r.FoundationLoad, kThousandths);
  w.Blank();
}

}  // namespace

std::string ReportLine::Text() const {
  const std::string_view label = Label();
  const std::string_view value = Value();
  const std::string_view unit = Unit();
  std::string text;
  text.reserve(label.size() + value.size() + unit.size());
  text.append(label).append(value).append(unit);
  return text;
}

const ReportLine* ReportData::Find(ReportItem item) const {
  // A linear search is enough for so few lines, and WriteLines writes an item at most once. The
  // pointer refers into Lines and dangles once the vector reallocates or the report is destroyed.
  for (const ReportLine& line : Lines) {
    if (line.Item() == item) return &line;
  }
  return nullptr;
}

ReportData BuildReportData(const EstimateInput& in, const EstimateOutcome& outcome) {
  ReportData report;
  report.Fault = outcome.Fault;
  if (outcome.Completed == EstimateStage::Nothing) return report;  // the old report stays
  report.Cleared = true;
  // 29 items and 10 blank lines.
  report.Lines.reserve(39);  // the longest report: every group written
  LineWriter writer(report.Lines);
  try {
    WriteLines(in, outcome, writer);
  } catch (const FloatFault& fault) {
    // Rounding for a line faulted before the computation got any further.
    report.Fault = fault;
  }
  return report;
}

ReportData CalculateReportData(const EstimateInput& in) {
  return BuildReportData(in, ComputeEstimate(in));
}

CalculationReport RenderReport(const ReportData& data) {
  CalculationReport report;
  report.Cleared = data.Cleared;
  report.Fault = data.Fault;
  report.Lines.reserve(data.Lines.size());
  // Blank lines are rendered too, as empty strings, so both reports have the same number of lines.
  for (const ReportLine& line : data.Lines) report.Lines.push_back(line.Text());
  return report;
}

CalculationReport BuildReport(const EstimateInput& in, const EstimateOutcome& outcome) {
  return RenderReport(BuildReportData(in, outcome));
}

CalculationReport RunCalculation(const EstimateInput& in) {
  return RenderReport(CalculateReportData(in));
}

}  // namespace blockcalc
