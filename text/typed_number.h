#pragma once

// A number as a person types it into one of our own fields (a price in the comparison, a
// setting of the order sheet): digits, perhaps in groups of three apart by a space (also a
// no-break or a narrow no-break one), a decimal comma or point and its digits, blanks around
// it trimmed: «12 450,50», «1,8», «0.3». One reading for every such field, so that a text one
// of them takes the others take too.

#include <string>
#include <string_view>

namespace blockcalc {

struct TypedNumberText {
  enum class Kind {
    Empty,       // nothing but blanks
    Number,      // Plain holds it
    NotANumber,  // anything else
    Negative,    // a number with a minus ("-" or "−") before it
    BadGroups,   // a number but for the spaces inside it («12 50»)
  };
  Kind What = Kind::Empty;
  // A number's ASCII digits, with "." before its fraction when it has one: «12 450,50» is
  // "12450.50". Empty unless What is Number.
  std::string Plain;
};

// `text` is UTF-8; a text that is none is no number.
TypedNumberText ReadTypedNumberText(std::string_view text);

}  // namespace blockcalc
