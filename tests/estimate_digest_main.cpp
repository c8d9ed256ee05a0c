// Whole estimates from random field texts, digested, so that two builds of the engine (the x87
// and the portable backend) can be compared estimate for estimate:
//   estimate_digest [--seed S] [--count N] [--block B] [--show K]
// prints one line per block of B estimates: a hash of every estimate's stored quantities (all
// their bits), its report lines and its fault, and its order sheet (with random settings of
// its own) as printed and as CSV. Two builds agree when their outputs are equal; --show K
// prints block K's estimates in full, to find the one that differs.

#include <bit>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/numbers.h"
#include "order/order_sheet.h"
#include "report/report_lines.h"
#include "tests/support/random_estimate.h"

namespace blockcalc {
namespace {

std::uint64_t Bits(double d) {  // std::bit_cast is missing from emscripten's libc++
  std::uint64_t bits = 0;
  std::memcpy(&bits, &d, sizeof bits);
  return bits;
}

class Fnv {
 public:
  void Add(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) hash_ = (hash_ ^ bytes[i]) * 0x100000001B3;
  }
  void Add(std::string_view s) {
    Add(s.data(), s.size());
    Add("\n", 1);
  }
  std::uint64_t value() const { return hash_; }

 private:
  std::uint64_t hash_ = 0xCBF29CE484222325;
};

// Everything a user could see of an estimate, and the stored quantities' bits besides.
std::string Describe(const testing::RandomEstimate& e, const EstimateOutcome& outcome,
                     const CalculationReport& report, const OrderSheet& sheet) {
  std::string s = "texts:";
  for (const std::string& text : e.texts) s += " «" + text + "»";
  char buf[160];
  std::snprintf(buf, sizeof buf, "\ncounts %d %d %d, stage %d, fault %s\n", e.in.GableCount,
                e.in.WindowCount, e.in.DoorCount, static_cast<int>(outcome.Completed),
                report.Fault ? report.Fault->what() : "none");
  s += buf;
  const auto* quantities = reinterpret_cast<const double*>(&outcome.Result);
  for (std::size_t i = 0; i < sizeof outcome.Result / sizeof(double); ++i) {
    std::snprintf(buf, sizeof buf, "%016" PRIX64 "%c", Bits(quantities[i]),
                  i % 8 == 7 ? '\n' : ' ');
    s += buf;
  }
  s += report.Cleared ? "\ncleared\n" : "\nnot cleared\n";
  for (const std::string& line : report.Lines) s += line + "\n";
  for (const std::string& line : OrderSheetPrintLines(sheet)) s += line + "\n";
  return s;
}

}  // namespace
}  // namespace blockcalc

int main(int argc, char** argv) {
  using namespace blockcalc;
  std::uint64_t seed = 1;
  std::uint64_t count = 1'000'000;
  std::uint64_t block = 10'000;
  std::int64_t show = -1;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::uint64_t value = std::strtoull(argv[i + 1], nullptr, 10);
    if (std::strcmp(argv[i], "--seed") == 0) {
      seed = value;
    } else if (std::strcmp(argv[i], "--count") == 0) {
      count = value;
    } else if (std::strcmp(argv[i], "--block") == 0 && value > 0) {
      block = value;
    } else if (std::strcmp(argv[i], "--show") == 0) {
      show = static_cast<std::int64_t>(value);
    } else {
      std::fprintf(stderr, "usage: %s [--seed S] [--count N] [--block B] [--show K]\n", argv[0]);
      return 2;
    }
  }
  std::printf("seed %" PRIu64 ", %" PRIu64 " estimates, blocks of %" PRIu64 "\n", seed, count,
              block);
  testing::Random rng(seed);
  Fnv hash;
  std::uint64_t faults = 0;
  std::uint64_t sheets = 0;
  for (std::uint64_t i = 0; i < count; ++i) {
    const testing::RandomEstimate e = testing::MakeRandomEstimate(rng);
    const OrderSettings settings = testing::MakeRandomSettings(rng);
    const EstimateOutcome outcome = ComputeEstimate(e.in);
    const ReportData data = BuildReportData(e.in, outcome);
    const CalculationReport report = RenderReport(data);
    const OrderSheet sheet = MakeOrderSheet(e.in, data, settings);
    hash.Add(&outcome.Result, sizeof outcome.Result);
    const int stage = static_cast<int>(outcome.Completed);
    hash.Add(&stage, sizeof stage);
    hash.Add(report.Cleared ? "cleared" : "kept");
    for (const std::string& line : report.Lines) hash.Add(line);
    hash.Add(report.Fault ? report.Fault->what() : "no fault");
    if (report.Fault) ++faults;
    for (const std::string& line : OrderSheetPrintLines(sheet)) hash.Add(line);
    hash.Add(OrderSheetCsv(sheet));
    if (sheet.Ready()) ++sheets;
    const std::uint64_t blockIndex = i / block;
    if (static_cast<std::int64_t>(blockIndex) == show) {
      std::printf("estimate #%" PRIu64 "\n%s\n", i, Describe(e, outcome, report, sheet).c_str());
    }
    if ((i + 1) % block == 0 || i + 1 == count) {
      std::printf("block %" PRIu64 " %016" PRIX64 "\n", blockIndex, hash.value());
    }
  }
  std::printf("%" PRIu64 " estimates, %" PRIu64 " stopped by a fault, %" PRIu64
              " order sheets made\n",
              count, faults, sheets);
  return 0;
}
