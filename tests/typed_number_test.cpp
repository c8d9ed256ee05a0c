// A number as a person types it into a price or a setting: what is a number, its digits, and
// why anything else is not one.

#include "text/typed_number.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace blockcalc {
namespace {

using Kind = TypedNumberText::Kind;

// One typed text with the kind and the digits that must come back for it; plain is empty for every
// kind but Number.
struct Case {
  const char* name;
  std::string typed;
  Kind what;
  std::string plain;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// The suite has no name generator, so this is how a failure shows the case's name.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class TypedNumber : public testing::TestWithParam<Case> {};

TEST_P(TypedNumber, IsReadOrToldWhyNot) {
  const TypedNumberText read = ReadTypedNumberText(GetParam().typed);
  EXPECT_EQ(read.What, GetParam().what);
  EXPECT_EQ(read.Plain, GetParam().plain);
}

// The digits are compared as text, not as a value: "12 450,50" loses its blank, gets a point for
// its comma and keeps its last zero. The first group has at most three digits and each later one
// exactly three, so "1234 567" and "12 50" are BadGroups. A minus gives Negative only before a
// readable number: "-1 2" is NotANumber, though "12 50" is BadGroups.
INSTANTIATE_TEST_SUITE_P(
    Cases, TypedNumber,
    testing::Values(
        Case{"Whole", "1250", Kind::Number, "1250"},
        Case{"DecimalComma", "1,8", Kind::Number, "1.8"},
        Case{"DecimalPoint", "0.3", Kind::Number, "0.3"},
        Case{"GroupedWithAComma", "12 450,50", Kind::Number, "12450.50"},
        Case{"GroupedTwice", "1 000 000", Kind::Number, "1000000"},
        Case{"NoBreakSpaceGroups", "12\u00A0500", Kind::Number, "12500"},
        Case{"NarrowNoBreakSpaceGroups", "12\u202F500", Kind::Number, "12500"},
        Case{"ManyDecimals", "12 500,505", Kind::Number, "12500.505"},
        Case{"TrimmedBlanks", "\t 5 \u2028\u3000", Kind::Number, "5"},
        Case{"Empty", "", Kind::Empty, ""},
        Case{"OnlyBlanks", " \u00A0\n", Kind::Empty, ""},
        Case{"Minus", "-5", Kind::Negative, ""},
        Case{"MinusSign", "\u22125,5", Kind::Negative, ""},
        Case{"MinusThenABlank", "- 5", Kind::Negative, ""},
        Case{"MinusOfNoNumber", "-x", Kind::NotANumber, ""},
        Case{"MinusOfBadGroups", "-1 2", Kind::NotANumber, ""},
        Case{"ShortLastGroup", "12 50", Kind::BadGroups, ""},
        Case{"LongFirstGroup", "1234 567", Kind::BadGroups, ""},
        Case{"SpaceInTheFraction", "1,5 0", Kind::BadGroups, ""},
        Case{"AnEmSpaceInside", "1\u20032", Kind::BadGroups, ""},
        Case{"CommaLast", "12,", Kind::NotANumber, ""},
        Case{"CommaFirst", ",5", Kind::NotANumber, ""},
        Case{"TwoPoints", "1.2.3", Kind::NotANumber, ""},
        Case{"Letters", "двенадцать", Kind::NotANumber, ""},
        Case{"OtherDigits", "\u0661\u0662", Kind::NotANumber, ""},
        Case{"PlusSign", "+5", Kind::NotANumber, ""},
        Case{"Exponent", "1e3", Kind::NotANumber, ""},
        Case{"NoUtf8", "1\xFF", Kind::NotANumber, ""}));

}  // namespace
}  // namespace blockcalc
