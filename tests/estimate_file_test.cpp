// The estimate file: what is written is read back field for field, a file of the first
// version keeps opening, and every kind of file that is no estimate this program knows is
// refused with its reason.

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include "estimate_file/estimate_file.h"

namespace blockcalc {

namespace {

// Every field set, none to its start value, texts as a user may type them.
EstimateFields Sample() {
  EstimateFields f;
  f.BuildingLength = QStringLiteral("10,5");
  f.BuildingWidth = QStringLiteral(" 12.25 м");
  f.CornerHeight = QString();
  f.UseTotalWallArea = true;
  f.TotalWallArea = QStringLiteral("1e3");
  f.BlockItem = 0;
  f.BlockLength = QStringLiteral("625");
  f.BlockWidth = QStringLiteral("-INF");
  f.BlockHeight = QStringLiteral("250\t");
  f.BlockWeight = QStringLiteral("12,4");
  f.BlockPrice = QStringLiteral("\"кавычки\" и \\ обратная черта");
  f.WallThicknessItem = 4;
  f.MortarJointItem = 0;
  f.MeshIntervalItem = 2;
  f.Gables = {2, 0, QStringLiteral("8"), QStringLiteral("2,5"), false, QStringLiteral("15")};
  f.Windows = {9999, 6, QStringLiteral("2.40"), QStringLiteral("2.10"), true, QStringLiteral("€")};
  f.Doors = {0, 3, QStringLiteral("0.8"), QStringLiteral("2"), false, QString(kMaxFieldText, 'x')};
  f.BlockPrices = {"0", "150", "160,50", "", "1e3", "0", "0", "0", "0", "0", "руб"};
  return f;
}

QJsonObject SampleJson() {
  return QJsonDocument::fromJson(WriteEstimateFile(Sample())).object();
}

// The file with one value put at a dotted path ("windows.count"), or removed.
QByteArray With(const QString& path, const QJsonValue& value, bool remove = false) {
  QJsonObject root = SampleJson();
  const QStringList keys = path.split(QLatin1Char('.'));
  if (keys.size() == 1) {
    if (remove) {
      root.remove(keys[0]);
    } else {
      root.insert(keys[0], value);
    }
  } else {
    QJsonObject inner = root.value(keys[0]).toObject();
    if (remove) {
      inner.remove(keys[1]);
    } else {
      inner.insert(keys[1], value);
    }
    root.insert(keys[0], inner);
  }
  return QJsonDocument(root).toJson();
}

QByteArray Without(const QString& path) {
  return With(path, {}, true);
}

QString Refusal(const QByteArray& bytes) {
  try {
    ReadEstimateFile(bytes);
  } catch (const EstimateFileError& e) {
    QString reason = e.reason();
    if (QString::fromUtf8(e.what()) != reason) reason += QStringLiteral(" (what() differs)");
    return reason;
  }
  return QStringLiteral("read");
}

}  // namespace

}  // namespace blockcalc

Q_DECLARE_METATYPE(blockcalc::EstimateFields)

namespace blockcalc {

class EstimateFileTest : public QObject {
  Q_OBJECT

 private slots:
  void writtenIsReadBack() {
    const EstimateFields sample = Sample();
    QVERIFY(ReadEstimateFile(WriteEstimateFile(sample)) == sample);
    EstimateFields withoutPrices = sample;
    withoutPrices.BlockPrices.clear();
    QVERIFY(!WriteEstimateFile(withoutPrices).contains("blockPrices"));
    QVERIFY(ReadEstimateFile(WriteEstimateFile(withoutPrices)) == withoutPrices);
    QVERIFY(ReadEstimateFile(WriteEstimateFile(EstimateFields{})) == EstimateFields{});
    // With a byte-order mark, as some editors save it.
    QVERIFY(ReadEstimateFile("\xEF\xBB\xBF" + WriteEstimateFile(sample)) == sample);
  }

  // A file written by the first version of the format, kept as it was written: a change of
  // the format that would stop it opening fails here.
  void firstVersionFileOpens() {
    QFile file(QStringLiteral(BLOCKCALC_TEST_DATA "/estimate-version-1.blockcalc"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const EstimateFields f = ReadEstimateFile(file.readAll());
    QCOMPARE(f.BuildingLength, QStringLiteral("10"));
    QCOMPARE(f.BuildingWidth, QStringLiteral("12,5"));
    QCOMPARE(f.CornerHeight, QStringLiteral("2,7"));
    QCOMPARE(f.BlockItem, 7);
    QCOMPARE(f.BlockWeight, QStringLiteral("26"));
    QCOMPARE(f.WallThicknessItem, 1);
    QCOMPARE(f.MeshIntervalItem, 5);
    QCOMPARE(f.Gables.Count, 2);
    QCOMPARE(f.Gables.Height, QStringLiteral("2,5"));
    QCOMPARE(f.Windows.Count, 6);
    QCOMPARE(f.Windows.SizeItem, 1);
    QCOMPARE(f.Windows.Width, QStringLiteral("1.15"));
    QCOMPARE(f.Doors.UseTotalArea, true);
    QCOMPARE(f.Doors.TotalArea, QStringLiteral("4,2"));
    QVERIFY(f.BlockPrices.isEmpty());  // written before the comparison kept prices
  }

  void refused_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    const QString text = QStringLiteral("должно быть строкой не длиннее 32767 символов");
    const auto row = [](const char* name, const QByteArray& bytes, const QString& reason) {
      QTest::newRow(name) << bytes << reason;
    };
    row("empty", "", "файл не в формате JSON (ошибка в позиции 1: illegal value)");
    row("cut short", R"({"format": "blockcalc-estimate", "version")",
        "файл не в формате JSON (ошибка в позиции 43: unterminated string)");
    row("not UTF-8", With("building.length", "7").replace("\"7\"", "\"7\xff\""),
        "файл не в кодировке UTF-8");
    row("Windows-1251 text", With("building.length", "7").replace("\"7\"", "\"\xc4\xeb\""),
        "файл не в кодировке UTF-8");
    row("an array", "[1, 2]", "это не файл расчёта");
    row("another format", With("format", "blockcalc-report"), "это не файл расчёта");
    row("no format", Without("format"), "это не файл расчёта");
    row("a newer version", With("version", 2),
        "файл сохранён более новой версией программы (версия формата 2)");
    row("version 0", With("version", 0), "поле «version» должно быть целым числом от 1 до 1");
    row("version 1.5", With("version", 1.5), "поле «version» должно быть целым числом от 1 до 1");
    row("version as text", With("version", "1"),
        "поле «version» должно быть целым числом от 1 до 1");
    row("no version", Without("version"), "нет поля «version»");
    row("no group", Without("doors"), "нет поля «doors»");
    row("no field", Without("building.length"), "нет поля «building.length»");
    row("a group's field missing", Without("windows.size"), "нет поля «windows.size»");
    row("a field too many", With("comment", "мой дом"), "лишнее поле «comment»");
    row("a size list for the gables", With("gables.size", 1), "лишнее поле «gables.size»");
    row("a group that is no object", With("block", 7), "поле «block» должно быть объектом");
    row("a number for a text", With("building.length", 7), "поле «building.length» " + text);
    row("null for a text", With("block.price", QJsonValue::Null), "поле «block.price» " + text);
    row("a text too long", With("doors.totalArea", QString(kMaxFieldText + 1, '1')),
        "поле «doors.totalArea» " + text);
    row("a tick as text", With("building.totalAreaTicked", "да"),
        "поле «building.totalAreaTicked» должно быть true или false");
    row("a tick as a number", With("gables.totalAreaTicked", 1),
        "поле «gables.totalAreaTicked» должно быть true или false");
    row("a count over 9999", With("windows.count", 10000),
        "поле «windows.count» должно быть целым числом от 0 до 9999");
    row("a negative count", With("doors.count", -1),
        "поле «doors.count» должно быть целым числом от 0 до 9999");
    row("a fractional count", With("gables.count", 2.5),
        "поле «gables.count» должно быть целым числом от 0 до 9999");
    row("a count as text", With("gables.count", "2"),
        "поле «gables.count» должно быть целым числом от 0 до 9999");
    row("a block beyond the catalogue", With("block.type", 12),
        "поле «block.type» должно быть целым числом от 0 до 11");
    row("a wall thickness beyond the list", With("block.wallThickness", 5),
        "поле «block.wallThickness» должно быть целым числом от 0 до 4");
    row("a window size beyond the list", With("windows.size", 7),
        "поле «windows.size» должно быть целым числом от 0 до 6");
    row("a door size beyond the list", With("doors.size", 4),
        "поле «doors.size» должно быть целым числом от 0 до 3");
    row("a total ticked in a group of none", With("doors.totalAreaTicked", true),
        "в поле «doors.totalAreaTicked» стоит true при количестве 0");
    row("prices of too few blocks", With("blockPrices", QJsonArray{"1", "2"}),
        "поле «blockPrices» должно быть списком из 11 строк не длиннее 32767 символов");
    row("a price as a number",
        With("blockPrices", QJsonArray{1, "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}),
        "поле «blockPrices» должно быть списком из 11 строк не длиннее 32767 символов");
    row("over 1 MiB", QByteArray(kMaxEstimateFileBytes + 1, ' '), "файл больше 1 МиБ");
  }
  void refused() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QCOMPARE(Refusal(bytes), reason);
  }

  // What a saved report says it was calculated for: each value as its field shows it.
  void describedInputs_data() {
    QTest::addColumn<EstimateFields>("fields");
    QTest::addColumn<QStringList>("lines");
    EstimateFields start;
    start.BuildingLength = QStringLiteral("7");
    start.BuildingWidth = QStringLiteral("8");
    start.CornerHeight = QStringLiteral("3");
    start.TotalWallArea = QStringLiteral("0");
    start.BlockItem = 1;
    start.BlockLength = QStringLiteral("600");
    start.BlockWidth = QStringLiteral("100");
    start.BlockHeight = QStringLiteral("300");
    start.BlockWeight = QStringLiteral("6.7");
    start.BlockPrice = QStringLiteral("0");
    start.MortarJointItem = 3;
    start.MeshIntervalItem = 5;
    QTest::newRow("the start values")
        << start
        << QStringList{"Строение: длина 7 м, ширина 8 м, высота по углам 3 м",
                       "Фронтоны: нет",
                       "Окна: нет",
                       "Двери: нет",
                       "Блок: 600*100*300 (D400)",
                       "Размер блока: 600х100х300 мм, вес 6.7 кг, цена 0 р",
                       "Кладка: стены в 0,5 бл., раствор 10 мм, сетка через 5 рядов"};
    EstimateFields other = Sample();
    QTest::newRow("totals, counts, an own block")
        << other
        << QStringList{"Строение: общая площадь стен 1e3 м2",
                       "Фронтоны: 2 шт, ширина 8 м, высота 2,5 м",
                       "Окна: 9999 шт, общая площадь € м2",
                       "Двери: нет",
                       "Блок: свои размеры",
                       "Размер блока: 625х-INFх250\t мм, вес 12,4 кг, цена \"кавычки\" и \\ "
                       "обратная черта р",
                       "Кладка: стены в 2,5 бл., раствор 2 мм, сетка через 2 ряда"};
  }
  void describedInputs() {
    QFETCH(EstimateFields, fields);
    QFETCH(QStringList, lines);
    QCOMPARE(DescribeInputs(fields), lines);
  }

  // Padded to just 1 MiB with blanks, a valid file still opens.
  void oneMebibyteOpens() {
    QByteArray bytes = WriteEstimateFile(Sample());
    bytes.append(QByteArray(kMaxEstimateFileBytes - bytes.size(), ' '));
    QVERIFY(ReadEstimateFile(bytes) == Sample());
  }
};

}  // namespace blockcalc

QTEST_GUILESS_MAIN(blockcalc::EstimateFileTest)
#include "estimate_file_test.moc"
