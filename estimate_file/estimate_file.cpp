#include "estimate_file/estimate_file.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/block_catalogue.h"
#include "catalogue/form_captions.h"
#include "catalogue/masonry_lists.h"
#include "catalogue/preset_sizes.h"
#include "text/utf8_text.h"
#include "order/order_settings.h"

namespace blockcalc {

namespace {

// The list items a file may choose, counting "Свои размеры" where a list has it.
constexpr int kBlockItems = static_cast<int>(BlockCatalogue.size()) + 1;
constexpr int kWindowItems = static_cast<int>(kWindowSizes.size()) + 1;
constexpr int kDoorItems = static_cast<int>(kDoorSizes.size()) + 1;
constexpr int kWallThicknessChoices = static_cast<int>(kWallThicknessItems.size());
constexpr int kMortarJointChoices = static_cast<int>(kMortarJointItems.size());
constexpr int kMeshIntervalChoices = static_cast<int>(kMeshIntervalItems.size());

// The longest unknown key a message shows, in UTF-16 code units.
constexpr std::size_t kShownKeyLength = 40;

using Json = nlohmann::json;

// Where a value sits in the file: the keys from the top down ("windows", "count"). The items
// of a list go by the list's key.
using KeyPath = std::vector<std::string>;

bool IsControl(unsigned char c) {
  return c < 0x20 || c == 0x7f;
}

// A text as the field shows it: a control character, which a field takes only when pasted,
// as the blank it is shown as. A file never holds one, so what is saved opens again. (In
// UTF-8 a control character is one byte, and no other character has such a byte.)
std::string Shown(std::string text) {
  for (char& c : text) {
    if (IsControl(static_cast<unsigned char>(c))) c = ' ';
  }
  return text;
}

[[noreturn]] void Refuse(const std::string& reason) {
  throw EstimateFileError(reason);
}

// A key the format does not have, as a message can show it: at most 40 letters, counted as
// the window counts them, and a control character as a question mark. A letter cut in half
// at the end shows as a question mark too.
std::string UnknownKey(std::string_view key) {
  std::string shown;
  std::size_t units = 0;
  std::size_t at = 0;
  while (at < key.size() && units < kShownKeyLength) {
    const std::size_t start = at;
    const char32_t c = utf8::Next(key, at);
    const std::size_t width = c >= 0x10000 ? 2 : 1;
    units += width;
    if (units > kShownKeyLength || c < 0x20 || c == 0x7f) {
      shown += '?';
    } else {
      shown.append(key.substr(start, at - start));
    }
  }
  if (utf8::Utf16Length(key) > kShownKeyLength) shown += "…";
  return shown;
}

std::string_view CaptionIn(const captions::CountGroup& group, std::string_view key) {
  if (key == "count") return group.Count;
  if (key == "size") return captions::kSizeList;
  if (key == "width") return group.Width;
  if (key == "height") return group.Height;
  if (key == "totalAreaTicked") return captions::kTotalAreaBox;
  if (key == "totalArea") return group.TotalArea;
  return {};
}

// The caption of a top-level key's group or field, or empty for a key the format lacks.
std::string_view TopCaption(std::string_view key) {
  if (key == "format") return "формат файла";
  if (key == "version") return "версия формата";
  if (key == "building") return captions::kBuildingGroup;
  if (key == "block") return captions::kBlockGroup;
  if (key == "gables") return captions::kGables.Group;
  if (key == "windows") return captions::kWindows.Group;
  if (key == "doors") return captions::kDoors.Group;
  if (key == "order") return kOrderSheetCaption;
  return {};
}

// The caption of a key of the form inside the group `group`, or empty.
std::string_view FormCaption(std::string_view group, std::string_view key) {
  if (group == "building") {
    if (key == "length") return captions::kBuildingLength;
    if (key == "width") return captions::kBuildingWidth;
    if (key == "cornerHeight") return captions::kCornerHeight;
    if (key == "totalAreaTicked") return captions::kTotalAreaBox;
    if (key == "totalArea") return captions::kTotalWallArea;
  } else if (group == "block") {
    if (key == "type") return captions::kSizeList;
    if (key == "length") return captions::kBlockLength;
    if (key == "width") return captions::kBlockWidth;
    if (key == "height") return captions::kBlockHeight;
    if (key == "weight") return captions::kBlockWeight;
    if (key == "price") return captions::kBlockPrice;
    if (key == "wallThickness") return captions::kWallThickness;
    if (key == "mortarJoint") return captions::kMortarJoint;
    if (key == "meshInterval") return captions::kMeshInterval;
  } else if (group == "gables") {
    return CaptionIn(captions::kGables, key);
  } else if (group == "windows") {
    return CaptionIn(captions::kWindows, key);
  } else if (group == "doors") {
    return CaptionIn(captions::kDoors, key);
  }
  return {};
}

// The caption of a key inside the group `group`, or empty.
std::string InnerCaption(std::string_view group, std::string_view key) {
  if (group == "order") {
    // An order setting is named with its section, as the sheet names it.
    const auto setting = OrderSettingForKey(key);
    if (!setting) return {};
    return std::string(OrderSectionCaption(InfoOf(*setting).Section)) + " → " +
           std::string(InfoOf(*setting).Caption);
  }
  return std::string(FormCaption(group, key));
}

// A field or group as the window names it: "Оконные проемы → Количество окон"; what the
// format lacks goes by its key in the file.
std::string Name(const KeyPath& path) {
  std::string name;
  const auto add = [&name](std::string_view part) {
    if (!name.empty()) name += " → ";
    name += part;
  };
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (i == 0 && path[0] == "blockPrices") {
      add(captions::kComparison);
      add(captions::kComparisonPrices);
      continue;
    }
    std::string caption;
    if (i == 0) caption = TopCaption(path[0]);
    if (i == 1) caption = InnerCaption(path[0], path[1]);
    add(caption.empty() ? UnknownKey(path[i]) : caption);
  }
  return name;
}

// A reason that names a field: the words before the name and after it.
struct NamedReason {
  std::string Before;
  std::string After;

  std::string For(const KeyPath& path) const { return Before + Name(path) + After; }
};

// The first thing wrong with the file's texts and keys that the reader's checks of values
// would not see: a key twice in an object (a JSON object keeps only one of them), a control
// character in a text.
struct Flaw {
  KeyPath Path;
  NamedReason Reason;
};

std::string ControlCharacterCode(unsigned char c) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  return std::string("00") + kDigits[c >> 4] + kDigits[c & 0xF];
}

// Reads the file's JSON into a tree, keeping what the tree cannot show: keys that come twice
// and texts with control characters are noted with where they are, and a text the parser
// refuses is placed by its key.
class TreeBuilder final : public nlohmann::json_sax<Json> {
 public:
  // Deeper than any estimate goes, and shallow enough for the tree to be taken apart again.
  static constexpr std::size_t kMaxDepth = 1024;

  bool null() override { return Put(nullptr); }
  bool boolean(bool value) override { return Put(value); }
  bool number_integer(number_integer_t value) override { return Put(value); }
  bool number_unsigned(number_unsigned_t value) override { return Put(value); }
  bool number_float(number_float_t value, const string_t&) override { return Put(value); }
  bool binary(binary_t&) override { return false; }  // no JSON text has one

  bool string(string_t& text) override {
    for (const char c : text) {
      const auto byte = static_cast<unsigned char>(c);
      if (IsControl(byte)) {
        Note(Path(), {"поле «", "» содержит управляющий символ U+" + ControlCharacterCode(byte)});
        break;
      }
    }
    return Put(std::move(text));
  }

  bool start_object(std::size_t) override { return Open(Json::object()); }
  bool start_array(std::size_t) override { return Open(Json::array()); }
  bool end_object() override { return Close(); }
  bool end_array() override { return Close(); }

  bool key(string_t& key) override {
    Level& level = open_.back();
    if (level.Value->contains(key)) {
      KeyPath path = Path();
      path.push_back(key);
      const bool group =
          path.size() == 1 && !TopCaption(key).empty() && key != "format" && key != "version";
      Note(std::move(path), group ? NamedReason{"группа «", "» записана дважды"}
                                  : NamedReason{"поле «", "» записано дважды"});
    }
    level.Key = std::move(key);
    level.HasKey = true;
    return true;
  }

  bool parse_error(std::size_t position, const std::string&,
                   const nlohmann::detail::exception& error) override {
    position_ = position;
    // The parser's own words, without the bytes it last read, which are the file's and may
    // say anything.
    std::string_view what = error.what();
    what = what.substr(0, what.find("; last read: "));
    // A text the parser refuses is named by its field, where it is a field's value.
    static constexpr std::string_view kControl = "invalid string: control character U+";
    if (const std::size_t control = what.find(kControl); control != what.npos) {
      textFlaw_ = NamedReason{"поле «", "» содержит управляющий символ U+" +
                                            std::string(what.substr(control + kControl.size(), 4))};
    } else if (what.find("invalid string: surrogate") != what.npos) {
      textFlaw_ = NamedReason{"поле «", "» содержит непарный суррогат UTF-16"};
    }
    if (!open_.empty() && (open_.back().HasKey || open_.back().Value->is_array())) {
      textPath_ = Path();
    }
    return false;
  }

  Json& Root() { return root_; }
  const std::optional<Flaw>& FirstFlaw() const { return flaw_; }
  bool TooDeep() const { return tooDeep_; }
  std::size_t ErrorPosition() const { return position_; }
  // The reason for a text the parser refused inside a field's value, if it was one.
  std::optional<std::string> TextError() const {
    if (!textFlaw_ || textPath_.empty()) return std::nullopt;
    return textFlaw_->For(textPath_);
  }

 private:
  struct Level {
    Json* Value;
    std::string Key;  // the key whose value comes next, in an object
    bool HasKey = false;
  };

  // The keys of the values now open, down to the one whose value is being read.
  KeyPath Path() const {
    KeyPath path;
    for (const Level& level : open_) {
      if (level.HasKey) path.push_back(level.Key);
    }
    return path;
  }

  void Note(KeyPath path, NamedReason reason) {
    if (!flaw_) flaw_ = Flaw{std::move(path), std::move(reason)};
  }

  // Puts a value where the parser is, and returns where it went.
  Json* Place(Json value) {
    if (open_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    Level& level = open_.back();
    if (level.Value->is_array()) {
      level.Value->push_back(std::move(value));
      return &level.Value->back();
    }
    Json& placed = (*level.Value)[level.Key];
    placed = std::move(value);
    return &placed;
  }

  // A value that is now complete: the key it was read for is done with.
  void Done() {
    if (!open_.empty()) open_.back().HasKey = false;
  }

  bool Put(Json value) {
    Place(std::move(value));
    Done();
    return true;
  }

  bool Open(Json container) {
    if (open_.size() >= kMaxDepth) {
      tooDeep_ = true;
      return false;
    }
    open_.push_back(Level{Place(std::move(container)), {}, false});
    return true;
  }

  bool Close() {
    open_.pop_back();
    Done();
    return true;
  }

  Json root_;
  std::vector<Level> open_;
  std::optional<Flaw> flaw_;
  bool tooDeep_ = false;
  std::size_t position_ = 0;
  std::optional<NamedReason> textFlaw_;
  KeyPath textPath_;
};

// One object of the file, read field by field: every field must be there, of its type, and
// the object must hold nothing else.
class ObjectReader {
 public:
  ObjectReader(const Json& object, KeyPath path) : object_(object), path_(std::move(path)) {}

  // Called once every field is read: anything else in the object is refused.
  void RefuseTheRest() const {
    for (auto it = object_.begin(); it != object_.end(); ++it) {
      if (std::find(read_.begin(), read_.end(), it.key()) != read_.end()) continue;
      if (path_.empty()) Refuse("лишнее поле «" + UnknownKey(it.key()) + "»");
      Refuse("лишнее поле «" + UnknownKey(it.key()) + "» в группе «" + blockcalc::Name(path_) +
             "»");
    }
  }

  std::string Text(const char* key) {
    const Json& value = Take(key);
    if (!value.is_string() ||
        utf8::Utf16Length(value.get_ref<const std::string&>()) > kMaxFieldText) {
      Refuse("поле «" + Name(key) + "» должно быть строкой не длиннее " +
             std::to_string(kMaxFieldText) + " символов");
    }
    return value.get<std::string>();
  }

  // An array of exactly `count` texts.
  std::vector<std::string> Texts(const char* key, int count) {
    const Json& value = Take(key);
    bool ok = value.is_array() && value.size() == static_cast<std::size_t>(count);
    std::vector<std::string> texts;
    if (ok) {
      for (const Json& item : value) {
        ok = ok && item.is_string() &&
             utf8::Utf16Length(item.get_ref<const std::string&>()) <= kMaxFieldText;
        if (item.is_string()) texts.push_back(item.get<std::string>());
      }
    }
    if (!ok) {
      Refuse("поле «" + Name(key) + "» должно быть списком из " + std::to_string(count) +
             " строк не длиннее " + std::to_string(kMaxFieldText) + " символов");
    }
    return texts;
  }

  bool Flag(const char* key) {
    const Json& value = Take(key);
    if (!value.is_boolean()) Refuse("поле «" + Name(key) + "» должно быть true или false");
    return value.get<bool>();
  }

  int Whole(const char* key, int first, int last) {
    const Json& value = Take(key);
    const double number = value.is_number() ? value.get<double>() : 0.5;
    if (number != std::floor(number) || number < first || number > last) {
      Refuse("поле «" + Name(key) + "» должно быть целым числом от " + std::to_string(first) +
             " до " + std::to_string(last));
    }
    return static_cast<int>(number);
  }

  // A list's item, by its place in the list from 0.
  int Item(const char* key, int items) { return Whole(key, 0, items - 1); }

  ObjectReader Group(const char* key) {
    const Json& value = Take(key, true);
    if (!value.is_object()) Refuse("группа «" + Name(key) + "» должна быть объектом JSON");
    return ObjectReader(value, PathTo(key));
  }

  std::string Name(const char* key) const { return blockcalc::Name(PathTo(key)); }

 private:
  KeyPath PathTo(const char* key) const {
    KeyPath path = path_;
    path.emplace_back(key);
    return path;
  }

  const Json& Take(const char* key, bool group = false) {
    read_.emplace_back(key);
    const auto found = object_.find(key);
    if (found == object_.end()) Refuse((group ? "нет группы «" : "нет поля «") + Name(key) + "»");
    return *found;
  }

  const Json& object_;
  const KeyPath path_;
  std::vector<std::string> read_;
};

CountGroupValues ReadGroup(ObjectReader& parent, const char* key, int sizeItems) {
  ObjectReader group = parent.Group(key);
  CountGroupValues g;
  g.Count = group.Whole("count", kMinCount, kMaxCount);
  if (sizeItems > 0) g.SizeItem = group.Item("size", sizeItems);
  g.Width = group.Text("width");
  g.Height = group.Text("height");
  g.UseTotalArea = group.Flag("totalAreaTicked");
  g.TotalArea = group.Text("totalArea");
  group.RefuseTheRest();
  // A group without pieces is collapsed, its box cleared and out of reach: a window in that
  // state could never be put right.
  if (g.Count == 0 && g.UseTotalArea) {
    Refuse("флажок «" + group.Name("totalAreaTicked") + "» отмечен при количестве 0");
  }
  return g;
}

// The order sheet's settings: each one the sheet accepts, so that a file's settings are the
// sheet's to use as they stand.
OrderSettings ReadOrder(ObjectReader& parent) {
  ObjectReader group = parent.Group("order");
  OrderSettings settings = OrderSettings::Defaults();
  for (const OrderSettingInfo& info : kOrderSettings) {
    const std::string key(info.Key);
    if (info.Kind == OrderSettingKind::List) {
      settings.SetItem(info.Setting, group.Item(key.c_str(), static_cast<int>(info.Items.size())));
    } else {
      settings.SetText(info.Setting, group.Text(key.c_str()));
    }
  }
  for (const OrderSettingInfo& info : kOrderSettings) {
    const std::string problem = OrderSettingProblem(settings, info.Setting);
    if (!problem.empty()) {
      Refuse("поле «" + group.Name(std::string(info.Key).c_str()) + "» " + problem);
    }
  }
  group.RefuseTheRest();
  return settings;
}

// Line and column, from 1, of the `position`th byte of `text`, counting letters, not bytes.
std::string Place(std::string_view text, std::size_t position) {
  const std::size_t end = std::min(position > 0 ? position - 1 : 0, text.size());
  int line = 1;
  int column = 1;
  for (std::size_t i = 0; i < end; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\n') {
      ++line;
      column = 1;
    } else if ((c & 0xC0) != 0x80) {
      ++column;
    }
  }
  return "строка " + std::to_string(line) + ", позиция " + std::to_string(column);
}

bool IsBlankOnly(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    if (!utf8::IsBlank(utf8::Next(text, at))) return false;
  }
  return true;
}

Json Group(const CountGroupValues& g, bool hasSizeList) {
  Json group = Json::object();
  group["count"] = g.Count;
  group["width"] = Shown(g.Width);
  group["height"] = Shown(g.Height);
  group["totalAreaTicked"] = g.UseTotalArea;
  group["totalArea"] = Shown(g.TotalArea);
  if (hasSizeList) group["size"] = g.SizeItem;
  return group;
}

// "Окна: 3 шт, ширина 1.15 м, высота 1.90 м", "Окна: 2 шт, общая площадь 6 м2", "Окна: нет".
std::string DescribeGroup(std::string_view what, const CountGroupValues& g) {
  const std::string name(what);
  if (g.Count == 0) return name + ": нет";
  const std::string count = name + ": " + std::to_string(g.Count) + " шт, ";
  if (g.UseTotalArea) return count + "общая площадь " + g.TotalArea + " м2";
  return count + "ширина " + g.Width + " м, высота " + g.Height + " м";
}

template <typename Items>
std::string Item(const Items& items, int index) {
  return index >= 0 && index < static_cast<int>(items.size())
             ? std::string(items[static_cast<std::size_t>(index)])
             : std::string();
}

// The text with its first letter small, for the middle of a sentence: a capital Latin or
// Cyrillic letter.
std::string WithSmallFirstLetter(std::string text) {
  if (text.empty()) return text;
  std::size_t at = 0;
  const char32_t c = utf8::Next(text, at);
  if (c >= U'A' && c <= U'Z') {
    text[0] = static_cast<char>(text[0] - 'A' + 'a');
  } else if (c >= U'А' && c <= U'Я') {
    // U+0410..U+042F become U+0430..U+044F: within one lead byte or across to the next.
    const char32_t small = c + 0x20;
    text.replace(0, at,
                 std::string{static_cast<char>(0xC0 | (small >> 6)),
                             static_cast<char>(0x80 | (small & 0x3F))});
  } else if (c == U'Ё') {
    text.replace(0, at, "ё");
  }
  return text;
}

}  // namespace

std::string KeptText(std::string text) {
  return Shown(std::move(text));
}

std::vector<std::string> DescribeInputs(const FormValues& f) {
  std::vector<std::string> lines;
  lines.push_back(f.UseTotalWallArea
                      ? "Строение: общая площадь стен " + f.TotalWallArea + " м2"
                      : "Строение: длина " + f.BuildingLength + " м, ширина " + f.BuildingWidth +
                            " м, высота по углам " + f.CornerHeight + " м");
  lines.push_back(DescribeGroup("Фронтоны", f.Gables));
  lines.push_back(DescribeGroup("Окна", f.Windows));
  lines.push_back(DescribeGroup("Двери", f.Doors));
  const auto block = BlockForSelectorItem(f.BlockItem);
  lines.push_back("Блок: " + (block ? std::string(block->Name) : std::string("свои размеры")));
  lines.push_back("Размер блока: " + f.BlockLength + "х" + f.BlockWidth + "х" + f.BlockHeight +
                  " мм, вес " + f.BlockWeight + " кг, цена " + f.BlockPrice + " р");
  lines.push_back("Кладка: стены в " + Item(kWallThicknessItems, f.WallThicknessItem) +
                  " бл., раствор " + Item(kMortarJointItems, f.MortarJointItem) + " мм, сетка " +
                  WithSmallFirstLetter(Item(kMeshIntervalItems, f.MeshIntervalItem)));
  return lines;
}

std::string WriteEstimateFile(const FormValues& f) {
  Json building = Json::object();
  building["length"] = Shown(f.BuildingLength);
  building["width"] = Shown(f.BuildingWidth);
  building["cornerHeight"] = Shown(f.CornerHeight);
  building["totalAreaTicked"] = f.UseTotalWallArea;
  building["totalArea"] = Shown(f.TotalWallArea);
  Json block = Json::object();
  block["type"] = f.BlockItem;
  block["length"] = Shown(f.BlockLength);
  block["width"] = Shown(f.BlockWidth);
  block["height"] = Shown(f.BlockHeight);
  block["weight"] = Shown(f.BlockWeight);
  block["price"] = Shown(f.BlockPrice);
  block["wallThickness"] = f.WallThicknessItem;
  block["mortarJoint"] = f.MortarJointItem;
  block["meshInterval"] = f.MeshIntervalItem;
  Json file = Json::object();
  file["format"] = kEstimateFormatName;
  file["version"] = kEstimateFormatVersion;
  file["building"] = std::move(building);
  file["block"] = std::move(block);
  file["gables"] = Group(f.Gables, false);
  file["windows"] = Group(f.Windows, true);
  file["doors"] = Group(f.Doors, true);
  Json order = Json::object();
  for (const OrderSettingInfo& info : kOrderSettings) {
    const std::string key(info.Key);
    if (info.Kind == OrderSettingKind::List) {
      order[key] = f.Order.Item(info.Setting);
    } else {
      order[key] = Shown(f.Order.Text(info.Setting));
    }
  }
  file["order"] = std::move(order);
  if (!f.BlockPrices.empty()) {
    Json prices = Json::array();
    for (const std::string& price : f.BlockPrices) prices.push_back(Shown(price));
    file["blockPrices"] = std::move(prices);
  }
  // A text that is no UTF-8 (none the window gives) is written with U+FFFD where it breaks.
  return file.dump(4, ' ', false, Json::error_handler_t::replace) + '\n';
}

FormValues ReadEstimateFile(std::string_view text) {
  if (text.size() > kMaxEstimateFileBytes) Refuse("файл больше 1 МиБ");
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // a byte-order mark
  if (!utf8::IsValid(text)) Refuse("файл не в кодировке UTF-8");
  if (IsBlankOnly(text)) Refuse("файл пуст");

  TreeBuilder tree;
  if (!Json::sax_parse(text.begin(), text.end(), &tree)) {
    if (tree.TooDeep()) {
      Refuse("файл не в формате JSON (вложенность глубже " +
             std::to_string(TreeBuilder::kMaxDepth) + " уровней)");
    }
    if (const auto reason = tree.TextError()) Refuse(*reason);
    Refuse("файл не в формате JSON (ошибка: " + Place(text, tree.ErrorPosition()) + ")");
  }
  const Json& root = tree.Root();
  const auto format = root.is_object() ? root.find("format") : root.end();
  if (!root.is_object() || format == root.end() || *format != kEstimateFormatName) {
    Refuse("это не файл расчёта");
  }
  const auto version = root.find("version");
  if (version == root.end()) Refuse("не указана версия формата файла");
  const double number = version->is_number() ? version->get<double>() : 0;
  // A newer version may hold what this one does not know. Its number would tell the user
  // nothing.
  if (number > kEstimateFormatVersion && number == std::floor(number)) {
    Refuse("файл сохранён более новой версией программы");
  }
  if (const auto& flaw = tree.FirstFlaw()) Refuse(flaw->Reason.For(flaw->Path));
  if (number != 1 && number != kEstimateFormatVersion) Refuse("неверная версия формата файла");

  FormValues f;
  ObjectReader file(root, {});
  file.Text("format");
  file.Whole("version", 1, kEstimateFormatVersion);
  {
    ObjectReader building = file.Group("building");
    f.BuildingLength = building.Text("length");
    f.BuildingWidth = building.Text("width");
    f.CornerHeight = building.Text("cornerHeight");
    f.UseTotalWallArea = building.Flag("totalAreaTicked");
    f.TotalWallArea = building.Text("totalArea");
    building.RefuseTheRest();
  }
  {
    ObjectReader block = file.Group("block");
    f.BlockItem = block.Item("type", kBlockItems);
    f.BlockLength = block.Text("length");
    f.BlockWidth = block.Text("width");
    f.BlockHeight = block.Text("height");
    f.BlockWeight = block.Text("weight");
    f.BlockPrice = block.Text("price");
    f.WallThicknessItem = block.Item("wallThickness", kWallThicknessChoices);
    f.MortarJointItem = block.Item("mortarJoint", kMortarJointChoices);
    f.MeshIntervalItem = block.Item("meshInterval", kMeshIntervalChoices);
    block.RefuseTheRest();
  }
  f.Gables = ReadGroup(file, "gables", 0);
  f.Windows = ReadGroup(file, "windows", kWindowItems);
  f.Doors = ReadGroup(file, "doors", kDoorItems);
  // Optional: files written before the comparison kept prices have none.
  if (root.contains("blockPrices")) f.BlockPrices = file.Texts("blockPrices", kBlockItems - 1);
  // A file of version 1 was written before the order sheet: its defaults.
  if (number == kEstimateFormatVersion) f.Order = ReadOrder(file);
  file.RefuseTheRest();
  return f;
}

}  // namespace blockcalc
