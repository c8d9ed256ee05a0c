// The version text of the running test program itself, as its build gives it
// (BLOCKCALC_EXPECTED_VERSION_TEXT): the build's version outside Windows, and on Windows the
// executable's version resource, or nothing where it has none.

#include <gtest/gtest.h>

#include <string>

#include "version/version_text.h"

namespace blockcalc {
namespace {

TEST(OwnVersionTextTest, ReadsTheVersionTheBuildGives) {
  EXPECT_EQ(ReadVersionText(), BLOCKCALC_EXPECTED_VERSION_TEXT);
  // Read afresh each time, with the same answer.
  EXPECT_EQ(ReadVersionText(), BLOCKCALC_EXPECTED_VERSION_TEXT);
}

}  // namespace
}  // namespace blockcalc
