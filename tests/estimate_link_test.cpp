// An estimate as a link: random estimates written and read back as their files are; the
// typical house's link as it is, short, and readable by every later program; and refusals,
// each with its reason: a link cut short at every length, every character altered, left out
// or doubled, another version, a payload that is no strict base64url or no strict layout, a
// link too long, and values the estimate file's reader refuses.
//
// The check and base64url are written here again, plainly, from their definitions, and so is
// the layout of version 1: links made here by hand are made as another program would make them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/block_catalogue.h"
#include "estimate_file/estimate_file.h"
#include "estimate_file/estimate_link.h"
#include "form/estimate_form.h"

namespace blockcalc {
namespace {

using F = Field;

const std::string kDamaged = "ссылка повреждена или обрезана";
const std::string kNotALink = "это не ссылка на расчёт";
const std::string kBadVersion = "неверная версия ссылки";
const std::string kNewer = "ссылка сделана более новой версией программы";

// The house a link is measured by: 10 × 8 × 3 m, two gables, six windows, two doors.
FormValues House() {
  EstimateForm form;
  form.Type(F::Edit_b, "10");
  form.Type(F::CSpinEdit_FrontCount, "2");
  form.Type(F::Edit_FrontWidth, "8");
  form.Type(F::Edit_FrontLong, "2,5");
  form.Type(F::CSpinEdit_WindowCount, "6");
  form.Pick(F::ComboBox_Window, 1);
  form.Type(F::CSpinEdit_DoorCount, "2");
  form.Pick(F::ComboBox_Door, 3);
  return form.Values();
}

// What opening the estimate's file gives, with the comparison's prices as a link keeps them:
// none where they are the catalogue's.
FormValues AsOpened(const FormValues& values) {
  FormValues opened = ReadEstimateFile(WriteEstimateFile(values));
  if (opened.BlockPrices == EstimateForm::StartValues().BlockPrices) opened.BlockPrices.clear();
  return opened;
}

// The reason a link is refused for, or "read".
std::string Reason(std::string_view link) {
  try {
    ReadEstimateLink(link);
    return "read";
  } catch (const EstimateFileError& e) {
    return e.what();
  }
}

// CRC-32 bit by bit, as the standard defines it.
std::uint32_t Crc32(std::string_view text) {
  std::uint32_t crc = 0xFFFFFFFF;
  for (const char ch : text) {
    crc ^= static_cast<unsigned char>(ch);
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ ((crc & 1) ? 0xEDB88320 : 0);
  }
  return ~crc;
}

std::string Base64Url(std::string_view bytes) {
  static const char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    std::uint32_t group = 0;
    const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
    for (std::size_t k = 0; k < 3; ++k) {
      group = group << 8 | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0);
    }
    for (std::size_t k = 0; k <= n; ++k) text += kAlphabet[(group >> (18 - 6 * k)) & 0x3F];
  }
  return text;
}

// A link around `body` (the part after the version's "."), with its check.
std::string Framed(const std::string& head, const std::string& body) {
  const std::string checked = head + "." + body;
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08x", Crc32(checked));
  return checked + "." + hex;
}

// Version 1's layout, by hand: the ticks, then the texts (length and bytes) and the whole
// numbers (zigzag), in the file's order, then the comparison's prices if any.
struct Layout {
  std::string bytes;

  Layout& Byte(unsigned value) {
    bytes += static_cast<char>(value);
    return *this;
  }
  Layout& Number(std::uint64_t value) {
    while (value >= 0x80) {
      Byte(static_cast<unsigned>(value & 0x7F) | 0x80);
      value >>= 7;
    }
    return Byte(static_cast<unsigned>(value));
  }
  Layout& Whole(std::int64_t value) {
    return Number(value < 0 ? (static_cast<std::uint64_t>(-(value + 1)) << 1) | 1
                            : static_cast<std::uint64_t>(value) << 1);
  }
  Layout& Text(const std::string& text) {
    Number(text.size());
    bytes += text;
    return *this;
  }
};

Layout& Group(Layout& layout, const CountGroupValues& g, bool sizeList) {
  layout.Whole(g.Count);
  if (sizeList) layout.Whole(g.SizeItem);
  return layout.Text(g.Width).Text(g.Height).Text(g.TotalArea);
}

Layout Version1(const FormValues& v, bool prices = false) {
  Layout layout;
  layout.Byte((v.UseTotalWallArea ? 1U : 0U) | (v.Gables.UseTotalArea ? 2U : 0U) |
              (v.Windows.UseTotalArea ? 4U : 0U) | (v.Doors.UseTotalArea ? 8U : 0U) |
              (prices ? 16U : 0U));
  layout.Text(v.BuildingLength).Text(v.BuildingWidth).Text(v.CornerHeight).Text(v.TotalWallArea);
  layout.Whole(v.BlockItem).Text(v.BlockLength).Text(v.BlockWidth).Text(v.BlockHeight);
  layout.Text(v.BlockWeight).Text(v.BlockPrice);
  layout.Whole(v.WallThicknessItem).Whole(v.MortarJointItem).Whole(v.MeshIntervalItem);
  Group(layout, v.Gables, false);
  Group(layout, v.Windows, true);
  Group(layout, v.Doors, true);
  if (prices) {
    for (const std::string& price : v.BlockPrices) layout.Text(price);
  }
  return layout;
}

std::string Link(const Layout& layout, const std::string& head = "calc1") {
  return Framed(head, Base64Url(layout.bytes));
}

// ---------------------------------------------------------------------------------------------

// The typical house's link: short enough for any message, and the very text every later
// program must still open (a link once sent cannot be sent again).
TEST(TypicalHouse, HasAShortLinkThatKeepsOpening) {
  const std::string link = WriteEstimateLink(House());
  EXPECT_EQ(link,
            "calc1.AAIxMAE4ATMBMAIDNjAwAzEwMAMzMDADNi43ATAABgoEATgDMiw1ATAMAgQxLjE1BDEuOTABMA"
            "QGAzAuOAEyATA.dcf34fb1");
  EXPECT_LE(link.size(), 120U);
  EXPECT_EQ(ReadEstimateLink(link), AsOpened(House()));
  // As another program lays it out.
  EXPECT_EQ(link, Link(Version1(House())));
}

// Random estimates, every field, through a link and back: what their files give.
TEST(RoundTrip, GivesWhatTheFileGives) {
  std::mt19937 random(20261231);
  const std::vector<std::string> pieces{
      "0", "1",  "2",      "5",  "9",  ",", ".", " ", "-", "д", "Ж", "€", "\xF0\x9F\x98\x80",
      "e", "\t", "\u00A0", "\"", "\\", "%", "#", "&", "="};
  const auto text = [&] {
    std::string t;
    for (int n = static_cast<int>(random() % 13); n > 0; --n) t += pieces[random() % pieces.size()];
    return t;
  };
  const auto whole = [&](int last) {
    return static_cast<int>(random() % static_cast<unsigned>(last + 1));
  };
  const auto group = [&](int sizes) {
    CountGroupValues g;
    g.Count = random() % 3 == 0 ? 0 : whole(kMaxCount);
    g.SizeItem = sizes > 0 ? whole(sizes) : 0;
    g.Width = text();
    g.Height = text();
    g.UseTotalArea = g.Count > 0 && random() % 2 == 0;
    g.TotalArea = text();
    return g;
  };
  for (int i = 0; i < 3000; ++i) {
    FormValues v;
    v.BuildingLength = text();
    v.BuildingWidth = text();
    v.CornerHeight = text();
    v.UseTotalWallArea = random() % 2 == 0;
    v.TotalWallArea = text();
    v.BlockItem = whole(static_cast<int>(BlockCatalogue.size()));
    v.BlockLength = text();
    v.BlockWidth = text();
    v.BlockHeight = text();
    v.BlockWeight = text();
    v.BlockPrice = text();
    v.WallThicknessItem = whole(4);
    v.MortarJointItem = whole(5);
    v.MeshIntervalItem = whole(5);
    v.Gables = group(0);
    v.Windows = group(6);
    v.Doors = group(3);
    switch (random() % 3) {
      case 0:
        break;  // a file written before the comparison kept prices
      case 1:
        v.BlockPrices = EstimateForm::StartValues().BlockPrices;
        break;
      default:
        for (std::size_t k = 0; k < BlockCatalogue.size(); ++k) v.BlockPrices.push_back(text());
    }
    const std::string link = WriteEstimateLink(v);
    ASSERT_EQ(link.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                     "0123456789-_."),
              link.npos)
        << link;
    ASSERT_EQ(ReadEstimateLink(link), AsOpened(v)) << "estimate " << i << ": " << link;
  }
}

// Cut short anywhere, a link is refused, never read as some other estimate; so is one with a
// character left out or doubled anywhere.
TEST(Damage, CutShortAtEveryLengthIsRefused) {
  FormValues priced = House();
  priced.BlockPrices[4] = "12 500";
  for (const std::string& link : {WriteEstimateLink(House()), WriteEstimateLink(priced)}) {
    for (std::size_t n = 0; n < link.size(); ++n) {
      const std::string reason = Reason(link.substr(0, n));
      EXPECT_EQ(reason, n < 4 ? kNotALink : kDamaged) << n;
    }
    for (std::size_t at = 0; at < link.size(); ++at) {
      std::string dropped = link;
      dropped.erase(at, 1);
      EXPECT_NE(Reason(dropped), "read") << "without " << at;
      std::string doubled = link;
      doubled.insert(at, 1, link[at]);
      EXPECT_NE(Reason(doubled), "read") << "doubled " << at;
    }
  }
}

// Any one character changed to any other an address may carry, anywhere: refused.
TEST(Damage, EveryCharacterAlteredIsRefused) {
  const std::string link = WriteEstimateLink(House());
  std::vector<std::string> others;
  for (const char c : std::string_view(
           "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_.=+/%~ ")) {
    others.emplace_back(1, c);
  }
  others.emplace_back("Я");
  others.emplace_back(std::string(1, '\0'));
  int refused = 0;
  for (std::size_t at = 0; at < link.size(); ++at) {
    for (const std::string& other : others) {
      if (other == std::string(1, link[at])) continue;
      std::string altered = link;
      altered.replace(at, 1, other);
      const std::string reason = Reason(altered);
      ASSERT_TRUE(reason == kDamaged || reason == kNotALink)
          << at << " as " << other << ": " << reason;
      ++refused;
    }
  }
  EXPECT_GT(refused, 7000);
}

struct VersionCase {
  const char* name;
  std::string head;
  std::string reason;
};

void PrintTo(const VersionCase& c, std::ostream* os) {
  *os << c.name;
}

class Version : public testing::TestWithParam<VersionCase> {};

// A link of another version, its check right: a newer one is for a newer program; no version,
// or one no program writes, is none.
TEST_P(Version, IsReadOrRefused) {
  EXPECT_EQ(Reason(Link(Version1(House()), GetParam().head)), GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(Cases, Version,
                         testing::Values(VersionCase{"One", "calc1", "read"},
                                         VersionCase{"Two", "calc2", kNewer},
                                         VersionCase{"Far", "calc999999999", kNewer},
                                         VersionCase{"TooFarToRead", "calc9999999999", kBadVersion},
                                         VersionCase{"Zero", "calc0", kBadVersion},
                                         VersionCase{"ALeadingZero", "calc01", kBadVersion},
                                         VersionCase{"None", "calc", kBadVersion},
                                         VersionCase{"NoNumber", "calcv1", kBadVersion},
                                         VersionCase{"ASign", "calc+1", kBadVersion},
                                         VersionCase{"AnotherName", "calk1", kNotALink},
                                         VersionCase{"Capitals", "CALC1", kNotALink}),
                         [](const auto& row) { return std::string(row.param.name); });

// A version without its "." before the payload.
TEST(Version, WithoutItsDotIsNone) {
  const std::string body = Base64Url(Version1(House()).bytes);
  const std::string checked = "calc1" + body;
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08x", Crc32(checked));
  EXPECT_EQ(Reason(checked + "." + hex), kBadVersion);
}

struct PayloadCase {
  const char* name;
  std::string link;
  std::string reason;
};

void PrintTo(const PayloadCase& c, std::ostream* os) {
  *os << c.name;
}

class Payload : public testing::TestWithParam<PayloadCase> {};

// A check that is right does not make a payload right: it is read strictly, and the estimate
// in it is judged as the estimate file's reader judges a file.
TEST_P(Payload, IsReadStrictly) {
  EXPECT_EQ(Reason(GetParam().link), GetParam().reason);
}

std::vector<PayloadCase> PayloadCases() {
  const FormValues house = House();
  const std::string body = Base64Url(Version1(house).bytes);
  Layout withAByteMore = Version1(house);
  withAByteMore.Byte(0);
  Layout cut = Version1(house);
  cut.bytes.pop_back();
  Layout tick = Version1(house);
  tick.bytes[0] = static_cast<char>(tick.bytes[0] | 0x20);
  FormValues noGables = house;
  noGables.Gables.Count = 0;
  noGables.Gables.UseTotalArea = true;
  FormValues control = house;
  control.BuildingLength = "1\x01";
  FormValues latin1 = house;
  latin1.CornerHeight = "2\xE9";
  FormValues windows = house;
  windows.Windows.Count = 10000;
  FormValues negative = house;
  negative.Doors.Count = -1;
  FormValues block = house;
  block.BlockItem = 12;
  // The block list's item (1, one byte: 0x02) written otherwise: as two bytes, 0x82 0x00, where
  // one does; and as 2^40.
  const Layout before = Layout()
                            .Byte(0)
                            .Text(house.BuildingLength)
                            .Text(house.BuildingWidth)
                            .Text(house.CornerHeight)
                            .Text(house.TotalWallArea);
  const std::string after = Version1(house).bytes.substr(before.bytes.size() + 1);
  Layout overlong = before;
  overlong.Byte(0x82).Byte(0);
  overlong.bytes += after;
  Layout huge = before;
  huge.Whole(std::int64_t{1} << 40);
  huge.bytes += after;
  // A payload whose last character has bits to spare, with one of them set: the same bytes,
  // another text.
  FormValues spare = house;
  while (Version1(spare).bytes.size() % 3 == 0) spare.BuildingLength += "0";
  std::string spareBody = Base64Url(Version1(spare).bytes);
  const std::string kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  spareBody.back() = kAlphabet[kAlphabet.find(spareBody.back()) | 1];
  // A payload of whole groups of three bytes, and a character more, which holds no byte.
  FormValues whole = house;
  while (Version1(whole).bytes.size() % 3 != 0) whole.BuildingLength += "0";
  return {
      {"AsWritten", Link(Version1(house)), "read"},
      {"NoPayload", Framed("calc1", ""), kDamaged},
      {"Padding", Framed("calc1", body + "=="), kDamaged},
      {"PlusAndSlash", Framed("calc1", "+/" + body.substr(2)), kDamaged},
      {"APercentEscape", Framed("calc1", "%41" + body.substr(1)), kDamaged},
      {"WholeGroupsAsWritten", Link(Version1(whole)), "read"},
      {"OneCharacterTooMany", Framed("calc1", Base64Url(Version1(whole).bytes) + "A"), kDamaged},
      {"SpareBitsAsWritten", Link(Version1(spare)), "read"},
      {"SpareBitsSet", Framed("calc1", spareBody), kDamaged},
      {"ACheckInCapitals",
       [&] {
         std::string link = Link(Version1(house));
         for (std::size_t i = link.size() - 8; i < link.size(); ++i) {
           link[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(link[i])));
         }
         return link;
       }(),
       kDamaged},
      {"NoCheck", "calc1." + body, kDamaged},
      {"ABytePastTheEnd", Link(withAByteMore), kDamaged},
      {"ATextCutShort", Link(cut), kDamaged},
      {"ATickOfNoField", Link(tick), kDamaged},
      {"ANumberLongerThanItNeeds", Link(overlong), kDamaged},
      {"NoUtf8", Link(Version1(latin1)), kDamaged},
      {"PricesCutShort",
       [&] {
         Layout l = Version1(house);
         l.bytes[0] = static_cast<char>(l.bytes[0] | 16);
         for (int k = 0; k < 10; ++k) l.Text("5");
         return Link(l);
       }(),
       kDamaged},
      {"AControlCharacter", Link(Version1(control)),
       "поле «Периметр ограждающих конструкций → Длина строения» содержит управляющий символ "
       "U+0001"},
      {"TooManyWindows", Link(Version1(windows)),
       "поле «Оконные проемы → Количество окон» должно быть целым числом от 0 до 9999"},
      {"NegativeDoors", Link(Version1(negative)),
       "поле «Дверные проемы → Количество дверей» должно быть целым числом от 0 до 9999"},
      {"NoSuchBlock", Link(Version1(block)),
       "поле «Блок → Размеры» должно быть целым числом от 0 до 11"},
      {"AHugeBlockItem", Link(huge), "поле «Блок → Размеры» должно быть целым числом от 0 до 11"},
      {"ATotalTickedWithoutGables", Link(Version1(noGables)),
       "флажок «Фронтоны → Ввести общую площадь» отмечен при количестве 0"},
      // The writer makes such links too: what the file would refuse, the link refuses.
      {"TooManyWindowsWritten", WriteEstimateLink(windows),
       "поле «Оконные проемы → Количество окон» должно быть целым числом от 0 до 9999"},
  };
}

INSTANTIATE_TEST_SUITE_P(Cases, Payload, testing::ValuesIn(PayloadCases()),
                         [](const auto& row) { return std::string(row.param.name); });

// A link is no longer than a message takes: longer ones are refused unread, and an estimate
// whose texts would make one is refused a link.
TEST(Length, IsBounded) {
  EXPECT_EQ(Reason(std::string(4001, 'c')), "ссылка длиннее 4000 символов");
  EXPECT_EQ(Reason("calc1." + std::string(3994, 'A')), kDamaged);
  FormValues wordy = House();
  wordy.BlockPrice = std::string(2000, '7');
  const std::string link = WriteEstimateLink(wordy);
  EXPECT_GT(link.size(), 2000U);
  EXPECT_EQ(ReadEstimateLink(link), AsOpened(wordy));
  wordy.BlockPrice = std::string(3000, '7');
  try {
    WriteEstimateLink(wordy);
    ADD_FAILURE() << "a link of more than 4000 characters was made";
  } catch (const EstimateFileError& e) {
    EXPECT_STREQ(e.what(), "ссылка была бы длиннее 4000 символов: в полях слишком длинные тексты");
  }
}

}  // namespace
}  // namespace blockcalc
