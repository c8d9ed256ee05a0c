/*
 * Reduces the locale's decimal point, or the replacement source's, to one code point.
 */
#include "ui/decimal_separator.h"

#include <QLocale>

namespace blockcalc {

namespace {
std::function<QString()>& Source() {
  static std::function<QString()> source;
  return source;
}
}  // namespace

char32_t SystemDecimalSeparator() {
  const QString point = Source() ? Source()() : QLocale::system().decimalPoint();
  // Only the first code point counts; an empty string gives U'.'.
  return point.isEmpty() ? U'.' : point.toUcs4().value(0, U'.');
}

void SetDecimalPointSource(std::function<QString()> source) {
  Source() = std::move(source);
}

}  // namespace blockcalc
