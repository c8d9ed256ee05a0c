// The estimate file's reader on arbitrary bytes: it either refuses them with a reason or
// returns fields that the window can take and show as they are, and what it returns is written
// and read back unchanged.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "estimate_file/estimate_file.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

// A text a field can show as it is: within its length, no control character, no half of a
// surrogate pair.
void CheckText(const QString& text) {
  Check(text.size() <= blockcalc::kMaxFieldText);
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    Check(c.unicode() >= 0x20 && c.unicode() != 0x7f);
    if (c.isHighSurrogate()) {
      Check(i + 1 < text.size() && text[i + 1].isLowSurrogate());
      ++i;
    } else {
      Check(!c.isLowSurrogate());
    }
  }
}

void CheckGroup(const blockcalc::CountGroupFields& g) {
  Check(g.Count >= 0 && g.Count <= blockcalc::kMaxCount);
  Check(g.SizeItem >= 0 && g.SizeItem <= 6);
  for (const QString* text : {&g.Width, &g.Height, &g.TotalArea}) CheckText(*text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  blockcalc::EstimateFields fields;
  try {
    fields = blockcalc::ReadEstimateFile(bytes);
  } catch (const blockcalc::EstimateFileError& e) {
    Check(!e.reason().isEmpty());
    return 0;
  }
  Check(fields.BlockItem >= 0 && fields.BlockItem <= 11);
  Check(fields.WallThicknessItem >= 0 && fields.WallThicknessItem <= 4);
  Check(fields.MortarJointItem >= 0 && fields.MortarJointItem <= 5);
  Check(fields.MeshIntervalItem >= 0 && fields.MeshIntervalItem <= 5);
  for (const QString* text : {&fields.BuildingLength, &fields.BuildingWidth, &fields.CornerHeight,
                              &fields.TotalWallArea, &fields.BlockLength, &fields.BlockWidth,
                              &fields.BlockHeight, &fields.BlockWeight, &fields.BlockPrice}) {
    CheckText(*text);
  }
  CheckGroup(fields.Gables);
  CheckGroup(fields.Windows);
  CheckGroup(fields.Doors);
  Check(fields.Gables.SizeItem == 0);
  Check(fields.BlockPrices.isEmpty() || fields.BlockPrices.size() == 11);
  for (const QString& price : fields.BlockPrices) CheckText(price);
  Check(blockcalc::ReadEstimateFile(blockcalc::WriteEstimateFile(fields)) == fields);
  return 0;
}
