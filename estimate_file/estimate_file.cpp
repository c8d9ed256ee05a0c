#include "estimate_file/estimate_file.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QSet>
#include <QStringDecoder>

#include <cmath>

#include "catalogue/block_catalogue.h"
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

QJsonObject Group(const CountGroupFields& g, bool hasSizeList) {
  QJsonObject group{{"count", g.Count},
                    {"width", g.Width},
                    {"height", g.Height},
                    {"totalAreaTicked", g.UseTotalArea},
                    {"totalArea", g.TotalArea}};
  if (hasSizeList) group.insert(QStringLiteral("size"), g.SizeItem);
  return group;
}

[[noreturn]] void Refuse(const QString& reason) {
  throw EstimateFileError(reason);
}

// One object of the file, read field by field: every field must be there, of its type, and
// the object must hold nothing else.
class ObjectReader {
 public:
  ObjectReader(const QJsonObject& object, QString path) : object_(object), path_(std::move(path)) {}

  // Called once every field is read: anything else in the object is refused.
  void RefuseTheRest() const {
    for (auto it = object_.begin(); it != object_.end(); ++it) {
      if (!read_.contains(it.key())) Refuse(QStringLiteral("лишнее поле «%1»").arg(Name(it.key())));
    }
  }

  QString Text(const char* key) {
    const QJsonValue value = Take(key);
    if (!value.isString() || value.toString().size() > kMaxFieldText) {
      Refuse(QStringLiteral("поле «%1» должно быть строкой не длиннее %2 символов")
                 .arg(Name(key))
                 .arg(kMaxFieldText));
    }
    return value.toString();
  }

  // An array of exactly `count` texts.
  QStringList Texts(const char* key, int count) {
    const QJsonValue value = Take(key);
    const QJsonArray array = value.toArray();
    bool ok = value.isArray() && array.size() == count;
    QStringList texts;
    for (const QJsonValue& item : array) {
      ok = ok && item.isString() && item.toString().size() <= kMaxFieldText;
      texts.append(item.toString());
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
    const QJsonValue value = Take(key);
    if (!value.isBool())
      Refuse(QStringLiteral("поле «%1» должно быть true или false").arg(Name(key)));
    return value.toBool();
  }

  int Whole(const char* key, int first, int last) {
    const QJsonValue value = Take(key);
    const double number = value.toDouble();
    if (!value.isDouble() || number != std::floor(number) || number < first || number > last) {
      Refuse(QStringLiteral("поле «%1» должно быть целым числом от %2 до %3")
                 .arg(Name(key))
                 .arg(first)
                 .arg(last));
    }
    return static_cast<int>(number);
  }

  // A list's item, by its place in the list from 0.
  int Item(const char* key, int items) { return Whole(key, 0, items - 1); }

  QJsonObject Object(const char* key) {
    const QJsonValue value = Take(key);
    if (!value.isObject()) Refuse(QStringLiteral("поле «%1» должно быть объектом").arg(Name(key)));
    return value.toObject();
  }

  QString Name(const QString& key) const { return path_.isEmpty() ? key : path_ + '.' + key; }

 private:
  QJsonValue Take(const char* key) {
    const QString name = QString::fromLatin1(key);
    read_.insert(name);
    const auto found = object_.constFind(name);
    if (found == object_.constEnd()) Refuse(QStringLiteral("нет поля «%1»").arg(Name(name)));
    return *found;
  }

  const QJsonObject object_;
  const QString path_;
  QSet<QString> read_;
};

CountGroupFields ReadGroup(ObjectReader& parent, const char* key, int sizeItems) {
  ObjectReader group(parent.Object(key), parent.Name(QString::fromLatin1(key)));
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
    Refuse(QStringLiteral("в поле «%1» стоит true при количестве 0")
               .arg(group.Name(QStringLiteral("totalAreaTicked"))));
  }
  return g;
}

}  // namespace

namespace {

QString Utf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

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
  const QJsonObject building{{"length", f.BuildingLength},
                             {"width", f.BuildingWidth},
                             {"cornerHeight", f.CornerHeight},
                             {"totalAreaTicked", f.UseTotalWallArea},
                             {"totalArea", f.TotalWallArea}};
  const QJsonObject block{{"type", f.BlockItem},
                          {"length", f.BlockLength},
                          {"width", f.BlockWidth},
                          {"height", f.BlockHeight},
                          {"weight", f.BlockWeight},
                          {"price", f.BlockPrice},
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
    withPrices.insert(QStringLiteral("blockPrices"), QJsonArray::fromStringList(f.BlockPrices));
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

  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(text.toByteArray(), &error);
  if (error.error != QJsonParseError::NoError) {
    Refuse(QStringLiteral("файл не в формате JSON (ошибка в позиции %1: %2)")
               .arg(error.offset + 1)
               .arg(error.errorString()));
  }
  const QJsonObject root = document.object();
  if (!document.isObject() || root.value(QStringLiteral("format")) !=
                                  QJsonValue(QString::fromLatin1(kEstimateFormatName))) {
    Refuse(QStringLiteral("это не файл расчёта"));
  }
  const QJsonValue version = root.value(QStringLiteral("version"));
  if (version.isDouble() && version.toDouble() > kEstimateFormatVersion &&
      version.toDouble() == std::floor(version.toDouble())) {
    Refuse(QStringLiteral("файл сохранён более новой версией программы (версия формата %1)")
               .arg(version.toDouble(), 0, 'f', 0));
  }

  EstimateFields f;
  ObjectReader file(root, {});
  file.Text("format");
  file.Whole("version", 1, kEstimateFormatVersion);
  {
    ObjectReader building(file.Object("building"), QStringLiteral("building"));
    f.BuildingLength = building.Text("length");
    f.BuildingWidth = building.Text("width");
    f.CornerHeight = building.Text("cornerHeight");
    f.UseTotalWallArea = building.Flag("totalAreaTicked");
    f.TotalWallArea = building.Text("totalArea");
    building.RefuseTheRest();
  }
  {
    ObjectReader block(file.Object("block"), QStringLiteral("block"));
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
  if (root.contains(QStringLiteral("blockPrices")))
    f.BlockPrices = file.Texts("blockPrices", kBlockItems - 1);
  file.RefuseTheRest();
  return f;
}

}  // namespace blockcalc
