/*
 * Cuts the host out of the build's site address for the caption, and appends a fixed query ending
 * in the version for the link.
 */
#include "version/site_link.h"

namespace blockcalc {

std::string_view SiteAddress() {
  return BLOCKCALC_SITE_ADDRESS;
}

std::string SiteHost() {
  std::string_view address = SiteAddress();
  if (const auto scheme = address.find("://"); scheme != address.npos) {
    address.remove_prefix(scheme + 3);
  }
  // With nothing after the host the search gives npos, and substr takes the rest.
  return std::string(address.substr(0, address.find_first_of(":/?#")));
}

std::string SiteLink(std::string_view version) {
  std::string link(SiteAddress());
  link += "?utm_source=calc&utm_medium=win&utm_campaign=vardemolt&utm_term=";
  link += version;
  return link;
}

}  // namespace blockcalc
