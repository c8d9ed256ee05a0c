// The program's Windows resources, read back from this test executable, which carries them
// (desktop/app/windows): the version text, every value of the version resource, the manifest and
// the icon.

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "version/version_text.h"

namespace blockcalc {
namespace {

std::wstring OwnPath() {
  std::wstring path(32768, L'\0');
  path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
  return path;
}

std::string Utf8(const wchar_t* text, std::size_t length) {
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), out.data(), size, nullptr,
                      nullptr);
  return out;
}

// The version information of this executable, read with the Unicode functions, independently
// of the 8-bit road the program takes.
class OwnVersionInfo {
 public:
  OwnVersionInfo() {
    const std::wstring path = OwnPath();
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), nullptr);
    block_.resize(size);
    if (size == 0 || !GetFileVersionInfoW(path.c_str(), 0, size, block_.data())) block_.clear();
  }

  bool Read() const { return !block_.empty(); }

  std::optional<std::string> String(const std::wstring& subBlock) const {
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block_.data(), subBlock.c_str(), &value, &length)) return std::nullopt;
    const auto* text = static_cast<const wchar_t*>(value);
    return Utf8(text, length == 0 ? 0 : wcsnlen(text, length));
  }

  std::vector<std::uint8_t> Bytes(const std::wstring& subBlock) const {
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block_.data(), subBlock.c_str(), &value, &length)) return {};
    const auto* bytes = static_cast<const std::uint8_t*>(value);
    return {bytes, bytes + length};
  }

 private:
  std::vector<char> block_;
};

TEST(ProgramResourceTest, VersionTextIsTheFileVersion) {
  EXPECT_EQ(ReadVersionText(), BLOCKCALC_PROJECT_VERSION);
}

// Started again by the tests below from a copy under another path, this program only writes
// its version text to the file named here and ends.
const bool kCopyRun = [] {
  if (const char* file = std::getenv("BLOCKCALC_WRITE_VERSION_TEXT_TO")) {
    std::ofstream(file, std::ios::binary) << ReadVersionText();
    std::exit(0);
  }
  return false;
}();

// The version text of a copy of this program in `folder` under the temporary folder.
std::string VersionTextOfCopyIn(const std::wstring& folder) {
  std::wstring temp(MAX_PATH + 1, L'\0');
  temp.resize(GetTempPathW(static_cast<DWORD>(temp.size()), temp.data()));
  // Names of their own for each run, as the tests may run side by side. The answer goes to a
  // plain path, which the copy can open whatever its own path is.
  const std::wstring run = std::to_wstring(GetCurrentProcessId());
  const std::wstring dir = temp + folder + L"-" + run;
  const std::wstring copy = dir + L"\\program.exe";
  const std::wstring out = temp + L"blockcalc-version-text-" + run + L".txt";
  CreateDirectoryW(dir.c_str(), nullptr);
  EXPECT_TRUE(CopyFileW(OwnPath().c_str(), copy.c_str(), FALSE));
  DeleteFileW(out.c_str());

  SetEnvironmentVariableW(L"BLOCKCALC_WRITE_VERSION_TEXT_TO", out.c_str());
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  std::wstring commandLine = L"\"" + copy + L"\"";
  const BOOL started = CreateProcessW(copy.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                                      nullptr, nullptr, &startup, &process);
  SetEnvironmentVariableW(L"BLOCKCALC_WRITE_VERSION_TEXT_TO", nullptr);
  EXPECT_TRUE(started);

  std::string text = "(the copy did not run)";
  if (started) {
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    std::ifstream in(out.c_str(), std::ios::binary);
    if (in) text.assign(std::istreambuf_iterator<char>(in), {});
  }
  DeleteFileW(out.c_str());
  DeleteFileW(copy.c_str());
  RemoveDirectoryW(dir.c_str());
  return text;
}

bool AnsiCodePageHolds(const std::wstring& text) {
  BOOL usedDefault = FALSE;
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), static_cast<int>(text.size()),
                      nullptr, 0, nullptr, &usedDefault);
  return !usedDefault;
}

TEST(ProgramResourceTest, CopyUnderAnAsciiPathReadsTheVersion) {
  EXPECT_EQ(VersionTextOfCopyIn(L"blockcalc-ascii-path"), BLOCKCALC_PROJECT_VERSION);
}

// The 8-bit functions get the path in the ANSI code page; a path it cannot hold opens
// nothing, and the text is empty rather than read from some other file.
TEST(ProgramResourceTest, CopyUnderAPathTheAnsiCodePageCannotHoldReadsNoVersion) {
  std::wstring folder;
  for (const wchar_t* name : {L"blockcalc-\u7248\u672C", L"blockcalc-\u0432\u0435\u0440\u0441",
                              L"blockcalc-\u03A9\u2603"}) {
    if (!AnsiCodePageHolds(name)) {
      folder = name;
      break;
    }
  }
  if (folder.empty()) {
    GTEST_SKIP() << "skipped: the ANSI code page " << GetACP() << " holds every name tried";
  }
  EXPECT_EQ(VersionTextOfCopyIn(folder), "");
}

TEST(ProgramResourceTest, StringTableHoldsEveryStandardKey) {
  const OwnVersionInfo info;
  ASSERT_TRUE(info.Read());
  const struct {
    const wchar_t* key;
    std::string value;
  } expected[] = {
      {L"FileVersion", BLOCKCALC_PROJECT_VERSION},
      {L"ProductName", ""},
      {L"ProductVersion", "1.0.0.0"},
      {L"CompanyName", BLOCKCALC_EXPECTED_MAKER_NAME},
      {L"Comments", ""},
      {L"FileDescription", ""},
      {L"InternalName", ""},
      {L"LegalCopyright", ""},
      {L"LegalTrademarks", ""},
      {L"OriginalFilename", ""},
  };
  for (const auto& [key, value] : expected) {
    const auto found = info.String(std::wstring(L"\\StringFileInfo\\041904E3\\") + key);
    ASSERT_TRUE(found.has_value()) << Utf8(key, wcslen(key)) << " is missing";
    EXPECT_EQ(*found, value) << Utf8(key, wcslen(key));
  }
}

TEST(ProgramResourceTest, OneTranslationRussianCodePage1251) {
  const OwnVersionInfo info;
  EXPECT_EQ(info.Bytes(L"\\VarFileInfo\\Translation"),
            (std::vector<std::uint8_t>{0x19, 0x04, 0xE3, 0x04}));
}

TEST(ProgramResourceTest, FixedPartCarriesTheProjectVersion) {
  const OwnVersionInfo info;
  const auto bytes = info.Bytes(L"\\");
  ASSERT_EQ(bytes.size(), sizeof(VS_FIXEDFILEINFO));
  VS_FIXEDFILEINFO fixed;
  std::memcpy(&fixed, bytes.data(), sizeof fixed);
  EXPECT_EQ(fixed.dwSignature, 0xFEEF04BDu);
  // Two 16-bit parts in each word: major.minor, then patch.tweak.
  constexpr DWORD kHigh = (BLOCKCALC_PROJECT_VERSION_MAJOR << 16) | BLOCKCALC_PROJECT_VERSION_MINOR;
  constexpr DWORD kLow = (BLOCKCALC_PROJECT_VERSION_PATCH << 16) | BLOCKCALC_PROJECT_VERSION_TWEAK;
  EXPECT_EQ(fixed.dwFileVersionMS, kHigh);
  EXPECT_EQ(fixed.dwFileVersionLS, kLow);
  EXPECT_EQ(fixed.dwProductVersionMS, kHigh);
  EXPECT_EQ(fixed.dwProductVersionLS, kLow);
  EXPECT_EQ(fixed.dwFileType, static_cast<DWORD>(VFT_APP));
}

// Resource types by number: RT_MANIFEST and RT_GROUP_ICON.
constexpr WORD kManifest = 24;
constexpr WORD kGroupIcon = 14;

std::string ResourceText(WORD type, WORD id) {
  HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(type));
  if (!found) return {};
  HGLOBAL loaded = LoadResource(nullptr, found);
  const auto* data = static_cast<const char*>(LockResource(loaded));
  return data ? std::string(data, SizeofResource(nullptr, found)) : std::string();
}

TEST(ProgramResourceTest, ManifestAsksForCommonControls6AndAsInvoker) {
  const std::string manifest = ResourceText(kManifest, 1);  // CREATEPROCESS_MANIFEST_RESOURCE_ID
  ASSERT_FALSE(manifest.empty()) << "no manifest resource 1";
  std::smatch identity;
  ASSERT_TRUE(std::regex_search(manifest, identity,
                                std::regex(R"(<assemblyIdentity[^>]*"Microsoft\.Windows\.)"
                                           R"(Common-Controls"[^>]*>)")))
      << manifest;
  EXPECT_NE(identity.str().find(R"(version="6.0.0.0")"), std::string::npos) << identity.str();
  EXPECT_TRUE(
      std::regex_search(manifest, std::regex(R"(<requestedExecutionLevel\s+level="asInvoker")")))
      << manifest;
}

// The loader honours the manifest: comctl32 comes from the side-by-side assembly of version
// 6, not from the system folder. (Wine's copy reports 5.81 through DllGetVersion even there,
// so the folder is what tells.)
TEST(ProgramResourceTest, ProcessLoadsCommonControls6) {
  HMODULE comctl = LoadLibraryW(L"comctl32.dll");
  ASSERT_NE(comctl, nullptr);
  std::wstring path(32768, L'\0');
  path.resize(GetModuleFileNameW(comctl, path.data(), static_cast<DWORD>(path.size())));
  FreeLibrary(comctl);
  std::string lower = Utf8(path.data(), path.size());
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  EXPECT_NE(lower.find("\\winsxs\\"), std::string::npos) << lower;
  EXPECT_NE(lower.find("microsoft.windows.common-controls_6595b64144ccf1df_6."), std::string::npos)
      << lower;
}

TEST(ProgramResourceTest, IconComesIn16_32_48And256Pixels) {
  const std::string group = ResourceText(kGroupIcon, 1);
  // GRPICONDIR: reserved, type 1, count; then 14-byte entries whose first byte is the width
  // (0 for 256).
  ASSERT_GE(group.size(), 6u);
  ASSERT_EQ(group[2], 1);
  ASSERT_EQ(group[4], 4);
  ASSERT_EQ(group.size(), 6u + 4 * 14);
  std::vector<int> widths;
  for (std::size_t i = 0; i < 4; ++i) {
    const int width = static_cast<unsigned char>(group[6 + 14 * i]);
    widths.push_back(width == 0 ? 256 : width);
  }
  std::sort(widths.begin(), widths.end());
  EXPECT_EQ(widths, (std::vector<int>{16, 32, 48, 256}));
  // And Windows makes an icon of it.
  HICON icon = static_cast<HICON>(
      LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON, 48, 48, 0));
  EXPECT_NE(icon, nullptr);
  if (icon) DestroyIcon(icon);
}

}  // namespace
}  // namespace blockcalc
