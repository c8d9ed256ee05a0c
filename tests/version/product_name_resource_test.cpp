// An executable whose version resource has a product name but no file version reads the
// product name, converted to the ANSI code page like every value the 8-bit functions return.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "version/version_text.h"

namespace blockcalc {
namespace {

std::string Ansi(const std::wstring& text) {
  const int size = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                      nullptr, nullptr);
  return out;
}

TEST(ProductNameResourceTest, ReadsTheProductNameInTheAnsiCodePage) {
  const std::string text = ReadVersionText();
  EXPECT_EQ(text, Ansi(L"Калькулятор & Co 2"));
  EXPECT_TRUE(text.ends_with(" & Co 2")) << text;
}

}  // namespace
}  // namespace blockcalc
