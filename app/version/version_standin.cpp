// Where the platform has no version resources, the build's own version stands in for one:
// the same translation and string table the Windows executable carries, read the same way.

#include <string>

#include "app/version/build_version.h"
#include "app/version/version_text.h"

namespace blockcalc {

namespace {

class BuildVersionResource final : public VersionInfoSource {
 public:
  std::optional<std::vector<std::uint8_t>> Translation() const override {
    return std::vector<std::uint8_t>{0x19, 0x04, 0xE3, 0x04};  // Russian, code page 1251
  }

  std::optional<std::string> String(const std::string& subBlock) const override {
    if (subBlock == "\\StringFileInfo\\041904E3\\FileVersion") return build::kFileVersion;
    if (subBlock == "\\StringFileInfo\\041904E3\\ProductName") return std::string();
    return std::nullopt;
  }
};

}  // namespace

std::string ReadVersionText() {
  // A build without a version reads like an executable without a version resource.
  if (!build::kHasVersion) return {};
  return ReadVersionText(BuildVersionResource());
}

}  // namespace blockcalc
