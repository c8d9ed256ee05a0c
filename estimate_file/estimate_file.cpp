#include "estimate_file/estimate_file.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>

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

namespace blockcalc {

EstimateFileError::EstimateFileError(const QString& reason)
    : std::runtime_error(reason.toStdString()), reason_(reason) {}

namespace {

// The list items a file may choose, counting "Свои размеры" where a list has it.
constexpr int kBlockItems = static_cast<int>(BlockCatalogue.size()) + 1;
constexpr int kWindowItems = static_cast<int>(kWindowSizes.size()) + 1;
constexpr int kDoorItems = static_cast<int>(kDoorSizes.size()) + 1;
constexpr int kWallThicknessChoices = static_cast<int>(kWallThicknessItems.size());
constexpr int kMortarJointChoices = static_cast<int>(kMortarJointItems.size());
constexpr int kMeshIntervalChoices = static_cast<int>(kMeshIntervalItems.size());

// A text as the field shows it: a control character, which a field takes only when pasted,
// as the blank it is shown as. A file never holds one, so what is saved opens again.
QString Shown(QString text) {
  for (QChar& c : text) {
    if (c.unicode() < 0x20 || c.unicode() == 0x7f) c = QLatin1Char(' ');
  }
  return text;
}

QJsonObject Group(const CountGroupFields& g, bool hasSizeList) {
  QJsonObject group{{"count", g.Count},
                    {"width", Shown(g.Width)},
                    {"height", Shown(g.Height)},
                    {"totalAreaTicked", g.UseTotalArea},
                    {"totalArea", Shown(g.TotalArea)}};
  if (hasSizeList) group.insert(QStringLiteral("size"), g.SizeItem);
  return group;
}

[[noreturn]] void Refuse(const QString& reason) {
  throw EstimateFileError(reason);
}

using Json = nlohmann::json;

// Where a value sits in the file: the keys from the top down ("windows", "count"). The items
// of a list go by the list's key.
using KeyPath = std::vector<std::string>;

QString Utf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A key the format does not have, as a message can show it: at most 40 letters, and a control
// character as a question mark.
QString UnknownKey(const std::string& key) {
  QString shown = QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()));
  for (QChar& c : shown) {
    if (c.unicode() < 0x20 || c.unicode() == 0x7f) c = QLatin1Char('?');
  }
  return shown.size() > 40 ? shown.left(40) + QStringLiteral("…") : shown;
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
  return {};
}

// The caption of a key inside the group `group`, or empty.
std::string_view InnerCaption(std::string_view group, std::string_view key) {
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

// A field or group as the window names it: "Оконные проемы → Количество окон"; what the
// format lacks goes by its key in the file.
QString Name(const KeyPath& path) {
  QStringList parts;
  for (std::size_t i = 0; i < path.size(); ++i) {
    std::string_view caption;
    if (i == 0 && path[0] == "blockPrices") {
      parts << Utf8(captions::kComparison) << Utf8(captions::kComparisonPrices);
      continue;
    }
    if (i == 0) caption = TopCaption(path[0]);
    if (i == 1) caption = InnerCaption(path[0], path[1]);
    parts << (caption.empty() ? UnknownKey(path[i]) : Utf8(caption));
  }
  return parts.join(QStringLiteral(" → "));
}

// The first thing wrong with the file's texts and keys that the reader's checks of values
// would not see: a key twice in an object (a JSON object keeps only one of them), a control
// character in a text.
struct Flaw {
  KeyPath Path;
  QString Reason;  // with %1 for the name
};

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
    for (const unsigned char c : text) {
      if (c < 0x20 || c == 0x7f) {
        Note(Path(), QStringLiteral("поле «%1» содержит управляющий символ U+") +
                         QString::number(c, 16).rightJustified(4, QLatin1Char('0')).toUpper());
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
      Note(std::move(path), group ? QStringLiteral("группа «%1» записана дважды")
                                  : QStringLiteral("поле «%1» записано дважды"));
    }
    level.Key = std::move(key);
    level.HasKey = true;
    return true;
  }

  bool parse_error(std::size_t position, const std::string&,
                   const nlohmann::detail::exception& error) override {
    position_ = position;
    const std::string_view what = error.what();
    // A text the parser refuses is named by its field, where it is a field's value.
    if (const std::size_t control = what.find("invalid string: control character U+");
        control != what.npos) {
      const std::string_view code = what.substr(control + 36, 4);
      textFlaw_ = QStringLiteral("поле «%1» содержит управляющий символ U+") +
                  QString::fromLatin1(code.data(), static_cast<qsizetype>(code.size()));
    } else if (what.find("invalid string: surrogate") != what.npos) {
      textFlaw_ = QStringLiteral("поле «%1» содержит непарный суррогат UTF-16");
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
  std::optional<QString> TextError() const {
    if (textFlaw_.isEmpty() || textPath_.empty()) return std::nullopt;
    return textFlaw_.arg(Name(textPath_));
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

  void Note(KeyPath path, const QString& reason) {
    if (!flaw_) flaw_ = Flaw{std::move(path), reason};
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
  QString textFlaw_;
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
      if (path_.empty()) Refuse(QStringLiteral("лишнее поле «%1»").arg(UnknownKey(it.key())));
      Refuse(QStringLiteral("лишнее поле «%1» в группе «%2»")
                 .arg(UnknownKey(it.key()), blockcalc::Name(path_)));
    }
  }

  QString Text(const char* key) {
    const Json& value = Take(key);
    QString text;
    if (value.is_string()) text = Utf8(value.get_ref<const std::string&>());
    if (!value.is_string() || text.size() > kMaxFieldText) {
      Refuse(QStringLiteral("поле «%1» должно быть строкой не длиннее %2 символов")
                 .arg(Name(key))
                 .arg(kMaxFieldText));
    }
    return text;
  }

  // An array of exactly `count` texts.
  QStringList Texts(const char* key, int count) {
    const Json& value = Take(key);
    bool ok = value.is_array() && value.size() == static_cast<std::size_t>(count);
    QStringList texts;
    if (ok) {
      for (const Json& item : value) {
        ok = ok && item.is_string();
        if (item.is_string()) texts.append(Utf8(item.get_ref<const std::string&>()));
        ok = ok && texts.last().size() <= kMaxFieldText;
      }
    }
    if (!ok) {
      Refuse(QStringLiteral("поле «%1» должно быть списком из %2 строк не длиннее %3 символов")
                 .arg(Name(key))
                 .arg(count)
                 .arg(kMaxFieldText));
    }
    return texts;
  }

  bool Flag(const char* key) {
    const Json& value = Take(key);
    if (!value.is_boolean())
      Refuse(QStringLiteral("поле «%1» должно быть true или false").arg(Name(key)));
    return value.get<bool>();
  }

  int Whole(const char* key, int first, int last) {
    const Json& value = Take(key);
    const double number = value.is_number() ? value.get<double>() : 0.5;
    if (number != std::floor(number) || number < first || number > last) {
      Refuse(QStringLiteral("поле «%1» должно быть целым числом от %2 до %3")
                 .arg(Name(key))
                 .arg(first)
                 .arg(last));
    }
    return static_cast<int>(number);
  }

  // A list's item, by its place in the list from 0.
  int Item(const char* key, int items) { return Whole(key, 0, items - 1); }

  ObjectReader Group(const char* key) {
    const Json& value = Take(key, true);
    if (!value.is_object())
      Refuse(QStringLiteral("группа «%1» должна быть объектом JSON").arg(Name(key)));
    return ObjectReader(value, PathTo(key));
  }

  QString Name(const char* key) const { return blockcalc::Name(PathTo(key)); }

 private:
  KeyPath PathTo(const char* key) const {
    KeyPath path = path_;
    path.emplace_back(key);
    return path;
  }

  const Json& Take(const char* key, bool group = false) {
    read_.emplace_back(key);
    const auto found = object_.find(key);
    if (found == object_.end()) {
      Refuse((group ? QStringLiteral("нет группы «%1»") : QStringLiteral("нет поля «%1»"))
                 .arg(Name(key)));
    }
    return *found;
  }

  const Json& object_;
  const KeyPath path_;
  std::vector<std::string> read_;
};

CountGroupFields ReadGroup(ObjectReader& parent, const char* key, int sizeItems) {
  ObjectReader group = parent.Group(key);
  CountGroupFields g;
  g.Count = group.Whole("count", 0, kMaxCount);
  if (sizeItems > 0) g.SizeItem = group.Item("size", sizeItems);
  g.Width = group.Text("width");
  g.Height = group.Text("height");
  g.UseTotalArea = group.Flag("totalAreaTicked");
  g.TotalArea = group.Text("totalArea");
  group.RefuseTheRest();
  // A group without pieces is collapsed, its box cleared and out of reach: a window in that
  // state could never be put right.
  if (g.Count == 0 && g.UseTotalArea) {
    Refuse(
        QStringLiteral("флажок «%1» отмечен при количестве 0").arg(group.Name("totalAreaTicked")));
  }
  return g;
}

// Line and column, from 1, of the `position`th byte of `text`, counting letters, not bytes.
QString Place(QByteArrayView text, std::size_t position) {
  const qsizetype end = std::min(static_cast<qsizetype>(position) - 1, text.size());
  int line = 1;
  int column = 1;
  for (qsizetype i = 0; i < end; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\n') {
      ++line;
      column = 1;
    } else if ((c & 0xC0) != 0x80) {
      ++column;
    }
  }
  return QStringLiteral("строка %1, позиция %2").arg(line).arg(column);
}

}  // namespace

namespace {

// "Окна: 3 шт, ширина 1.15 м, высота 1.90 м", "Окна: 2 шт, общая площадь 6 м2", "Окна: нет".
QString DescribeGroup(const QString& what, const CountGroupFields& g) {
  if (g.Count == 0) return QStringLiteral("%1: нет").arg(what);
  const QString count = QStringLiteral("%1: %2 шт, ").arg(what).arg(g.Count);
  if (g.UseTotalArea) return count + QStringLiteral("общая площадь %1 м2").arg(g.TotalArea);
  return count + QStringLiteral("ширина %1 м, высота %2 м").arg(g.Width, g.Height);
}

template <typename Items>
QString Item(const Items& items, int index) {
  return index >= 0 && index < static_cast<int>(items.size())
             ? Utf8(items[static_cast<std::size_t>(index)])
             : QString();
}

}  // namespace

QStringList DescribeInputs(const EstimateFields& f) {
  QStringList lines;
  lines.append(f.UseTotalWallArea
                   ? QStringLiteral("Строение: общая площадь стен %1 м2").arg(f.TotalWallArea)
                   : QStringLiteral("Строение: длина %1 м, ширина %2 м, высота по углам %3 м")
                         .arg(f.BuildingLength, f.BuildingWidth, f.CornerHeight));
  lines.append(DescribeGroup(QStringLiteral("Фронтоны"), f.Gables));
  lines.append(DescribeGroup(QStringLiteral("Окна"), f.Windows));
  lines.append(DescribeGroup(QStringLiteral("Двери"), f.Doors));
  const auto block = BlockForSelectorItem(f.BlockItem);
  lines.append(
      QStringLiteral("Блок: %1").arg(block ? Utf8(block->Name) : QStringLiteral("свои размеры")));
  lines.append(QStringLiteral("Размер блока: %1х%2х%3 мм, вес %4 кг, цена %5 р")
                   .arg(f.BlockLength, f.BlockWidth, f.BlockHeight, f.BlockWeight, f.BlockPrice));
  QString mesh = Item(kMeshIntervalItems, f.MeshIntervalItem);
  if (!mesh.isEmpty()) mesh[0] = mesh[0].toLower();
  lines.append(QStringLiteral("Кладка: стены в %1 бл., раствор %2 мм, сетка %3")
                   .arg(Item(kWallThicknessItems, f.WallThicknessItem),
                        Item(kMortarJointItems, f.MortarJointItem), mesh));
  return lines;
}

QByteArray WriteEstimateFile(const EstimateFields& f) {
  const QJsonObject building{{"length", Shown(f.BuildingLength)},
                             {"width", Shown(f.BuildingWidth)},
                             {"cornerHeight", Shown(f.CornerHeight)},
                             {"totalAreaTicked", f.UseTotalWallArea},
                             {"totalArea", Shown(f.TotalWallArea)}};
  const QJsonObject block{{"type", f.BlockItem},
                          {"length", Shown(f.BlockLength)},
                          {"width", Shown(f.BlockWidth)},
                          {"height", Shown(f.BlockHeight)},
                          {"weight", Shown(f.BlockWeight)},
                          {"price", Shown(f.BlockPrice)},
                          {"wallThickness", f.WallThicknessItem},
                          {"mortarJoint", f.MortarJointItem},
                          {"meshInterval", f.MeshIntervalItem}};
  const QJsonObject file{{"format", QString::fromLatin1(kEstimateFormatName)},
                         {"version", kEstimateFormatVersion},
                         {"building", building},
                         {"block", block},
                         {"gables", Group(f.Gables, false)},
                         {"windows", Group(f.Windows, true)},
                         {"doors", Group(f.Doors, true)}};
  if (!f.BlockPrices.isEmpty()) {
    QJsonObject withPrices = file;
    QJsonArray prices;
    for (const QString& price : f.BlockPrices) prices.append(Shown(price));
    withPrices.insert(QStringLiteral("blockPrices"), prices);
    return QJsonDocument(withPrices).toJson(QJsonDocument::Indented);
  }
  return QJsonDocument(file).toJson(QJsonDocument::Indented);
}

EstimateFields ReadEstimateFile(const QByteArray& bytes) {
  if (bytes.size() > kMaxEstimateFileBytes) Refuse(QStringLiteral("файл больше 1 МиБ"));
  QByteArrayView text(bytes);
  if (text.startsWith("\xEF\xBB\xBF")) text = text.sliced(3);  // a byte-order mark
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString decoded = utf8.decode(text);
  if (utf8.hasError()) Refuse(QStringLiteral("файл не в кодировке UTF-8"));
  if (decoded.trimmed().isEmpty()) Refuse(QStringLiteral("файл пуст"));

  TreeBuilder tree;
  if (!Json::sax_parse(text.begin(), text.end(), &tree)) {
    if (tree.TooDeep()) {
      Refuse(QStringLiteral("файл не в формате JSON (вложенность глубже %1 уровней)")
                 .arg(TreeBuilder::kMaxDepth));
    }
    if (const auto reason = tree.TextError()) Refuse(*reason);
    Refuse(QStringLiteral("файл не в формате JSON (ошибка: %1)")
               .arg(Place(text, tree.ErrorPosition())));
  }
  const Json& root = tree.Root();
  const auto format = root.is_object() ? root.find("format") : root.end();
  if (!root.is_object() || format == root.end() || *format != kEstimateFormatName) {
    Refuse(QStringLiteral("это не файл расчёта"));
  }
  const auto version = root.find("version");
  if (version == root.end()) Refuse(QStringLiteral("не указана версия формата файла"));
  const double number = version->is_number() ? version->get<double>() : 0;
  // A newer version may hold what this one does not know. Its number would tell the user
  // nothing.
  if (number > kEstimateFormatVersion && number == std::floor(number)) {
    Refuse(QStringLiteral("файл сохранён более новой версией программы"));
  }
  if (const auto& flaw = tree.FirstFlaw()) Refuse(flaw->Reason.arg(Name(flaw->Path)));
  if (number != kEstimateFormatVersion) Refuse(QStringLiteral("неверная версия формата файла"));

  EstimateFields f;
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
  file.RefuseTheRest();
  return f;
}

}  // namespace blockcalc
