// The differential of the portable extended type against the x87, at CI's scale:
//   float80_differential [--count N] [--seed S]
// Prints the seed first, so any disagreement can be run again.

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include "tests/support/float80_differential.h"

// Runs the shared differential as a standalone program, taking the count and the seed from the
// command line, or a hundred million operations and a random seed when they are not given. The
// tallies are printed before the verdict, so they appear even when the run found a mismatch. The
// exit status tells a script the outcome: 0 for full agreement, 1 for a mismatch, 2 for an unknown
// option.
int main(int argc, char** argv) {
  std::uint64_t count = 100'000'000;
  std::uint64_t seed = std::random_device{}();
  // One draw fills the upper 32 bits and a second the lower, so the seed can use the full 64-bit
  // range.
  seed = (seed << 32) ^ std::random_device{}();
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--count") == 0) {
      count = std::strtoull(argv[i + 1], nullptr, 10);
    } else if (std::strcmp(argv[i], "--seed") == 0) {
      seed = std::strtoull(argv[i + 1], nullptr, 10);
    } else {
      std::fprintf(stderr, "usage: %s [--count N] [--seed S]\n", argv[0]);
      return 2;
    }
  }
  std::printf("seed %" PRIu64 ", %" PRIu64 " operations\n", seed, count);
  // Pushes the seed out before the long run, so it is not lost in the buffer if the process dies.
  std::fflush(stdout);
  const auto start = std::chrono::steady_clock::now();
  const auto run = blockcalc::testing::RunDifferential(seed, count);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  using blockcalc::testing::DiffOp;
  // The index is the DiffOp's own value, so one number picks both the name and the tallies.
  for (std::size_t op = 0; op < run.perOperation.size(); ++op) {
    std::printf("  %-10s %12" PRIu64, blockcalc::testing::DiffOpName(static_cast<DiffOp>(op)),
                run.perOperation[op]);
    // Where a result can round up to the smallest normal: the arithmetic and narrowing.
    if (op <= static_cast<std::size_t>(DiffOp::Divide) ||
        op == static_cast<std::size_t>(DiffOp::ToDouble)) {
      std::printf(
          "   rounded up to the smallest normal: %" PRIu64 " with underflow, %" PRIu64 " without",
          run.roundedUpToSmallestNormal[op].tiny, run.roundedUpToSmallestNormal[op].notTiny);
    }
    std::printf("\n");
  }
  std::printf("  results: %" PRIu64 " subnormal, %" PRIu64 " NaN, %" PRIu64
              " sums and differences with half a last place\n",
              run.subnormalResults, run.nanResults, run.ties);
  std::printf("  flags: %" PRIu64 " invalid, %" PRIu64 " division by zero, %" PRIu64
              " overflow, %" PRIu64 " underflow, %" PRIu64 " inexact\n",
              run.invalid, run.divideByZero, run.overflow, run.underflow, run.inexact);
  std::printf("%" PRIu64 " operations in %.1f s\n", run.operations, seconds);
  if (run.mismatch) {
    std::printf("MISMATCH\n%s\n", run.mismatch->c_str());
    return 1;
  }
  std::printf("all bit for bit equal\n");
  return 0;
}
