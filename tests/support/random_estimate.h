#pragma once

// Random estimates as a user fills them in (and now and then any text in any field), and
// random order-sheet settings, from a seed: the backends' digest and the order sheet's
// properties draw the same estimates this way. One draw per statement: the order in which a
// call's arguments are evaluated differs between compilers, and the draws must not.

#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "engine/estimate.h"
#include "engine/numbers.h"
#include "order/order_settings.h"
#include "tests/support/estimate_fill.h"
#include "tests/support/report_checker.h"

namespace blockcalc::testing {

// Texts at the edges: the words, both points, the ends of the double range and of rounding.
inline constexpr std::string_view kEdgeTexts[] = {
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
inline std::string FieldText(Random& rng, bool wild) {
  const std::uint64_t pick = wild ? rng.Below(20) : 5 + rng.Below(15);
  if (pick < 2) return std::string(kEdgeTexts[rng.Below(std::size(kEdgeTexts))]);
  if (pick < 5) {
    std::string text = rng.Below(4) == 0 ? "-" : "";
    std::string digits = std::to_string(rng.Next() >> rng.Below(64));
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

struct RandomEstimate {
  EstimateInput in;
  std::string texts[18];
};

inline RandomEstimate MakeRandomEstimate(Random& rng) {
  RandomEstimate e;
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
  FillEnvelopeInputs(in, decimal, count, flag);
  in.WallThicknessBlocks = ParseDecimal(
      checker::kWallThicknessItems[rng.Below(std::size(checker::kWallThicknessItems))]);
  in.MortarThicknessMm =
      ParseDecimal(checker::kMortarItems[rng.Below(std::size(checker::kMortarItems))]);
  FillBlockInputs(in, decimal);
  in.MeshIntervalIndex = static_cast<std::int32_t>(rng.Below(6));
  return e;
}

// A number for a setting as a buyer may type it: within the setting's limits, with its
// decimals, a comma or a point, perhaps with spaces between the thousands.
inline std::string SettingNumber(Random& rng, const OrderSettingInfo& info) {
  const auto span = static_cast<std::uint64_t>(info.Max - info.Min) + 1;
  // Small values are more usual than large ones: a share near the bottom of the range.
  const std::uint64_t below = rng.Below(3) == 0 ? span : std::min<std::uint64_t>(span, 100000);
  const std::uint64_t scaled = static_cast<std::uint64_t>(info.Min) + rng.Below(below);
  std::uint64_t unit = 1;
  for (int i = 0; i < info.Decimals; ++i) unit *= 10;
  std::string whole = std::to_string(scaled / unit);
  if (whole.size() > 3 && rng.Below(2) == 0) {
    for (std::size_t at = whole.size() - 3; at > 0; at -= 3) {
      whole.insert(at, " ");
      if (at <= 3) break;
    }
  }
  if (info.Decimals == 0) return whole;
  std::string fraction = std::to_string(scaled % unit);
  fraction.insert(0, static_cast<std::size_t>(info.Decimals) - fraction.size(), '0');
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  return fraction.empty() ? whole : whole + (rng.Below(2) ? "," : ".") + fraction;
}

// Settings as buyers set them: most at their defaults, some typed within their limits, some
// empty where empty means something, now and then one the sheet refuses.
inline OrderSettings MakeRandomSettings(Random& rng) {
  OrderSettings s = OrderSettings::Defaults();
  for (const OrderSettingInfo& info : kOrderSettings) {
    const std::uint64_t pick = rng.Below(16);
    if (pick < 8) continue;
    if (info.Kind == OrderSettingKind::List) {
      const auto item = static_cast<int>(rng.Below(info.Items.size()));
      s.SetItem(info.Setting, item);
    } else if (info.Kind == OrderSettingKind::Lengths) {
      static constexpr std::string_view kLists[] = {"1,2; 1,5; 1,8; 2,1; 2,4; 3,0",
                                                    "0,5–6,0 через 0,25", "2", "1,0–1,5 через 0,5",
                                                    "12; 0,3"};
      s.SetText(info.Setting, std::string(kLists[rng.Below(std::size(kLists))]));
    } else if (pick < 10 && !info.WhenEmpty.empty()) {
      s.SetText(info.Setting, "");
    } else if (pick == 10 && rng.Below(8) == 0) {
      static constexpr std::string_view kOdd[] = {"-1", "пять", "1 00", "0,0001", "1e3", ""};
      s.SetText(info.Setting, std::string(kOdd[rng.Below(std::size(kOdd))]));
    } else {
      s.SetText(info.Setting, SettingNumber(rng, info));
    }
  }
  return s;
}

}  // namespace blockcalc::testing
