#include "estimate_file/estimate_link.h"

#include <array>
#include <cstdint>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <vector>

#include "catalogue/block_catalogue.h"
#include "text/utf8_text.h"
#include "order/order_settings.h"

namespace blockcalc {

namespace {

using Json = nlohmann::json;

constexpr std::string_view kMark = "calc";
constexpr std::string_view kDamaged = "ссылка повреждена или обрезана";

enum class Kind { Text, Whole, Tick };

struct Row {
  const char* Group;
  const char* Key;
  Kind Of;
};

// The form's fields, in the order the file's reader reads them: parts 1 and 2 of the payload.
static_assert(kEstimateFormatVersion == 2,
              "a link of version 2 holds an estimate file of version 2: another version of the "
              "file needs a version of the link that holds it, and the older links read as they "
              "are");
constexpr Row kFields[] = {
    {"building", "length", Kind::Text},       {"building", "width", Kind::Text},
    {"building", "cornerHeight", Kind::Text}, {"building", "totalAreaTicked", Kind::Tick},
    {"building", "totalArea", Kind::Text},    {"block", "type", Kind::Whole},
    {"block", "length", Kind::Text},          {"block", "width", Kind::Text},
    {"block", "height", Kind::Text},          {"block", "weight", Kind::Text},
    {"block", "price", Kind::Text},           {"block", "wallThickness", Kind::Whole},
    {"block", "mortarJoint", Kind::Whole},    {"block", "meshInterval", Kind::Whole},
    {"gables", "count", Kind::Whole},         {"gables", "width", Kind::Text},
    {"gables", "height", Kind::Text},         {"gables", "totalAreaTicked", Kind::Tick},
    {"gables", "totalArea", Kind::Text},      {"windows", "count", Kind::Whole},
    {"windows", "size", Kind::Whole},         {"windows", "width", Kind::Text},
    {"windows", "height", Kind::Text},        {"windows", "totalAreaTicked", Kind::Tick},
    {"windows", "totalArea", Kind::Text},     {"doors", "count", Kind::Whole},
    {"doors", "size", Kind::Whole},           {"doors", "width", Kind::Text},
    {"doors", "height", Kind::Text},          {"doors", "totalAreaTicked", Kind::Tick},
    {"doors", "totalArea", Kind::Text},
};
constexpr int kTicks = 4;
// The bit after the ticks': the comparison's prices follow the fields.
constexpr unsigned kPricesBit = 1U << kTicks;

// The order sheet's settings as links of version 2 hold them: a setting's place here is its
// number in every such link, and a setting left out of one is at the default written here. A
// link once sent must open as it did, so no row ever changes: a setting the sheet adds, or a
// default it changes, is for a new version of the link (the sheet's own defaults may differ
// from these meanwhile: a link then writes such a setting out).
struct LinkSetting {
  std::string_view Key;   // as the estimate file names it
  bool Item;              // an item picked from a list, not a text
  std::string_view Text;  // the default of a text
  int DefaultItem;        // the default of an item
};
constexpr LinkSetting kVersion2Settings[] = {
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
static_assert(std::size(kVersion2Settings) == kOrderSettingCount,
              "every setting of the sheet goes with a link: one the sheet adds needs a new "
              "version of the link that holds it");

[[noreturn]] void Refuse(std::string_view reason) {
  throw EstimateFileError(std::string(reason));
}

// CRC-32 as zip and PNG have it (reflected polynomial 0xEDB88320): it finds every change of
// up to 32 bits in a row, so every character of a link changed or one left out.
std::uint32_t Crc32(std::string_view text) {
  static const auto table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320U ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t crc = 0xFFFFFFFFU;
  for (const char ch : text)
    crc = table[(crc ^ static_cast<unsigned char>(ch)) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFU;
}

std::string Hex(std::uint32_t value) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex(8, '0');
  for (int i = 7; i >= 0; --i, value >>= 4) hex[static_cast<std::size_t>(i)] = kDigits[value & 0xF];
  return hex;
}

constexpr char kBase64Url[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

std::string Base64Url(std::string_view bytes) {
  std::string text;
  std::uint32_t bits = 0;
  int count = 0;
  for (const char ch : bytes) {
    bits = (bits << 8) | static_cast<unsigned char>(ch);
    count += 8;
    while (count >= 6) {
      count -= 6;
      text += kBase64Url[(bits >> count) & 0x3F];
    }
  }
  if (count > 0) text += kBase64Url[(bits << (6 - count)) & 0x3F];
  return text;
}

// Strict: only the alphabet's characters, no padding, and the bits left over at the end 0, so
// that every payload has one text only.
std::optional<std::string> FromBase64Url(std::string_view text) {
  if (text.size() % 4 == 1) return std::nullopt;
  std::string bytes;
  std::uint32_t bits = 0;
  int count = 0;
  for (const char ch : text) {
    int value = -1;
    if (ch >= 'A' && ch <= 'Z') value = ch - 'A';
    if (ch >= 'a' && ch <= 'z') value = ch - 'a' + 26;
    if (ch >= '0' && ch <= '9') value = ch - '0' + 52;
    if (ch == '-') value = 62;
    if (ch == '_') value = 63;
    if (value < 0) return std::nullopt;
    bits = ((bits << 6) | static_cast<std::uint32_t>(value)) & 0xFFFFFF;
    count += 6;
    if (count >= 8) {
      count -= 8;
      bytes += static_cast<char>((bits >> count) & 0xFF);
    }
  }
  if ((bits & ((1U << count) - 1)) != 0) return std::nullopt;
  return bytes;
}

// LEB128: seven bits a byte, the lowest first, the high bit set on every byte but the last.
void AppendNumber(std::string& bytes, std::uint64_t value) {
  do {
    const auto low = static_cast<unsigned char>(value & 0x7F);
    value >>= 7;
    bytes += static_cast<char>(value != 0 ? low | 0x80 : low);
  } while (value != 0);
}

// A whole number of either sign, zigzagged: 0, -1, 1, -2… as 0, 1, 2, 3…
void AppendWhole(std::string& bytes, std::int64_t value) {
  const auto bits = static_cast<std::uint64_t>(value);
  AppendNumber(bytes, (bits << 1) ^ (value < 0 ? ~std::uint64_t{0} : 0));
}

void AppendText(std::string& bytes, const std::string& text) {
  AppendNumber(bytes, text.size());
  bytes += text;
}

// The payload read front to back; anything it does not hold as it should is damage.
class Payload {
 public:
  explicit Payload(std::string_view bytes) : bytes_(bytes) {}

  unsigned char Byte() {
    if (at_ >= bytes_.size()) Refuse(kDamaged);
    return static_cast<unsigned char>(bytes_[at_++]);
  }

  // The shortest form only: a last byte of 0 after others would be a second text of one
  // number.
  std::uint64_t Number() {
    std::uint64_t value = 0;
    for (int shift = 0;; shift += 7) {
      const unsigned char byte = Byte();
      if (shift == 63 && (byte & 0x7E) != 0) Refuse(kDamaged);
      value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
      if ((byte & 0x80) == 0) {
        if (byte == 0 && shift > 0) Refuse(kDamaged);
        return value;
      }
      if (shift == 63) Refuse(kDamaged);
    }
  }

  std::int64_t Whole() {
    const std::uint64_t bits = Number();
    return static_cast<std::int64_t>((bits >> 1) ^ (~(bits & 1) + 1));
  }

  std::string Text() {
    const std::uint64_t size = Number();
    if (size > bytes_.size() - at_) Refuse(kDamaged);
    std::string text(bytes_.substr(at_, static_cast<std::size_t>(size)));
    at_ += static_cast<std::size_t>(size);
    if (!utf8::IsValid(text)) Refuse(kDamaged);
    return text;
  }

  bool AtEnd() const { return at_ == bytes_.size(); }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

bool IsLowerHex(std::string_view text) {
  for (const char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// The catalogue's own prices, which the form has where a link kept none.
bool AreTheCataloguesPrices(const std::vector<std::string>& prices) {
  if (prices.size() != BlockCatalogue.size()) return false;
  for (std::size_t i = 0; i < BlockCatalogue.size(); ++i) {
    if (prices[i] != BlockCatalogue[i].Price) return false;
  }
  return true;
}

// The sheet's setting of each row of kVersion2Settings, found once.
const std::array<OrderSetting, kOrderSettingCount>& LinkedSettings() {
  static const auto settings = [] {
    std::array<OrderSetting, kOrderSettingCount> found{};
    for (std::size_t i = 0; i < found.size(); ++i) {
      const LinkSetting& row = kVersion2Settings[i];
      const std::optional<OrderSetting> setting = OrderSettingForKey(row.Key);
      // Only an edit of the sheet's table or of the link's can part them.
      if (!setting || (InfoOf(*setting).Kind == OrderSettingKind::List) != row.Item) {
        throw std::logic_error("the link's setting " + std::string(row.Key) +
                               " is not the sheet's");
      }
      found[i] = *setting;
    }
    return found;
  }();
  return settings;
}

}  // namespace

std::string WriteEstimateLink(const FormValues& v) {
  // The fields of kFields in its order, each text as the file keeps it.
  const bool prices = !v.BlockPrices.empty() && !AreTheCataloguesPrices(v.BlockPrices);
  const unsigned ticks = (v.UseTotalWallArea ? 1U : 0U) | (v.Gables.UseTotalArea ? 2U : 0U) |
                         (v.Windows.UseTotalArea ? 4U : 0U) | (v.Doors.UseTotalArea ? 8U : 0U) |
                         (prices ? kPricesBit : 0U);
  std::string bytes(1, static_cast<char>(ticks));
  const auto text = [&bytes](const std::string& t) { AppendText(bytes, KeptText(t)); };
  const auto whole = [&bytes](int n) { AppendWhole(bytes, n); };
  const auto group = [&](const CountGroupValues& g, bool sizeList) {
    whole(g.Count);
    if (sizeList) whole(g.SizeItem);
    text(g.Width);
    text(g.Height);
    text(g.TotalArea);
  };
  text(v.BuildingLength);
  text(v.BuildingWidth);
  text(v.CornerHeight);
  text(v.TotalWallArea);
  whole(v.BlockItem);
  text(v.BlockLength);
  text(v.BlockWidth);
  text(v.BlockHeight);
  text(v.BlockWeight);
  text(v.BlockPrice);
  whole(v.WallThicknessItem);
  whole(v.MortarJointItem);
  whole(v.MeshIntervalItem);
  group(v.Gables, false);
  group(v.Windows, true);
  group(v.Doors, true);
  if (prices) {
    for (const std::string& price : v.BlockPrices) text(price);
  }
  // The settings that differ from the link's defaults, in the link's order.
  std::string settings;
  std::uint64_t changed = 0;
  for (std::size_t place = 0; place < std::size(kVersion2Settings); ++place) {
    const LinkSetting& row = kVersion2Settings[place];
    const OrderSetting setting = LinkedSettings()[place];
    if (row.Item) {
      const int item = v.Order.Item(setting);
      if (item == row.DefaultItem) continue;
      AppendNumber(settings, 2 * place + 1);
      AppendWhole(settings, item);
    } else {
      const std::string kept = KeptText(v.Order.Text(setting));
      if (kept == row.Text) continue;
      AppendNumber(settings, 2 * place);
      AppendText(settings, kept);
    }
    ++changed;
  }
  AppendNumber(bytes, changed);
  bytes += settings;
  std::string link =
      std::string(kMark) + std::to_string(kEstimateLinkVersion) + "." + Base64Url(bytes);
  link += "." + Hex(Crc32(link));
  if (link.size() > kMaxEstimateLinkLength) {
    Refuse("ссылка была бы длиннее " + std::to_string(kMaxEstimateLinkLength) +
           " символов: в полях слишком длинные тексты");
  }
  return link;
}

FormValues ReadEstimateLink(std::string_view link) {
  if (link.size() > kMaxEstimateLinkLength) {
    Refuse("ссылка длиннее " + std::to_string(kMaxEstimateLinkLength) + " символов");
  }
  if (!link.starts_with(kMark)) Refuse("это не ссылка на расчёт");
  // The check, whatever the version: a damaged link is not taken for a newer one.
  const std::size_t check = link.rfind('.');
  if (check == link.npos || link.size() - check - 1 != 8 || !IsLowerHex(link.substr(check + 1)) ||
      Hex(Crc32(link.substr(0, check))) != link.substr(check + 1)) {
    Refuse(kDamaged);
  }
  const std::string_view rest = link.substr(0, check).substr(kMark.size());
  const std::size_t dot = rest.find('.');
  const std::string_view digits = rest.substr(0, dot);
  const bool number = !digits.empty() && digits.size() <= 9 && digits.front() != '0' &&
                      digits.find_first_not_of("0123456789") == digits.npos;
  if (dot == rest.npos || !number) Refuse("неверная версия ссылки");
  long version = 0;
  for (const char digit : digits) version = version * 10 + (digit - '0');
  if (version > kEstimateLinkVersion) {
    Refuse("ссылка сделана более новой версией программы");
  }
  const std::optional<std::string> bytes = FromBase64Url(rest.substr(dot + 1));
  if (!bytes) Refuse(kDamaged);

  Payload payload(*bytes);
  const unsigned ticks = payload.Byte();
  if ((ticks & ~((kPricesBit << 1) - 1)) != 0) Refuse(kDamaged);
  Json file = Json::object();
  file["format"] = kEstimateFormatName;
  // A link of each version holds a file of the same version.
  file["version"] = version;
  int bit = 0;
  for (const Row& row : kFields) {
    Json& value = file[row.Group][row.Key];
    switch (row.Of) {
      case Kind::Text:
        value = payload.Text();
        break;
      case Kind::Whole:
        value = payload.Whole();
        break;
      case Kind::Tick:
        value = (ticks & (1U << bit++)) != 0;
        break;
    }
  }
  if (ticks & kPricesBit) {
    std::vector<std::string> prices;
    for (std::size_t i = 0; i < BlockCatalogue.size(); ++i) prices.push_back(payload.Text());
    // The catalogue's own are never written: a link without them gives them.
    if (AreTheCataloguesPrices(prices)) Refuse(kDamaged);
    file["blockPrices"] = prices;
  }
  if (version >= 2) {
    // The "order" object whole: the link's defaults, then the settings it holds over them.
    Json& order = file["order"] = Json::object();
    for (const LinkSetting& row : kVersion2Settings) {
      Json& value = order[std::string(row.Key)];
      if (row.Item) {
        value = row.DefaultItem;
      } else {
        value = row.Text;
      }
    }
    // A count beyond the settings there are is refused at the pair that can have no place.
    const std::uint64_t count = payload.Number();
    std::uint64_t least = 0;  // the first place the next setting may have
    for (std::uint64_t n = 0; n < count; ++n) {
      const std::uint64_t key = payload.Number();
      const std::uint64_t place = key >> 1;
      if (place < least || place >= std::size(kVersion2Settings)) Refuse(kDamaged);
      least = place + 1;
      const LinkSetting& row = kVersion2Settings[place];
      Json& value = order[std::string(row.Key)];
      // A value of the other kind goes to the file's reader as it is, which names the
      // setting in its refusal; one at its default is a second text of the same estimate.
      if (key & 1) {
        const std::int64_t item = payload.Whole();
        if (row.Item && item == row.DefaultItem) Refuse(kDamaged);
        value = item;
      } else {
        std::string text = payload.Text();
        if (!row.Item && text == row.Text) Refuse(kDamaged);
        value = std::move(text);
      }
    }
  }
  if (!payload.AtEnd()) Refuse(kDamaged);
  // The file's reader judges every value, with the reasons it gives a file.
  return ReadEstimateFile(file.dump());
}

}  // namespace blockcalc
