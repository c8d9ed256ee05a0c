// Whole estimates from random field texts, digested, so that two builds of the engine (the x87
// and the portable backend) can be compared estimate for estimate:
//   estimate_digest [--seed S] [--count N] [--block B] [--show K]
// prints one line per block of B estimates: a hash of every estimate's stored quantities (all
// their bits), its report lines and its fault. Two builds agree when their outputs are equal;
// --show K prints block K's estimates in full, to find the one that differs.

#include <bit>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/numbers.h"
#include "report/report_lines.h"
#include "tests/support/estimate_fill.h"
#include "tests/support/report_checker.h"

namespace blockcalc {
namespace {

// Texts at the edges: the words, both points, the ends of the double range and of rounding.
constexpr std::string_view kEdgeTexts[] = {
    "",
    "0",
    "-0",
    "0,5",
    "1.005",
    "2.5",
    "-2.5",
    "0.0005",
    "1e15",
    "9.2e16",
    "9.3e18",
    "1e154",
    "1e155",
    "1e300",
    "-1e300",
    "1e308",
    "1e309",
    "1e-300",
    "4.9e-324",
    "1e-400",
    "1e4932",
    "+INF",
    "-INF",
    "+NAN",
    "abc",
    "1,15",
    "2,185",
    "6.7",
    "999999999999999.9",
    "12345678901234567890123",
    "1e-4950",
    "0.00001",
};

class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {  // splitmix64
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
    return z ^ (z >> 31);
  }
  std::uint64_t Below(std::uint64_t n) { return Next() % n; }

 private:
  std::uint64_t state_;
};

// Mostly what a user types (a few digits, a point of either kind), sometimes any magnitude,
// sometimes an edge.
std::string FieldText(Random& rng, bool wild) {
  const std::uint64_t pick = wild ? rng.Below(20) : 5 + rng.Below(15);
  if (pick < 2) return std::string(kEdgeTexts[rng.Below(std::size(kEdgeTexts))]);
  if (pick < 5) {
    std::string text = rng.Below(4) == 0 ? "-" : "";
    std::string digits = std::to_string(rng.Next() >> rng.Below(64));
    // One draw per statement: the order of a call's arguments differs between compilers.
    const auto at = rng.Below(digits.size() + 1);
    digits.insert(at, rng.Below(2) ? "," : ".");
    text += digits;
    if (rng.Below(2)) text += "e" + std::to_string(static_cast<int>(rng.Below(800)) - 400);
    return text;
  }
  std::string text = std::to_string(rng.Below(pick < 8 ? 100000 : 1000));
  const auto decimals = rng.Below(4);
  if (decimals > 0) {
    std::string fraction = std::to_string(rng.Below(1000));
    fraction.insert(0, 3 - fraction.size(), '0');
    text += (rng.Below(2) ? "," : ".") + fraction.substr(0, decimals);
  }
  return text;
}

struct Estimate {
  EstimateInput in;
  std::string texts[18];
};

Estimate RandomEstimate(Random& rng) {
  Estimate e;
  int t = 0;
  // Most estimates as a user fills them in, the rest with any text in any field.
  const bool wild = rng.Below(4) == 0;
  const auto decimal = [&] {
    e.texts[t] = FieldText(rng, wild);
    return ParseDecimal(e.texts[t++]);
  };
  const auto count = [&] {
    return wild && rng.Below(4) == 0 ? static_cast<std::int32_t>(rng.Next())
                                     : static_cast<std::int32_t>(rng.Below(12));
  };
  const auto flag = [&] { return rng.Below(4) == 0; };
  EstimateInput& in = e.in;
  testing::FillEnvelopeInputs(in, decimal, count, flag);
  in.WallThicknessBlocks = ParseDecimal(
      checker::kWallThicknessItems[rng.Below(std::size(checker::kWallThicknessItems))]);
  in.MortarThicknessMm =
      ParseDecimal(checker::kMortarItems[rng.Below(std::size(checker::kMortarItems))]);
  testing::FillBlockInputs(in, decimal);
  in.MeshIntervalIndex = static_cast<std::int32_t>(rng.Below(6));
  return e;
}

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
std::string Describe(const Estimate& e, const EstimateOutcome& outcome,
                     const CalculationReport& report) {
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
  Random rng(seed);
  Fnv hash;
  std::uint64_t faults = 0;
  for (std::uint64_t i = 0; i < count; ++i) {
    const Estimate e = RandomEstimate(rng);
    const EstimateOutcome outcome = ComputeEstimate(e.in);
    const CalculationReport report = RunCalculation(e.in);
    hash.Add(&outcome.Result, sizeof outcome.Result);
    const int stage = static_cast<int>(outcome.Completed);
    hash.Add(&stage, sizeof stage);
    hash.Add(report.Cleared ? "cleared" : "kept");
    for (const std::string& line : report.Lines) hash.Add(line);
    hash.Add(report.Fault ? report.Fault->what() : "no fault");
    if (report.Fault) ++faults;
    const std::uint64_t blockIndex = i / block;
    if (static_cast<std::int64_t>(blockIndex) == show) {
      std::printf("estimate #%" PRIu64 "\n%s\n", i, Describe(e, outcome, report).c_str());
    }
    if ((i + 1) % block == 0 || i + 1 == count) {
      std::printf("block %" PRIu64 " %016" PRIX64 "\n", blockIndex, hash.value());
    }
  }
  std::printf("%" PRIu64 " estimates, %" PRIu64 " stopped by a fault\n", count, faults);
  return 0;
}
