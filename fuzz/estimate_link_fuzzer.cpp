// The link's reader on arbitrary text, and on arbitrary payloads framed with a right check,
// which random text almost never has ("P" and the payload's bytes, for a link of version 2;
// "Q" for version 1): it either refuses them with a reason or returns fields that an estimate
// file keeps as they are, whose own link gives them back; a link of version 2 that it reads is
// the one link of what it read, and one of version 1 has the order sheet's settings at their
// defaults.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "estimate_file/estimate_file.h"
#include "estimate_file/estimate_link.h"
#include "order/order_settings.h"
#include "tests/support/link_framing.h"
#include "text/utf8_text.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string link(input);
  if (input.starts_with("P") || input.starts_with("Q")) {
    link = blockcalc::fixtures::Framed(input.starts_with("P") ? "calc2" : "calc1",
                                       blockcalc::fixtures::Base64Url(input.substr(1)));
  }
  blockcalc::FormValues fields;
  try {
    fields = blockcalc::ReadEstimateLink(link);
  } catch (const blockcalc::EstimateFileError& e) {
    Check(*e.what() != '\0');
    Check(blockcalc::utf8::IsValid(e.what()));
    return 0;
  }
  // What the file's reader takes, and keeps as it is.
  Check(blockcalc::ReadEstimateFile(blockcalc::WriteEstimateFile(fields)) == fields);
  const std::string own = blockcalc::WriteEstimateLink(fields);
  Check(blockcalc::ReadEstimateLink(own) == fields);
  if (link.starts_with("calc2.")) Check(own == link);
  if (link.starts_with("calc1.")) Check(fields.Order == blockcalc::OrderSettings::Defaults());
  return 0;
}
