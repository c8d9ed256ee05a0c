#include "engine/estimate.h"

#include "engine/extended.h"
#include "engine/numbers.h"
#include "engine/x87_control.h"

namespace blockcalc {

namespace {

using X = Ext;

// The double nearest to 0.001, not the extended one: millimetres to metres.
constexpr double kMilli = 0.001;

X Count(std::int32_t n) {
  return static_cast<double>(n);
}

// Out of line, so that none of its x87 operations moves outside ComputeEstimate's precision
// scope.
[[gnu::noinline]] void ComputeStages(const EstimateInput& in, EstimateResult& r,
                                     EstimateStage& completed) {
  // Every formula is evaluated left to right in extended precision; each named quantity is
  // stored as a double the moment it is computed.
  r.Perimeter = Store((X(in.BuildingWidth) + in.BuildingLength) * 2);
  r.WallArea = Store(X(r.Perimeter) * in.CornerHeight);
  double cornerHeight = in.CornerHeight;
  if (in.UseTotalWallArea) {
    r.Perimeter = 0;
    r.WallArea = 0;
    cornerHeight = 0;
  }
  completed = EstimateStage::Building;

  r.GableArea = Store(X(0.5) * in.GableWidth * in.GableHeight);
  r.GablesArea = Store(X(r.GableArea) * Count(in.GableCount));
  if (in.GableCount > 0 && in.UseTotalGableArea) r.GablesArea = in.TotalGableArea;
  completed = EstimateStage::Gables;

  r.WindowArea = Store(X(in.WindowHeight) * in.WindowWidth);
  r.WindowsArea = Store(X(r.WindowArea) * Count(in.WindowCount));
  if (in.WindowCount > 0 && in.UseTotalWindowArea) r.WindowsArea = in.TotalWindowArea;
  completed = EstimateStage::Windows;

  r.DoorArea = Store(X(in.DoorHeight) * in.DoorWidth);
  r.DoorsArea = Store(X(r.DoorArea) * Count(in.DoorCount));
  if (in.DoorCount > 0 && in.UseTotalDoorArea) r.DoorsArea = in.TotalDoorArea;
  completed = EstimateStage::Doors;

  // With a typed total the gables are not added: the total is taken to include them.
  r.NetWallArea = in.UseTotalWallArea
                      ? Store(X(in.TotalWallArea) - r.WindowsArea - r.DoorsArea)
                      : Store(X(r.WallArea) + r.GablesArea - r.WindowsArea - r.DoorsArea);
  completed = EstimateStage::NetWallArea;

  r.BlockLength = Store(X(in.BlockLengthMm) * kMilli);
  r.BlockWidth = Store(X(in.BlockWidthMm) * kMilli);
  r.BlockHeight = Store(X(in.BlockHeightMm) * kMilli);
  r.MortarThickness = Store(X(in.MortarThicknessMm) * kMilli);
  r.LayerCount = Store(X(in.WallThicknessBlocks) * 2);

  const X length = r.BlockLength;
  const X width = r.BlockWidth;
  const X height = r.BlockHeight;
  const X mortar = r.MortarThickness;
  const X layers = r.LayerCount;

  // The block's face with its bed joint and its head joint.
  r.BlockFaceArea = Store(length * height + (length * mortar + height * mortar));
  // The bed joint, the head joint and the block's share of the joints between layers.
  r.MortarVolumePerBlock = Store(length * mortar * width + height * mortar * width +
                                 ((layers - 1) / layers) * (length * mortar * height));
  r.BlockCount = Store(RoundToDigit((X(r.NetWallArea) / r.BlockFaceArea) * layers, 0));
  r.BlocksWeight = Store(X(in.BlockWeightKg) * r.BlockCount);
  r.BlocksPrice = Store(X(in.BlockPrice) * r.BlockCount);
  r.MortarVolume = Store(X(r.MortarVolumePerBlock) * r.BlockCount);
  r.MortarWeight = Store(X(kMortarDensity) * r.MortarVolume);
  r.TotalWeight = Store(X(r.BlocksWeight) + r.MortarWeight);
  r.WallThicknessMm = Store((layers - 1) * mortar * 1000 + layers * width * 1000);
  r.BlockVolume = Store(length * width * height);
  r.BlocksVolume = Store(X(r.BlockVolume) * r.BlockCount);
  r.BlocksPerCubicMetre = Store(RoundToDigit(X(1) / r.BlockVolume, 0));
  r.CubicMetreWeight = Store(X(r.BlocksPerCubicMetre) * in.BlockWeightKg);
  r.RowCount = Store(X(cornerHeight) / (height + mortar));
  r.OptimalWallHeight = Store((height * 1000 + mortar * 1000) * r.RowCount);
  r.MeshRowInterval = Store(Count(in.MeshIntervalIndex) + 1);
  if (in.UseTotalWallArea) {
    r.FoundationLoad = 0;
    r.MeshLength = 0;
  } else {
    // The divisor is the wall's footprint in square centimetres.
    r.FoundationLoad = Store(X(r.TotalWeight) / (X(r.WallThicknessMm) * r.Perimeter * 10));
    r.MeshLength = Store(X(r.Perimeter) * r.RowCount / r.MeshRowInterval);
  }
  completed = EstimateStage::Masonry;
}

}  // namespace

EstimateOutcome ComputeEstimate(const EstimateInput& in) {
  const ExtendedPrecisionScope extended;
  EstimateOutcome out;
  try {
    ComputeStages(in, out.Result, out.Completed);
  } catch (const FloatFault& fault) {
    out.Fault = fault;
  }
  return out;
}

}  // namespace blockcalc
