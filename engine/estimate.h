#pragma once

#include <cstdint>
#include <optional>

#include "engine/float_fault.h"

namespace blockcalc {

// Everything one calculation reads from the window. Lengths in metres, block sizes and the
// mortar joint in millimetres, weights in kilograms.
struct EstimateInput {
  double BuildingLength = 0;
  double BuildingWidth = 0;
  double CornerHeight = 0;
  double TotalWallArea = 0;
  bool UseTotalWallArea = false;

  std::int32_t GableCount = 0;
  double GableWidth = 0;
  double GableHeight = 0;
  double TotalGableArea = 0;
  bool UseTotalGableArea = false;

  std::int32_t WindowCount = 0;
  double WindowHeight = 0;
  double WindowWidth = 0;
  double TotalWindowArea = 0;
  bool UseTotalWindowArea = false;

  std::int32_t DoorCount = 0;
  double DoorHeight = 0;
  double DoorWidth = 0;
  double TotalDoorArea = 0;
  bool UseTotalDoorArea = false;

  double WallThicknessBlocks = 0;
  double MortarThicknessMm = 0;
  double BlockLengthMm = 0;
  double BlockWidthMm = 0;
  double BlockHeightMm = 0;
  double BlockWeightKg = 0;
  double BlockPrice = 0;
  std::int32_t MeshIntervalIndex = 0;
};

// Every computed quantity, each held as a double.
struct EstimateResult {
  // The wall envelope.
  double Perimeter = 0;
  double WallArea = 0;
  double GableArea = 0;
  double GablesArea = 0;
  double WindowArea = 0;
  double WindowsArea = 0;
  double DoorArea = 0;
  double DoorsArea = 0;
  double NetWallArea = 0;

  // The masonry.
  double BlockLength = 0;
  double BlockWidth = 0;
  double BlockHeight = 0;
  double MortarThickness = 0;
  double LayerCount = 0;
  double BlockFaceArea = 0;
  double MortarVolumePerBlock = 0;
  double BlockCount = 0;
  double BlocksWeight = 0;
  double BlocksPrice = 0;
  double MortarVolume = 0;
  double MortarWeight = 0;
  double TotalWeight = 0;
  double WallThicknessMm = 0;
  double BlockVolume = 0;
  double BlocksVolume = 0;
  double BlocksPerCubicMetre = 0;
  double CubicMetreWeight = 0;
  double RowCount = 0;
  double OptimalWallHeight = 0;
  double MeshRowInterval = 0;
  double MeshLength = 0;
  double FoundationLoad = 0;
};

// How far a calculation got: each stage is complete once its quantities are stored, and the
// report writes a stage's lines only after it.
enum class EstimateStage {
  Nothing,   // faulted in the perimeter or the wall area
  Building,  // perimeter and wall area
  Gables,
  Windows,
  Doors,
  NetWallArea,
  Masonry,  // everything
};

struct EstimateOutcome {
  EstimateResult Result;
  EstimateStage Completed = EstimateStage::Nothing;
  std::optional<FloatFault> Fault;  // set exactly when Completed is not Masonry
};

constexpr double kMortarDensity = 1900;  // kg/m3

// The wall envelope and then the masonry, in that order, stopping at the first fault.
EstimateOutcome ComputeEstimate(const EstimateInput& in);

}  // namespace blockcalc
