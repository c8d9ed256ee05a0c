// The estimate file's reader on arbitrary bytes: it either refuses them with a reason or
// returns fields that the window can take and show as they are, order-sheet settings that the
// sheet accepts, and what it returns is written and read back unchanged.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "estimate_file/estimate_file.h"
#include "text/utf8_text.h"
#include "order/order_settings.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

// A text a field can show as it is: UTF-8 (so no half of a surrogate pair), within the field's
// length, no control character.
void CheckText(const std::string& text) {
  Check(blockcalc::utf8::IsValid(text));
  Check(blockcalc::utf8::Utf16Length(text) <= blockcalc::kMaxFieldText);
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    Check(byte >= 0x20 && byte != 0x7f);
  }
}

void CheckGroup(const blockcalc::CountGroupValues& g) {
  Check(g.Count >= blockcalc::kMinCount && g.Count <= blockcalc::kMaxCount);
  Check(g.SizeItem >= 0 && g.SizeItem <= 6);
  for (const std::string* text : {&g.Width, &g.Height, &g.TotalArea}) CheckText(*text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  blockcalc::FormValues fields;
  try {
    fields = blockcalc::ReadEstimateFile(bytes);
  } catch (const blockcalc::EstimateFileError& e) {
    Check(*e.what() != '\0');
    Check(blockcalc::utf8::IsValid(e.what()));
    return 0;
  }
  Check(fields.BlockItem >= 0 && fields.BlockItem <= 11);
  Check(fields.WallThicknessItem >= 0 && fields.WallThicknessItem <= 4);
  Check(fields.MortarJointItem >= 0 && fields.MortarJointItem <= 5);
  Check(fields.MeshIntervalItem >= 0 && fields.MeshIntervalItem <= 5);
  for (const std::string* text :
       {&fields.BuildingLength, &fields.BuildingWidth, &fields.CornerHeight, &fields.TotalWallArea,
        &fields.BlockLength, &fields.BlockWidth, &fields.BlockHeight, &fields.BlockWeight,
        &fields.BlockPrice}) {
    CheckText(*text);
  }
  CheckGroup(fields.Gables);
  CheckGroup(fields.Windows);
  CheckGroup(fields.Doors);
  Check(fields.Gables.SizeItem == 0);
  Check(fields.BlockPrices.empty() || fields.BlockPrices.size() == 11);
  for (const std::string& price : fields.BlockPrices) CheckText(price);
  // Every setting one the sheet takes as it stands: nothing to put back before saving.
  for (const blockcalc::OrderSettingInfo& info : blockcalc::kOrderSettings) {
    CheckText(fields.Order.Text(info.Setting));
    Check(blockcalc::OrderSettingProblem(fields.Order, info.Setting).empty());
  }
  Check(blockcalc::ReadSettings(fields.Order).has_value());
  Check(blockcalc::WithRefusedAtDefaults(fields.Order) == fields.Order);
  Check(blockcalc::ReadEstimateFile(blockcalc::WriteEstimateFile(fields)) == fields);
  return 0;
}
