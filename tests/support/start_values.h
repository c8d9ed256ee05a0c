#pragma once

#include "engine/estimate.h"

namespace blockcalc::fixtures {

// The window as it opens: building 7 x 8 x 3 m, no openings, the first catalogue block
// (600 x 100 x 300 mm, 6.7 kg, price 0), wall "0,5", joint "10", mesh "Через 5 рядов".
inline EstimateInput StartValues() {
  EstimateInput in;
  in.BuildingLength = 7;
  in.BuildingWidth = 8;
  in.CornerHeight = 3;
  in.WallThicknessBlocks = 0.5;
  in.MortarThicknessMm = 10;
  in.BlockLengthMm = 600;
  in.BlockWidthMm = 100;
  in.BlockHeightMm = 300;
  in.BlockWeightKg = 6.7;
  in.BlockPrice = 0;
  in.MeshIntervalIndex = 5;
  return in;
}

}  // namespace blockcalc::fixtures
