// An estimate as a link: random estimates, the order sheet's settings among them, written and
// read back as their files are; the typical house's links as they are, short, and readable by
// every later program, those of version 1 too; and refusals, each with its reason: a link cut
// short at every length, every character altered, left out or doubled, another version, a
// payload that is no strict base64url or no strict layout, a link too long, and values the
// estimate file's reader refuses.
//
// The check and base64url are written here again, plainly, from their definitions, and so is
// the layout of both versions, the places and defaults of the settings in version 2 among it:
// links made here by hand are made as another program would make them.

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
#include "order/order_settings.h"
#include "tests/support/link_framing.h"
#include "tests/support/random_estimate.h"

namespace blockcalc {
namespace {

using F = Field;
using fixtures::Base64Url;
using fixtures::Crc32;
using fixtures::Framed;

const std::string kDamaged = "ссылка повреждена или обрезана";
const std::string kNotALink = "это не ссылка на расчёт";
const std::string kBadVersion = "неверная версия ссылки";
const std::string kNewer = "ссылка сделана более новой версией программы";

using enum OrderSetting;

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

// The settings a buyer types once the sellers' prices are known: every price, the blocks'
// per m³.
FormValues PricedHouse() {
  FormValues v = House();
  v.Order.SetItem(BlockPriceUnit, kPricePerCubicMetre);
  v.Order.SetText(BlockPrice, "4 500");
  v.Order.SetText(PalletDeposit, "250");
  v.Order.SetText(BagPrice, "450");
  v.Order.SetText(MeshRollPrice, "1 200");
  v.Order.SetText(LintelPrice, "1 250");
  v.Order.SetText(TripPrice, "9 000");
  return v;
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

// What the estimate's file gives, or the reason its reader refuses it for.
struct Opened {
  std::string reason = "read";
  FormValues values;
  bool operator==(const Opened&) const = default;
};

Opened OpenedAsLink(std::string_view link) {
  try {
    return {"read", ReadEstimateLink(link)};
  } catch (const EstimateFileError& e) {
    return {e.what(), {}};
  }
}

Opened OpenedAsFile(const FormValues& values) {
  try {
    return {"read", AsOpened(values)};
  } catch (const EstimateFileError& e) {
    return {e.what(), {}};
  }
}

void PrintTo(const Opened& o, std::ostream* os) {
  *os << o.reason;
}

// The layout by hand: the ticks, then the texts (length and bytes) and the whole numbers
// (zigzag), in the file's order, then the comparison's prices if any; in version 2 the
// settings that differ from their defaults after them.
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
  Layout& Then(const Layout& more) {
    bytes += more.bytes;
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

// Version 2's settings, each at its place in a link, with the default a link leaves out.
struct Place {
  const char* key;
  bool item;  // picked from a list
  const char* text;
  int defaultItem;
};
const Place kPlaces[] = {
    {"blockReserve", false, "5", 0},
    {"palletVolume", false, "1,8", 0},
    {"piecesPerPallet", false, "", 0},
    {"buyBy", true, "", 0},
    {"blockPriceUnit", true, "", 0},
    {"blockPrice", false, "", 0},
    {"palletDeposit", false, "", 0},
    {"palletDepositReturn", true, "", 0},
    {"binder", true, "", 0},
    {"gluePerCubicMetre", false, "1 600", 0},
    {"mixPerCubicMetre", false, "1 800", 0},
    {"binderLoss", false, "10", 0},
    {"bagWeight", true, "", 1},
    {"bagPrice", false, "", 0},
    {"meshRollLength", false, "50", 0},
    {"meshOverlap", false, "0,3", 0},
    {"meshRollWeight", false, "", 0},
    {"meshRollPrice", false, "", 0},
    {"lintelBearing", false, "250", 0},
    {"lintelLengths", false, "1,0–3,0 через 0,1", 0},
    {"lintelWidth", false, "", 0},
    {"lintelWeight", false, "", 0},
    {"lintelPriceUnit", true, "", 0},
    {"lintelPrice", false, "", 0},
    {"palletWeight", false, "25", 0},
    {"lorryPayload", false, "20", 0},
    {"lorryPlaces", false, "33", 0},
    {"tripPrice", false, "", 0},
};

// A pair's key: the setting's place, doubled, and 1 for an item.
unsigned Key(const char* key, bool item) {
  for (unsigned place = 0; place < std::size(kPlaces); ++place) {
    if (std::string_view(kPlaces[place].key) == key) return 2 * place + (item ? 1 : 0);
  }
  ADD_FAILURE() << "no setting " << key;
  return 0;
}

// A text as a file keeps it: a control character as a blank.
std::string Kept(std::string text) {
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  }
  return text;
}

Layout Version2(const FormValues& v, bool prices = false) {
  Layout pairs;
  unsigned count = 0;
  for (unsigned place = 0; place < std::size(kPlaces); ++place) {
    const Place& p = kPlaces[place];
    const OrderSetting setting = *OrderSettingForKey(p.key);
    if (p.item) {
      if (v.Order.Item(setting) == p.defaultItem) continue;
      pairs.Number(2 * place + 1).Whole(v.Order.Item(setting));
    } else {
      if (Kept(v.Order.Text(setting)) == p.text) continue;
      pairs.Number(2 * place).Text(Kept(v.Order.Text(setting)));
    }
    ++count;
  }
  Layout layout = Version1(v, prices);
  layout.Number(count);
  return layout.Then(pairs);
}

// Version 2 with the settings' part given: `count`, then `pairs`.
Layout WithSettings(const FormValues& v, unsigned count, const Layout& pairs) {
  Layout layout = Version1(v);
  layout.Number(count);
  return layout.Then(pairs);
}

std::string Link(const Layout& layout, const std::string& head = "calc2") {
  return Framed(head, Base64Url(layout.bytes));
}

// ---------------------------------------------------------------------------------------------

// The typical house's links, with the settings at their defaults and with the sellers' prices
// typed: short enough for any message, and the very texts every later program must still open
// (a link once sent cannot be sent again).
TEST(TypicalHouse, HasShortLinksThatKeepOpening) {
  const std::string link = WriteEstimateLink(House());
  EXPECT_EQ(link,
            "calc2.AAIxMAE4ATMBMAIDNjAwAzEwMAMzMDADNi43ATAABgoEATgDMiw1ATAMAgQxLjE1BDEuOTABMA"
            "QGAzAuOAEyATAA.911bb11e");
  EXPECT_LE(link.size(), 120U);
  EXPECT_EQ(ReadEstimateLink(link), AsOpened(House()));
  // As another program lays it out.
  EXPECT_EQ(link, Link(Version2(House())));

  const std::string priced = WriteEstimateLink(PricedHouse());
  EXPECT_EQ(priced,
            "calc2.AAIxMAE4ATMBMAIDNjAwAzEwMAMzMDADNi43ATAABgoEATgDMiw1ATAMAgQxLjE1BDEuOTABMA"
            "QGAzAuOAEyATAHCQIKBTQgNTAwDAMyNTAaAzQ1MCIFMSAyMDAuBTEgMjUwNgU5IDAwMA.cdce2a75");
  EXPECT_LE(priced.size(), 170U);
  EXPECT_EQ(ReadEstimateLink(priced), AsOpened(PricedHouse()));
  EXPECT_EQ(ReadEstimateLink(priced).Order, PricedHouse().Order);
  EXPECT_EQ(priced, Link(Version2(PricedHouse())));
}

// A link of version 1, made before links kept the order sheet's settings, opens as it did,
// with the settings at their defaults, as a file of version 1 does.
TEST(TypicalHouse, ItsVersion1LinkStillOpensWithTheDefaultSettings) {
  const std::string link =
      "calc1.AAIxMAE4ATMBMAIDNjAwAzEwMAMzMDADNi43ATAABgoEATgDMiw1ATAMAgQxLjE1BDEuOTABMAQGAzAuOAEy"
      "ATA.dcf34fb1";
  EXPECT_EQ(link, Link(Version1(House()), "calc1"));
  EXPECT_EQ(ReadEstimateLink(link), AsOpened(House()));
  EXPECT_EQ(ReadEstimateLink(link).Order, OrderSettings::Defaults());
  FormValues priced = House();
  priced.BlockPrices[4] = "12 500";
  EXPECT_EQ(ReadEstimateLink(Link(Version1(priced, true), "calc1")), AsOpened(priced));
  // Written again, it is the link of version 2.
  EXPECT_EQ(WriteEstimateLink(ReadEstimateLink(link)), WriteEstimateLink(House()));
}

// Random estimates, every field and every setting, through a link and back: what their files
// give, or the reason their files are refused for; and each estimate has that one link.
TEST(RoundTrip, GivesWhatTheFileGives) {
  std::mt19937 random(20261231);
  testing::Random draws(20270105);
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
  int refused = 0;
  int withSettings = 0;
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
    v.Order = testing::MakeRandomSettings(draws);
    // Now and then a setting typed as anything, a blank or a control character in it.
    if (random() % 8 == 0) {
      v.Order.SetText(static_cast<OrderSetting>(random() % kOrderSettingCount), text());
    }
    const std::string link = WriteEstimateLink(v);
    ASSERT_EQ(link.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                     "0123456789-_."),
              link.npos)
        << link;
    const Opened opened = OpenedAsLink(link);
    ASSERT_EQ(opened, OpenedAsFile(v)) << "estimate " << i << ": " << link;
    if (opened.reason != "read") {
      ++refused;
      continue;
    }
    ASSERT_EQ(WriteEstimateLink(opened.values), link) << "estimate " << i;
    if (opened.values.Order != OrderSettings::Defaults()) ++withSettings;
  }
  // Most with settings of their own, and some the file refuses.
  EXPECT_GT(withSettings, 1500);
  EXPECT_GT(refused, 50);
}

// A setting is written as the file keeps it: a control character as its blank, so that one
// which is its default so is no setting of the link's.
TEST(RoundTrip, ASettingAsTheFileKeepsIt) {
  FormValues v = House();
  v.Order.SetText(GluePerCubicMetre, "1\t600");
  EXPECT_EQ(WriteEstimateLink(v), WriteEstimateLink(House()));
  v.Order.SetText(BagPrice, "4\n50");
  FormValues kept = House();
  kept.Order.SetText(BagPrice, "4 50");
  EXPECT_EQ(WriteEstimateLink(v), WriteEstimateLink(kept));
}

// Cut short anywhere, a link is refused, never read as some other estimate; so is one with a
// character left out or doubled anywhere.
TEST(Damage, CutShortAtEveryLengthIsRefused) {
  FormValues priced = PricedHouse();
  priced.BlockPrices[4] = "12 500";
  for (const std::string& link :
       {WriteEstimateLink(House()), WriteEstimateLink(priced), Link(Version1(House()), "calc1")}) {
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
  std::vector<std::string> others;
  for (const char c : std::string_view(
           "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_.=+/%~ ")) {
    others.emplace_back(1, c);
  }
  others.emplace_back("Я");
  others.emplace_back(std::string(1, '\0'));
  for (const std::string& link : {WriteEstimateLink(House()), WriteEstimateLink(PricedHouse())}) {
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
    EXPECT_GT(refused, static_cast<int>(70 * link.size()));
  }
}

struct VersionCase {
  const char* name;
  std::string head;
  int layout;  // the version whose layout the payload has
  std::string reason;
};

void PrintTo(const VersionCase& c, std::ostream* os) {
  *os << c.name;
}

class Version : public ::testing::TestWithParam<VersionCase> {};

// A link of another version, its check right: a newer one is for a newer program; no version,
// or one no program writes, is none; a payload of the other version's layout is damage.
TEST_P(Version, IsReadOrRefused) {
  const FormValues house = PricedHouse();
  const Layout layout = GetParam().layout == 1 ? Version1(house) : Version2(house);
  EXPECT_EQ(Reason(Link(layout, GetParam().head)), GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(Cases, Version,
                         ::testing::Values(VersionCase{"One", "calc1", 1, "read"},
                                           VersionCase{"Two", "calc2", 2, "read"},
                                           VersionCase{"OneWithSettings", "calc1", 2, kDamaged},
                                           VersionCase{"TwoWithoutSettings", "calc2", 1, kDamaged},
                                           VersionCase{"Three", "calc3", 2, kNewer},
                                           VersionCase{"Far", "calc999999999", 2, kNewer},
                                           VersionCase{"TooFarToRead", "calc9999999999", 2,
                                                       kBadVersion},
                                           VersionCase{"Zero", "calc0", 2, kBadVersion},
                                           VersionCase{"ALeadingZero", "calc02", 2, kBadVersion},
                                           VersionCase{"None", "calc", 2, kBadVersion},
                                           VersionCase{"NoNumber", "calcv2", 2, kBadVersion},
                                           VersionCase{"ASign", "calc+2", 2, kBadVersion},
                                           VersionCase{"AnotherName", "calk2", 2, kNotALink},
                                           VersionCase{"Capitals", "CALC2", 2, kNotALink}),
                         [](const auto& row) { return std::string(row.param.name); });

// A version without its "." before the payload.
TEST(Version, WithoutItsDotIsNone) {
  const std::string body = Base64Url(Version2(House()).bytes);
  const std::string checked = "calc2" + body;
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

class Payload : public ::testing::TestWithParam<PayloadCase> {};

// A check that is right does not make a payload right: it is read strictly, and the estimate
// in it is judged as the estimate file's reader judges a file.
TEST_P(Payload, IsReadStrictly) {
  EXPECT_EQ(Reason(GetParam().link), GetParam().reason);
}

std::vector<PayloadCase> PayloadCases() {
  const FormValues house = House();
  const std::string body = Base64Url(Version2(house).bytes);
  Layout withAByteMore = Version2(house);
  withAByteMore.Byte(0);
  Layout cut = Version1(house);
  cut.bytes.pop_back();
  Layout tick = Version2(house);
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
  FormValues catalogue = house;
  catalogue.BlockPrices = EstimateForm::StartValues().BlockPrices;
  // The block list's item (1, one byte: 0x02) written otherwise: as two bytes, 0x82 0x00, where
  // one does; and as 2^40.
  const Layout before = Layout()
                            .Byte(0)
                            .Text(house.BuildingLength)
                            .Text(house.BuildingWidth)
                            .Text(house.CornerHeight)
                            .Text(house.TotalWallArea);
  const std::string after = Version2(house).bytes.substr(before.bytes.size() + 1);
  Layout overlong = before;
  overlong.Byte(0x82).Byte(0);
  overlong.bytes += after;
  Layout huge = before;
  huge.Whole(std::int64_t{1} << 40);
  huge.bytes += after;
  // A payload whose last character has bits to spare, with one of them set: the same bytes,
  // another text.
  FormValues spare = house;
  while (Version2(spare).bytes.size() % 3 == 0) spare.BuildingLength += "0";
  std::string spareBody = Base64Url(Version2(spare).bytes);
  const std::string kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  spareBody.back() = kAlphabet[kAlphabet.find(spareBody.back()) | 1];
  // A payload of whole groups of three bytes, and a character more, which holds no byte.
  FormValues whole = house;
  while (Version2(whole).bytes.size() % 3 != 0) whole.BuildingLength += "0";
  // The settings' part: a reserve of 7 % and 40 kg bags, as written, and otherwise.
  const Layout reserve = Layout().Number(Key("blockReserve", false)).Text("7");
  const Layout bag = Layout().Number(Key("bagWeight", true)).Whole(2);
  const Layout trip = Layout().Number(Key("tripPrice", false)).Text("9 000");
  FormValues beyond = house;
  beyond.Order.SetText(BlockReserve, "31");
  const std::string kReserve = "поле «Что купить → Блоки → Запас на подрезку и бой»";
  const std::string kBag = "поле «Что купить → Клей или раствор → Мешок»";
  return {
      {"AsWritten", Link(Version2(house)), "read"},
      {"NoPayload", Framed("calc2", ""), kDamaged},
      {"Padding", Framed("calc2", body + "=="), kDamaged},
      {"PlusAndSlash", Framed("calc2", "+/" + body.substr(2)), kDamaged},
      {"APercentEscape", Framed("calc2", "%41" + body.substr(1)), kDamaged},
      {"WholeGroupsAsWritten", Link(Version2(whole)), "read"},
      {"OneCharacterTooMany", Framed("calc2", Base64Url(Version2(whole).bytes) + "A"), kDamaged},
      {"SpareBitsAsWritten", Link(Version2(spare)), "read"},
      {"SpareBitsSet", Framed("calc2", spareBody), kDamaged},
      {"ACheckInCapitals",
       [&] {
         std::string link = Link(Version2(house));
         for (std::size_t i = link.size() - 8; i < link.size(); ++i) {
           link[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(link[i])));
         }
         return link;
       }(),
       kDamaged},
      {"NoCheck", "calc2." + body, kDamaged},
      {"ABytePastTheEnd", Link(withAByteMore), kDamaged},
      {"ATextCutShort", Link(cut, "calc1"), kDamaged},
      {"ATickOfNoField", Link(tick), kDamaged},
      {"ANumberLongerThanItNeeds", Link(overlong), kDamaged},
      {"NoUtf8", Link(Version2(latin1)), kDamaged},
      {"PricesCutShort",
       [&] {
         Layout l = Version1(house);
         l.bytes[0] = static_cast<char>(l.bytes[0] | 16);
         for (int k = 0; k < 10; ++k) l.Text("5");
         return Link(l, "calc1");
       }(),
       kDamaged},
      // The catalogue's prices are kept as no prices: written out, they would be a second link.
      {"TheCataloguesPricesWrittenOut", Link(Version2(catalogue, true)), kDamaged},
      {"TheCataloguesPricesWrittenOutInVersion1", Link(Version1(catalogue, true), "calc1"),
       kDamaged},
      {"AControlCharacter", Link(Version2(control)),
       "поле «Периметр ограждающих конструкций → Длина строения» содержит управляющий символ "
       "U+0001"},
      {"TooManyWindows", Link(Version2(windows)),
       "поле «Оконные проемы → Количество окон» должно быть целым числом от 0 до 9999"},
      {"NegativeDoors", Link(Version2(negative)),
       "поле «Дверные проемы → Количество дверей» должно быть целым числом от 0 до 9999"},
      {"NoSuchBlock", Link(Version2(block)),
       "поле «Блок → Размеры» должно быть целым числом от 0 до 11"},
      {"AHugeBlockItem", Link(huge), "поле «Блок → Размеры» должно быть целым числом от 0 до 11"},
      {"ATotalTickedWithoutGables", Link(Version2(noGables)),
       "флажок «Фронтоны → Ввести общую площадь» отмечен при количестве 0"},
      // The writer makes such links too: what the file would refuse, the link refuses.
      {"TooManyWindowsWritten", WriteEstimateLink(windows),
       "поле «Оконные проемы → Количество окон» должно быть целым числом от 0 до 9999"},

      // The order sheet's settings.
      {"SettingsAsWritten", Link(WithSettings(house, 3, Layout(reserve).Then(bag).Then(trip))),
       "read"},
      {"NoSettingsPart", Link(Version1(house)), kDamaged},
      {"MoreSettingsCountedThanWritten", Link(WithSettings(house, 3, Layout(reserve).Then(bag))),
       kDamaged},
      {"FewerSettingsCountedThanWritten", Link(WithSettings(house, 1, Layout(reserve).Then(bag))),
       kDamaged},
      {"MoreSettingsCountedThanThereAre", Link(WithSettings(house, 29, Layout(reserve))), kDamaged},
      {"APlaceBeyondTheLast", Link(WithSettings(house, 1, Layout().Number(56).Text("1"))),
       kDamaged},
      {"AnItemPlaceBeyondTheLast", Link(WithSettings(house, 1, Layout().Number(57).Whole(1))),
       kDamaged},
      {"AHugePlace",
       Link(WithSettings(house, 1, Layout().Number(std::uint64_t{1} << 40).Text("1"))), kDamaged},
      {"PlacesNotAscending", Link(WithSettings(house, 2, Layout(bag).Then(reserve))), kDamaged},
      {"APlaceTwice", Link(WithSettings(house, 2, Layout(reserve).Then(reserve))), kDamaged},
      {"APlaceTwiceAsBothKinds",
       Link(WithSettings(house, 2, Layout(reserve).Number(Key("blockReserve", true)).Whole(7))),
       kDamaged},
      {"AKeyLongerThanItNeeds", Link(WithSettings(house, 1, Layout().Byte(0x80).Byte(0).Text("7"))),
       kDamaged},
      {"AnItemLongerThanItNeeds",
       Link(WithSettings(house, 1, Layout().Number(Key("bagWeight", true)).Byte(0x84).Byte(0))),
       kDamaged},
      {"ADefaultTextWrittenOut",
       Link(WithSettings(house, 1, Layout().Number(Key("blockReserve", false)).Text("5"))),
       kDamaged},
      {"AnEmptyDefaultWrittenOut",
       Link(WithSettings(house, 1, Layout().Number(Key("tripPrice", false)).Text(""))), kDamaged},
      {"ADefaultItemWrittenOut",
       Link(WithSettings(house, 1, Layout().Number(Key("bagWeight", true)).Whole(1))), kDamaged},
      {"ASettingCutShort",
       Link(WithSettings(house, 1, Layout().Number(Key("tripPrice", false)).Number(5).Text("9"))),
       kDamaged},
      {"ABytePastTheSettings", Link(WithSettings(house, 1, Layout(bag).Byte(0))), kDamaged},
      {"NoUtf8InASetting",
       Link(WithSettings(house, 1, Layout().Number(Key("bagPrice", false)).Text("4\xE9"))),
       kDamaged},
      // Of the other kind, a value goes to the file's reader, which names the setting.
      {"ATextForAnItem",
       Link(WithSettings(house, 1, Layout().Number(Key("bagWeight", false)).Text("40"))),
       kBag + " должно быть целым числом от 0 до 3"},
      {"AnItemForAText",
       Link(WithSettings(house, 1, Layout().Number(Key("blockReserve", true)).Whole(5))),
       kReserve + " должно быть строкой не длиннее 32767 символов"},
      {"AnItemOfNoListItem",
       Link(WithSettings(house, 1, Layout().Number(Key("bagWeight", true)).Whole(4))),
       kBag + " должно быть целым числом от 0 до 3"},
      {"ANegativeItem",
       Link(WithSettings(house, 1, Layout().Number(Key("bagWeight", true)).Whole(-1))),
       kBag + " должно быть целым числом от 0 до 3"},
      {"AReserveTheSheetRefuses",
       Link(WithSettings(house, 1, Layout().Number(Key("blockReserve", false)).Text("31"))),
       kReserve + " должно быть от 0 до 30\u00A0%"},
      {"AControlCharacterInASetting",
       Link(WithSettings(house, 1, Layout().Number(Key("tripPrice", false)).Text("9\x01"))),
       "поле «Что купить → Доставка → Цена рейса» содержит управляющий символ U+0001"},
      {"AReserveTheSheetRefusesWritten", WriteEstimateLink(beyond),
       kReserve + " должно быть от 0 до 30\u00A0%"},
  };
}

INSTANTIATE_TEST_SUITE_P(Cases, Payload, ::testing::ValuesIn(PayloadCases()),
                         [](const auto& row) { return std::string(row.param.name); });

// A link is no longer than a message takes: longer ones are refused unread, and an estimate
// whose texts would make one is refused a link.
TEST(Length, IsBounded) {
  EXPECT_EQ(Reason(std::string(4001, 'c')), "ссылка длиннее 4000 символов");
  EXPECT_EQ(Reason("calc2." + std::string(3994, 'A')), kDamaged);
  FormValues wordy = House();
  wordy.BlockPrice = std::string(2000, '7');
  const std::string link = WriteEstimateLink(wordy);
  EXPECT_GT(link.size(), 2000U);
  EXPECT_EQ(ReadEstimateLink(link), AsOpened(wordy));
  for (const auto& [field, setting] : {std::pair{std::string(3000, '7'), std::string("9 000")},
                                       std::pair{std::string(1000, '7'), std::string(2000, '9')}}) {
    wordy.BlockPrice = field;
    wordy.Order.SetText(TripPrice, setting);
    try {
      WriteEstimateLink(wordy);
      ADD_FAILURE() << "a link of more than 4000 characters was made";
    } catch (const EstimateFileError& e) {
      EXPECT_STREQ(e.what(),
                   "ссылка была бы длиннее 4000 символов: в полях слишком длинные тексты");
    }
  }
}

}  // namespace
}  // namespace blockcalc
