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
  f.BlockHeight = QStringLiteral("250\u00a0");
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

// The file with `member` ("\"length\": \"99\"") put first into the object `group`, or into
// the top object for none: a key a JSON object cannot hold twice can come twice in a file.
QByteArray WithMember(const QByteArray& group, const QByteArray& member) {
  QByteArray bytes = WriteEstimateFile(Sample());
  const qsizetype object = group.isEmpty() ? 0 : bytes.indexOf('"' + group + "\": {");
  Q_ASSERT(object >= 0);
  return bytes.insert(bytes.indexOf('{', object) + 1, member + ',');
}

// The file with the value of one text field written as `json` ("\"1\\u00000\"").
QByteArray WithText(const QString& path, const QByteArray& json) {
  return With(path, QStringLiteral("@@@")).replace("\"@@@\"", json);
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

  // A field takes a control character only when one is pasted, and shows it as a blank; it is
  // saved as that blank, so the file opens again.
  void controlCharactersAreSavedAsBlanks() {
    EstimateFields pasted = Sample();
    pasted.BuildingLength = QStringLiteral("10\t");
    pasted.BlockPrice = QStringLiteral("1") + QChar(0) + QStringLiteral("0");
    pasted.Windows.TotalArea = QStringLiteral("6\r\n");
    pasted.BlockPrices[1] = QStringLiteral("15\x7f");
    EstimateFields shown = pasted;
    shown.BuildingLength = QStringLiteral("10 ");
    shown.BlockPrice = QStringLiteral("1 0");
    shown.Windows.TotalArea = QStringLiteral("6  ");
    shown.BlockPrices[1] = QStringLiteral("15 ");
    QVERIFY(ReadEstimateFile(WriteEstimateFile(pasted)) == shown);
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
    const QString building = QStringLiteral("Периметр ограждающих конструкций");
    row("empty", "", "файл пуст");
    row("blanks only", " \r\n\t", "файл пуст");
    row("cut short", R"({"format": "blockcalc-estimate", "version")",
        "файл не в формате JSON (ошибка: строка 1, позиция 43)");
    row("a word for a value", WithText("windows.width", "ширина"),
        "файл не в формате JSON (ошибка: строка 56, позиция 18)");
    row("nested too deep", QByteArray(1025, '[') + QByteArray(1025, ']'),
        "файл не в формате JSON (вложенность глубже 1024 уровней)");
    row("not UTF-8", With("building.length", "7").replace("\"7\"", "\"7\xff\""),
        "файл не в кодировке UTF-8");
    row("Windows-1251 text", With("building.length", "7").replace("\"7\"", "\"\xc4\xeb\""),
        "файл не в кодировке UTF-8");
    row("an array", "[1, 2]", "это не файл расчёта");
    row("another format", With("format", "blockcalc-report"), "это не файл расчёта");
    row("no format", Without("format"), "это не файл расчёта");
    row("a newer version", With("version", 2), "файл сохранён более новой версией программы");
    row("a huge version", WithText("version", "1000000000000000019884624838656"),
        "файл сохранён более новой версией программы");
    row("version 0", With("version", 0), "неверная версия формата файла");
    row("version 1.5", With("version", 1.5), "неверная версия формата файла");
    row("version as text", With("version", "1"), "неверная версия формата файла");
    row("no version", Without("version"), "не указана версия формата файла");
    row("no group", Without("doors"), "нет группы «Дверные проемы»");
    row("no field", Without("building.length"), "нет поля «" + building + " → Длина строения»");
    row("a group's field missing", Without("windows.size"), "нет поля «Оконные проемы → Размеры»");
    row("a size list for the gables", With("gables.size", 1),
        "лишнее поле «size» в группе «Фронтоны»");
    row("a group that is no object", With("block", 7), "группа «Блок» должна быть объектом JSON");
    row("a number for a text", With("building.length", 7),
        "поле «" + building + " → Длина строения» " + text);
    row("null for a text", With("block.price", QJsonValue::Null), "поле «Блок → Цена» " + text);
    row("a text too long", With("doors.totalArea", QString(kMaxFieldText + 1, '1')),
        "поле «Дверные проемы → Общая площадь дверей» " + text);
    row("a tick as text", With("building.totalAreaTicked", "да"),
        "поле «" + building + " → Ввести общую площадь» должно быть true или false");
    row("a tick as a number", With("gables.totalAreaTicked", 1),
        "поле «Фронтоны → Ввести общую площадь» должно быть true или false");
    row("a count over 9999", With("windows.count", 10000),
        "поле «Оконные проемы → Количество окон» должно быть целым числом от 0 до 9999");
    row("a negative count", With("doors.count", -1),
        "поле «Дверные проемы → Количество дверей» должно быть целым числом от 0 до 9999");
    row("a fractional count", With("gables.count", 2.5),
        "поле «Фронтоны → Количество фронтонов» должно быть целым числом от 0 до 9999");
    row("a count as text", With("gables.count", "2"),
        "поле «Фронтоны → Количество фронтонов» должно быть целым числом от 0 до 9999");
    row("a block beyond the catalogue", With("block.type", 12),
        "поле «Блок → Размеры» должно быть целым числом от 0 до 11");
    row("a wall thickness beyond the list", With("block.wallThickness", 5),
        "поле «Блок → Толщина стен» должно быть целым числом от 0 до 4");
    row("a window size beyond the list", With("windows.size", 7),
        "поле «Оконные проемы → Размеры» должно быть целым числом от 0 до 6");
    row("a door size beyond the list", With("doors.size", 4),
        "поле «Дверные проемы → Размеры» должно быть целым числом от 0 до 3");
    row("a total ticked in a group of none", With("doors.totalAreaTicked", true),
        "флажок «Дверные проемы → Ввести общую площадь» отмечен при количестве 0");
    const QString prices = QStringLiteral(
        "поле «Сравнение блоков → цены блоков» должно быть списком из 11 строк не длиннее 32767 "
        "символов");
    row("prices of too few blocks", With("blockPrices", QJsonArray{"1", "2"}), prices);
    row("a price as a number",
        With("blockPrices", QJsonArray{1, "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}),
        prices);
    row("over 1 MiB", QByteArray(kMaxEstimateFileBytes + 1, ' '), "файл больше 1 МиБ");

    // A text that the window would show otherwise than it is: a control character cuts a
    // number short, a lone surrogate is no letter.
    row("a NUL in a text", WithText("building.length", R"("1\u00000")"),
        "поле «" + building + " → Длина строения» содержит управляющий символ U+0000");
    row("DEL in a text", WithText("block.price", "\"1\x7f\""),
        "поле «Блок → Цена» содержит управляющий символ U+007F");
    row("a tab escaped", WithText("gables.width", R"("8\t")"),
        "поле «Фронтоны → Ширина фронтона» содержит управляющий символ U+0009");
    row("a control character as it is", WithText("windows.width", "\"1\x01\""),
        "поле «Оконные проемы → Ширина окна» содержит управляющий символ U+0001");
    row("a line feed as it is", WithText("doors.totalArea", "\"1\n\""),
        "поле «Дверные проемы → Общая площадь дверей» содержит управляющий символ U+000A");
    row("a control character in a price",
        With("blockPrices", QJsonArray{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10",
                                       QStringLiteral("1\x1f")}),
        "поле «Сравнение блоков → цены блоков» содержит управляющий символ U+001F");
    row("a first surrogate alone", WithText("doors.height", R"("2\ud800")"),
        "поле «Дверные проемы → Высота двери» содержит непарный суррогат UTF-16");
    row("a second surrogate alone", WithText("building.totalArea", R"("\udc002")"),
        "поле «" + building + " → Общая площадь стен» содержит непарный суррогат UTF-16");
    row("surrogates the wrong way round", WithText("block.weight", R"("\udc00\ud800")"),
        "поле «Блок → Вес» содержит непарный суррогат UTF-16");

    // Every object of the file refuses a field it does not have, and a key twice: a JSON
    // object would keep only the last.
    const struct {
      const char* name;
      QByteArray group;
      QByteArray field;
      QString extraReason;
      QString twiceReason;
    } objects[] = {
        {"the top", "", R"("version": 1)", "лишнее поле «comment»",
         "поле «версия формата» записано дважды"},
        {"building", "building", R"("length": "99")",
         "лишнее поле «comment» в группе «" + building + "»",
         "поле «" + building + " → Длина строения» записано дважды"},
        {"block", "block", R"("price": "1")", "лишнее поле «comment» в группе «Блок»",
         "поле «Блок → Цена» записано дважды"},
        {"gables", "gables", R"("count": 2)", "лишнее поле «comment» в группе «Фронтоны»",
         "поле «Фронтоны → Количество фронтонов» записано дважды"},
        {"windows", "windows", R"("size": 1)", "лишнее поле «comment» в группе «Оконные проемы»",
         "поле «Оконные проемы → Размеры» записано дважды"},
        {"doors", "doors", R"("totalAreaTicked": false)",
         "лишнее поле «comment» в группе «Дверные проемы»",
         "поле «Дверные проемы → Ввести общую площадь» записано дважды"},
    };
    for (const auto& o : objects) {
      QTest::addRow("a field too many in %s", o.name)
          << WithMember(o.group, R"("comment": "мой дом")") << o.extraReason;
      QTest::addRow("a key twice in %s", o.name) << WithMember(o.group, o.field) << o.twiceReason;
    }
    row("a group twice", WithMember("", R"("block": {})"), "группа «Блок» записана дважды");
    row("a key twice in another way", WithMember("windows", R"("\u0063ount": 6)"),
        "поле «Оконные проемы → Количество окон» записано дважды");
    row("a key twice in a field too many", WithMember("", R"("comment": {"a": 1, "a": 2})"),
        "поле «comment → a» записано дважды");
    row("a control character in a key too many", WithMember("block", R"("a\u0001b": 1)"),
        "лишнее поле «a?b» в группе «Блок»");
  }
  void refused() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QCOMPARE(Refusal(bytes), reason);
  }

  // Each field is named as the window shows it: its group's caption, then its own.
  void everyFieldNamedAsTheWindowDoes_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    const auto group = [](const QString& key, const QString& caption,
                          const QList<std::pair<const char*, const char*>>& fields) {
      for (const auto& [field, name] : fields) {
        QTest::newRow(qPrintable(key + '.' + field))
            << key + '.' + field << caption + QStringLiteral(" → ") + QString::fromUtf8(name);
      }
    };
    group("building", "Периметр ограждающих конструкций",
          {{"length", "Длина строения"},
           {"width", "Ширина строения"},
           {"cornerHeight", "Высота конструкции по углам"},
           {"totalAreaTicked", "Ввести общую площадь"},
           {"totalArea", "Общая площадь стен"}});
    group("block", "Блок",
          {{"type", "Размеры"},
           {"length", "Длина"},
           {"width", "Ширина"},
           {"height", "Высота"},
           {"weight", "Вес"},
           {"price", "Цена"},
           {"wallThickness", "Толщина стен"},
           {"mortarJoint", "Толщина раствора в кладке"},
           {"meshInterval", "Кладочная сетка"}});
    group("gables", "Фронтоны",
          {{"count", "Количество фронтонов"},
           {"width", "Ширина фронтона"},
           {"height", "Высота фронтона"},
           {"totalAreaTicked", "Ввести общую площадь"},
           {"totalArea", "Общая площадь фронтонов"}});
    group("windows", "Оконные проемы",
          {{"count", "Количество окон"},
           {"size", "Размеры"},
           {"width", "Ширина окна"},
           {"height", "Высота окна"},
           {"totalAreaTicked", "Ввести общую площадь"},
           {"totalArea", "Общая площадь окон"}});
    group("doors", "Дверные проемы",
          {{"count", "Количество дверей"},
           {"size", "Размеры"},
           {"width", "Ширина двери"},
           {"height", "Высота двери"},
           {"totalAreaTicked", "Ввести общую площадь"},
           {"totalArea", "Общая площадь дверей"}});
  }
  void everyFieldNamedAsTheWindowDoes() {
    QFETCH(QString, path);
    QFETCH(QString, name);
    QCOMPARE(Refusal(Without(path)), QStringLiteral("нет поля «%1»").arg(name));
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
                       "Размер блока: 625х-INFх250\u00a0 мм, вес 12,4 кг, цена \"кавычки\" и \\ "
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
