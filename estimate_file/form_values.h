#pragma once

// Every input of an estimate at once, as the form shows it and an estimate file keeps it. No
// Qt: the estimate form's model, the desktop window and the web page share this one struct.

#include <cstddef>
#include <string>
#include <vector>

#include "order/order_settings.h"

namespace blockcalc {

// The longest text a field holds, in UTF-16 code units as the window's fields count them.
inline constexpr std::size_t kMaxFieldText = 32767;
// The range a count field brings its value into when it is left or stepped, and the range a
// file's count must be in.
inline constexpr int kMinCount = 0;
inline constexpr int kMaxCount = 9999;

// What one count group shows, as an estimate file keeps it: the count as the number it reads
// as.
struct CountGroupValues {
  int Count = 0;
  int SizeItem = 0;  // 0 in a group without a size list (the gables)
  std::string Width;
  std::string Height;
  bool UseTotalArea = false;
  std::string TotalArea;

  bool operator==(const CountGroupValues&) const = default;
};

// Every input of an estimate at once: texts exactly as typed (UTF-8), the item of each list,
// the ticks, the counts. Two estimates with equal values need no saving one over the other.
struct FormValues {
  std::string BuildingLength;
  std::string BuildingWidth;
  std::string CornerHeight;
  bool UseTotalWallArea = false;
  std::string TotalWallArea;

  int BlockItem = 0;  // 0 is "Свои размеры", then the catalogue's blocks
  std::string BlockLength;
  std::string BlockWidth;
  std::string BlockHeight;
  std::string BlockWeight;
  std::string BlockPrice;
  int WallThicknessItem = 0;
  int MortarJointItem = 0;
  int MeshIntervalItem = 0;

  CountGroupValues Gables;
  CountGroupValues Windows;
  CountGroupValues Doors;

  // The prices typed for the catalogue's blocks in the comparison, one text each in the
  // catalogue's order; empty where none were kept (a file written before they were).
  std::vector<std::string> BlockPrices;

  // The order sheet's settings as its fields show them; the defaults in a file written before
  // the sheet was.
  OrderSettings Order = OrderSettings::Defaults();

  bool operator==(const FormValues&) const = default;
};

}  // namespace blockcalc
