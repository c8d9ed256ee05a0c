#pragma once

// The maker's site, a setting of the build, and the link to it that the window and the page
// open: one text for both, so the site sees the same query from either.

#include <string>
#include <string_view>

namespace blockcalc {

// Scheme and host only, no closing "/".
std::string_view SiteAddress();

// The host alone, as the link's caption shows it.
std::string SiteHost();

// The address the link opens: the site with the program and its version (as UTF-8) in the
// query.
std::string SiteLink(std::string_view version);

}  // namespace blockcalc
