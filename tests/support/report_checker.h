#pragma once

// An independent judge of one calculation's report, for the fuzzer and the window's random walk.
// It works every quantity out again from its formulas, the wall envelope and the masonry, in
// extended precision with the faults by the rules, so every number of a report and where a
// fault stops it are known exactly.
//
// What it shares with the code it checks is types, and the words of one message:
//   - engine/estimate.h: `EstimateInput`, the inputs it reads;
//   - engine/float_fault.h: `FloatFault` and `FloatFaultKind`, the fault it is shown, and
//     `FloatFaultMessage`, only to name a fault in what it says is wrong;
//   - report/report_lines.h: `CalculationReport` (the lines as text) and `ReportData`,
//     `ReportLine` and `ReportItem` (the lines as data), read through their inline accessors.
// Beyond those accessors it calls nothing of the engine or of the report and links none of
// their code (report_checker_alone, built from it and the number oracles alone, proves it): it
// computes in long double with its own fault rules, rounds the report's copies with integer
// arithmetic of its own, writes its numbers through the C-library number oracle, and keeps its
// own copy of every label and unit.

#include <optional>
#include <string>
#include <string_view>

#include "engine/estimate.h"
#include "engine/float_fault.h"
#include "report/report_lines.h"

namespace blockcalc::checker {

// The five wall-thickness items and the six mortar items, as the lists show them.
inline constexpr std::string_view kWallThicknessItems[] = {"0,5", "1", "1,5", "2", "2,5"};
inline constexpr std::string_view kMortarItems[] = {"2", "5", "7", "10", "15", "20"};

struct NumberShape {
  bool scientific = false;
  int decimals = 0;  // digits after the point in fixed notation
};

// The shape of a number written in the general format with at most 15 significant digits and
// a "." (0.0001 <= |x| < 10^15 fixed, scientific outside), or nothing for any other text.
std::optional<NumberShape> GeneralNumberShape(std::string_view text);

// Empty when the report is the one the rules give for this input; otherwise what is wrong.
// wallItem and mortarItem are the indices the two lists were read from. It must run with the
// x87 at extended precision, rounding to nearest, and says so where it is not.
std::string CheckReport(const EstimateInput& in, int wallItem, int mortarItem,
                        const CalculationReport& report);

// The same for the report as data: each line must also be the right item, with the label,
// the value as written and the unit of its row, each in its own part.
std::string CheckReportData(const EstimateInput& in, int wallItem, int mortarItem,
                            const ReportData& report);

// The rounded copy of a value that a report line shows: half away from zero at 10^digit
// (digit 0, -2 or -3) by the report's rounding rule; nothing where that rule faults (a NaN or
// an infinity, or 2^63 and beyond once scaled).
std::optional<long double> RoundedCopy(double value, int digit);

}  // namespace blockcalc::checker
