#pragma once

#include "engine/estimate.h"

namespace blockcalc::testing {

// The building, gables, windows and doors of an estimate, filled in the window's order from
// three sources: a decimal field's number, a count and a tick. The calculation fuzzer and the
// backends' digest both make estimates this way, so that both reach every input alike.
template <class Decimal, class Count, class Flag>
void FillEnvelopeInputs(EstimateInput& in, Decimal&& decimal, Count&& count, Flag&& flag) {
  in.BuildingLength = decimal();
  in.BuildingWidth = decimal();
  in.CornerHeight = decimal();
  in.TotalWallArea = decimal();
  in.UseTotalWallArea = flag();
  in.GableCount = count();
  in.GableWidth = decimal();
  in.GableHeight = decimal();
  in.TotalGableArea = decimal();
  in.UseTotalGableArea = flag();
  in.WindowCount = count();
  in.WindowHeight = decimal();
  in.WindowWidth = decimal();
  in.TotalWindowArea = decimal();
  in.UseTotalWindowArea = flag();
  in.DoorCount = count();
  in.DoorHeight = decimal();
  in.DoorWidth = decimal();
  in.TotalDoorArea = decimal();
  in.UseTotalDoorArea = flag();
}

// The block's five fields, in the window's order.
template <class Decimal>
void FillBlockInputs(EstimateInput& in, Decimal&& decimal) {
  in.BlockLengthMm = decimal();
  in.BlockWidthMm = decimal();
  in.BlockHeightMm = decimal();
  in.BlockWeightKg = decimal();
  in.BlockPrice = decimal();
}

}  // namespace blockcalc::testing
