// Outside Windows an executable carries no version resource: the build's version is the text.

#include "version/version_text.h"

namespace blockcalc {

std::string ReadVersionText() {
  return BLOCKCALC_VERSION;
}

}  // namespace blockcalc
