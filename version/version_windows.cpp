// The version resource of the running executable, read through the 8-bit forms of the
// version functions: the path goes in, and the values come out, in the ANSI code page.

#include <windows.h>

#include <cstring>
#include <memory>
#include <string>

#include "version/version_text.h"

namespace blockcalc {

namespace {

// The executable's full path in the ANSI code page, or the empty text. A character the code
// page cannot hold becomes "?" rather than a look-alike, so such a path opens nothing and the
// program reads no version, instead of possibly another file's.
std::string ExecutablePathAnsi() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  const int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, path.data(),
                                       static_cast<int>(path.size()), nullptr, 0, nullptr, nullptr);
  if (size <= 0) return {};
  std::string ansi(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, path.data(), static_cast<int>(path.size()),
                      ansi.data(), size, nullptr, nullptr);
  return ansi;
}

struct GlobalFreer {
  void operator()(void* block) const { GlobalFree(block); }
};
using GlobalBlock = std::unique_ptr<void, GlobalFreer>;

class VersionBlock final : public VersionInfoSource {
 public:
  explicit VersionBlock(const void* block) : block_(block) {}

  std::optional<std::vector<std::uint8_t>> Translation() const override {
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(block_, "\\VarFileInfo\\Translation", &value, &length) || !value) {
      return std::nullopt;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(value);
    return std::vector<std::uint8_t>(bytes, bytes + length);
  }

  std::optional<std::string> String(const std::string& subBlock) const override {
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(block_, subBlock.c_str(), &value, &length)) return std::nullopt;
    if (!value || length == 0) return std::string();
    // Up to the terminating zero, never beyond the value.
    const auto* text = static_cast<const char*>(value);
    return std::string(text, strnlen(text, length));
  }

 private:
  const void* block_;
};

}  // namespace

std::string ReadVersionText() {
  const std::string path = ExecutablePathAnsi();
  const DWORD size = GetFileVersionInfoSizeA(path.c_str(), nullptr);
  if (size == 0) return {};

  // Freed on every way out, an exception from the queries included.
  const GlobalBlock block(GlobalAlloc(GMEM_FIXED, size));
  if (!block) return {};
  if (!GetFileVersionInfoA(ExecutablePathAnsi().c_str(), 0, size, block.get())) return {};
  return ReadVersionText(VersionBlock(block.get()));
}

}  // namespace blockcalc
