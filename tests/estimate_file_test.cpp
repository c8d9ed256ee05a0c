// The estimate file: what is written is read back field for field, a file of the first
// version keeps opening (with the order sheet's default settings), and every kind of file that
// is no estimate this program knows is refused with its reason.

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/block_catalogue.h"
#include "estimate_file/estimate_file.h"

namespace blockcalc {
namespace {

using Json = nlohmann::json;

// Every field set, none to its start value, texts as a user may type them.
FormValues Sample() {
  FormValues f;
  f.BuildingLength = "10,5";
  f.BuildingWidth = " 12.25 м";
  f.CornerHeight = "";
  f.UseTotalWallArea = true;
  f.TotalWallArea = "1e3";
  f.BlockItem = 0;
  f.BlockLength = "625";
  f.BlockWidth = "-INF";
  f.BlockHeight = "250\u00a0";
  f.BlockWeight = "12,4";
  f.BlockPrice = "\"кавычки\" и \\ обратная черта";
  f.WallThicknessItem = 4;
  f.MortarJointItem = 0;
  f.MeshIntervalItem = 2;
  f.Gables = {2, 0, "8", "2,5", false, "15"};
  f.Windows = {9999, 6, "2.40", "2.10", true, "€"};
  f.Doors = {0, 3, "0.8", "2", false, std::string(kMaxFieldText, 'x')};
  f.BlockPrices = {"0", "150", "160,50", "", "1e3", "0", "0", "0", "0", "0", "руб"};
  f.Order.SetText(OrderSetting::BlockReserve, "7,5");
  f.Order.SetText(OrderSetting::PiecesPerPallet, "40");
  f.Order.SetItem(OrderSetting::BuyBy, kBuyLoose);
  f.Order.SetItem(OrderSetting::BlockPriceUnit, kPricePerCubicMetre);
  f.Order.SetText(OrderSetting::BlockPrice, "4\u00a0500");
  f.Order.SetItem(OrderSetting::BagWeight, 3);
  f.Order.SetText(OrderSetting::LintelLengths, "1,2; 1,5; 2,0");
  f.Order.SetText(OrderSetting::MeshRollLength, "8");
  f.Order.SetText(OrderSetting::TripPrice, "12 000,50");
  return f;
}

// A file as the writer lays one out, from its JSON: indented by four, a line break at the end.
std::string Dump(const Json& json) {
  return json.dump(4) + '\n';
}

// The sample's file with one value put at a dotted path ("windows.count"), or removed.
std::string With(const std::string& path, const Json& value, bool remove = false) {
  Json root = Json::parse(WriteEstimateFile(Sample()));
  const std::size_t dot = path.find('.');
  Json& object = dot == path.npos ? root : root[path.substr(0, dot)];
  const std::string key = dot == path.npos ? path : path.substr(dot + 1);
  if (remove) {
    object.erase(key);
  } else {
    object[key] = value;
  }
  return Dump(root);
}

std::string Without(const std::string& path) {
  return With(path, {}, true);
}

std::string Replaced(std::string text, std::string_view what, std::string_view by) {
  const std::size_t at = text.find(what);
  EXPECT_NE(at, text.npos) << what;
  if (at != text.npos) text.replace(at, what.size(), by);
  return text;
}

// The file with `member` ("\"length\": \"99\"") put first into the object `group`, or into
// the top object for none: a key a JSON object cannot hold twice can come twice in a file.
std::string WithMember(const std::string& group, const std::string& member) {
  std::string bytes = WriteEstimateFile(Sample());
  const std::size_t object = group.empty() ? 0 : bytes.find('"' + group + "\": {");
  EXPECT_NE(object, bytes.npos) << group;
  return bytes.insert(bytes.find('{', object) + 1, member + ',');
}

// The file with the value of one text field written as `json` ("\"1\\u00000\"").
std::string WithText(const std::string& path, const std::string& json) {
  return Replaced(With(path, "@@@"), "\"@@@\"", json);
}

std::string Refusal(std::string_view bytes) {
  try {
    ReadEstimateFile(bytes);
  } catch (const EstimateFileError& e) {
    return e.what();
  }
  return "read";
}

TEST(EstimateFile, WrittenIsReadBack) {
  const FormValues sample = Sample();
  EXPECT_EQ(ReadEstimateFile(WriteEstimateFile(sample)), sample);
  FormValues withoutPrices = sample;
  withoutPrices.BlockPrices.clear();
  EXPECT_EQ(WriteEstimateFile(withoutPrices).find("blockPrices"), std::string::npos);
  EXPECT_EQ(ReadEstimateFile(WriteEstimateFile(withoutPrices)), withoutPrices);
  EXPECT_EQ(ReadEstimateFile(WriteEstimateFile(FormValues{})), FormValues{});
  // With a byte-order mark, as some editors save it.
  EXPECT_EQ(ReadEstimateFile("\xEF\xBB\xBF" + WriteEstimateFile(sample)), sample);
}

// Laid out for a person who opens it: keys in order, indented by four, one value a line.
TEST(EstimateFile, IsWrittenForAPersonToRead) {
  FormValues values = Sample();
  values.BlockPrices.clear();
  values.Doors.TotalArea = "0";
  // (The block's height ends in a no-break space, put in for the @, and the blocks' price in
  // the order has one between the thousands, for the #.)
  EXPECT_EQ(WriteEstimateFile(values), Replaced(Replaced(R"({
    "block": {
        "height": "250@",
        "length": "625",
        "meshInterval": 2,
        "mortarJoint": 0,
        "price": "\"кавычки\" и \\ обратная черта",
        "type": 0,
        "wallThickness": 4,
        "weight": "12,4",
        "width": "-INF"
    },
    "building": {
        "cornerHeight": "",
        "length": "10,5",
        "totalArea": "1e3",
        "totalAreaTicked": true,
        "width": " 12.25 м"
    },
    "doors": {
        "count": 0,
        "height": "2",
        "size": 3,
        "totalArea": "0",
        "totalAreaTicked": false,
        "width": "0.8"
    },
    "format": "blockcalc-estimate",
    "gables": {
        "count": 2,
        "height": "2,5",
        "totalArea": "15",
        "totalAreaTicked": false,
        "width": "8"
    },
    "order": {
        "bagPrice": "",
        "bagWeight": 3,
        "binder": 0,
        "binderLoss": "10",
        "blockPrice": "4#500",
        "blockPriceUnit": 1,
        "blockReserve": "7,5",
        "buyBy": 1,
        "gluePerCubicMetre": "1 600",
        "lintelBearing": "250",
        "lintelLengths": "1,2; 1,5; 2,0",
        "lintelPrice": "",
        "lintelPriceUnit": 0,
        "lintelWeight": "",
        "lintelWidth": "",
        "lorryPayload": "20",
        "lorryPlaces": "33",
        "meshOverlap": "0,3",
        "meshRollLength": "8",
        "meshRollPrice": "",
        "meshRollWeight": "",
        "mixPerCubicMetre": "1 800",
        "palletDeposit": "",
        "palletDepositReturn": 0,
        "palletVolume": "1,8",
        "palletWeight": "25",
        "piecesPerPallet": "40",
        "tripPrice": "12 000,50"
    },
    "version": 2,
    "windows": {
        "count": 9999,
        "height": "2.10",
        "size": 6,
        "totalArea": "€",
        "totalAreaTicked": true,
        "width": "2.40"
    }
}
)",
                                                         "@", "\u00a0"),
                                                "#", "\u00a0"));
}

// A field takes a control character only when one is pasted, and shows it as a blank; it is
// saved as that blank, so the file opens again.
TEST(EstimateFile, ControlCharactersAreSavedAsBlanks) {
  FormValues pasted = Sample();
  pasted.BuildingLength = "10\t";
  pasted.BlockPrice = std::string(
      "1\0"
      "0",
      3);
  pasted.Windows.TotalArea = "6\r\n";
  pasted.BlockPrices[1] = "15\x7f";
  FormValues shown = pasted;
  shown.BuildingLength = "10 ";
  shown.BlockPrice = "1 0";
  shown.Windows.TotalArea = "6  ";
  shown.BlockPrices[1] = "15 ";
  EXPECT_EQ(ReadEstimateFile(WriteEstimateFile(pasted)), shown);
}

// A file written by the first version of the format, kept as it was written: a change of
// the format that would stop it opening fails here.
TEST(EstimateFile, FirstVersionFileOpens) {
  std::ifstream file(BLOCKCALC_TEST_DATA "/estimate-version-1.blockcalc", std::ios::binary);
  ASSERT_TRUE(file);
  const std::string bytes{std::istreambuf_iterator<char>(file), {}};
  const FormValues f = ReadEstimateFile(bytes);
  EXPECT_EQ(f.BuildingLength, "10");
  EXPECT_EQ(f.BuildingWidth, "12,5");
  EXPECT_EQ(f.CornerHeight, "2,7");
  EXPECT_EQ(f.BlockItem, 7);
  EXPECT_EQ(f.BlockWeight, "26");
  EXPECT_EQ(f.WallThicknessItem, 1);
  EXPECT_EQ(f.MeshIntervalItem, 5);
  EXPECT_EQ(f.Gables.Count, 2);
  EXPECT_EQ(f.Gables.Height, "2,5");
  EXPECT_EQ(f.Windows.Count, 6);
  EXPECT_EQ(f.Windows.SizeItem, 1);
  EXPECT_EQ(f.Windows.Width, "1.15");
  EXPECT_EQ(f.Doors.UseTotalArea, true);
  EXPECT_EQ(f.Doors.TotalArea, "4,2");
  EXPECT_TRUE(f.BlockPrices.empty());             // written before the comparison kept prices
  EXPECT_EQ(f.Order, OrderSettings::Defaults());  // and before the order sheet
}

struct RefusedFile {
  std::string Name;
  std::string Bytes;
  std::string Reason;
};

void PrintTo(const RefusedFile& file, std::ostream* out) {
  *out << file.Name;
}

std::vector<RefusedFile> RefusedFiles() {
  std::vector<RefusedFile> rows;
  const std::string text = "должно быть строкой не длиннее 32767 символов";
  const auto row = [&rows](const std::string& name, const std::string& bytes,
                           const std::string& reason) {
    rows.push_back({name, bytes, reason});
  };
  const std::string building = "Периметр ограждающих конструкций";
  row("empty", "", "файл пуст");
  row("blanks only", " \r\n\t", "файл пуст");
  row("Unicode blanks only", "\u00a0\u2028\u3000\u202f ", "файл пуст");
  row("cut short", R"({"format": "blockcalc-estimate", "version")",
      "файл не в формате JSON (ошибка: строка 1, позиция 43)");
  row("a word for a value", Replaced(With("windows.width", "@@@"), "\"@@@\"", "ширина"),
      "файл не в формате JSON (ошибка: строка 86, позиция 18)");
  row("nested too deep", std::string(1025, '[') + std::string(1025, ']'),
      "файл не в формате JSON (вложенность глубже 1024 уровней)");
  row("not UTF-8", Replaced(With("building.length", "7"), "\"7\"", "\"7\xff\""),
      "файл не в кодировке UTF-8");
  row("Windows-1251 text", Replaced(With("building.length", "7"), "\"7\"", "\"\xc4\xeb\""),
      "файл не в кодировке UTF-8");
  // What a strict decoder refuses although each byte could start or continue a character.
  row("a surrogate in UTF-8", Replaced(With("building.length", "7"), "\"7\"", "\"\xed\xa0\x80\""),
      "файл не в кодировке UTF-8");
  row("an overlong form", Replaced(With("building.length", "7"), "\"7\"", "\"\xe0\x80\xb7\""),
      "файл не в кодировке UTF-8");
  row("beyond U+10FFFF", Replaced(With("building.length", "7"), "\"7\"", "\"\xf4\x90\x80\x80\""),
      "файл не в кодировке UTF-8");
  row("a character cut short at the end", With("building.length", "7") + "\xd0",
      "файл не в кодировке UTF-8");
  row("an array", "[1, 2]", "это не файл расчёта");
  row("another format", With("format", "blockcalc-report"), "это не файл расчёта");
  row("no format", Without("format"), "это не файл расчёта");
  row("a newer version", With("version", 3), "файл сохранён более новой версией программы");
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
  row("null for a text", With("block.price", nullptr), "поле «Блок → Цена» " + text);
  row("a text too long", With("doors.totalArea", std::string(kMaxFieldText + 1, '1')),
      "поле «Дверные проемы → Общая площадь дверей» " + text);
  // The window counts a letter beyond the basic plane as two.
  std::string astral;
  for (std::size_t i = 0; i < kMaxFieldText / 2 + 1; ++i) astral += "😀";
  row("a text too long in UTF-16", With("doors.totalArea", astral),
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
  const std::string prices =
      "поле «Сравнение блоков → цены блоков» должно быть списком из 11 строк не длиннее 32767 "
      "символов";
  // One price for each block of the catalogue, no more and no fewer: a list of another length
  // belongs to another catalogue, and no price in it can be known to be its block's.
  const auto pricesFor = [](std::size_t blocks) {
    Json list = Json::array();
    for (std::size_t k = 1; k <= blocks; ++k) list.push_back(std::to_string(k));
    return list;
  };
  row("prices of too few blocks", With("blockPrices", pricesFor(2)), prices);
  row("prices of a block fewer", With("blockPrices", pricesFor(BlockCatalogue.size() - 1)), prices);
  row("prices of a block more", With("blockPrices", pricesFor(BlockCatalogue.size() + 1)), prices);
  row("prices of no block", With("blockPrices", Json::array()), prices);
  row("a price as a number",
      With("blockPrices", Json{1, "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}), prices);
  row("over 1 MiB", std::string(kMaxEstimateFileBytes + 1, ' '), "файл больше 1 МиБ");

  // The order sheet's settings, since version 2: each named as the sheet names it, and
  // refused for what the sheet refuses.
  const std::string blocks = "поле «Что купить → Блоки → ";
  const std::string binder = "поле «Что купить → Клей или раствор → ";
  const std::string lintels = "поле «Что купить → Перемычки → ";
  const std::string delivery = "поле «Что купить → Доставка → ";
  const std::string nbsp = "\u00a0";
  row("no order settings", Without("order"), "нет группы «Что купить»");
  row("a setting missing", Without("order.lorryPlaces"),
      "нет поля «Что купить → Доставка → Мест для поддонов»");
  row("a setting too many", With("order.discount", "5"),
      "лишнее поле «discount» в группе «Что купить»");
  row("order settings in a version 1 file", With("version", 1), "лишнее поле «order»");
  row("a reserve beyond its limit", With("order.blockReserve", "30,01"),
      blocks + "Запас на подрезку и бой» должно быть от 0 до 30" + nbsp + "%");
  row("a reserve in words", With("order.blockReserve", "пять"),
      blocks + "Запас на подрезку и бой» должно быть числом, например: 5");
  row("a reserve with its sign", With("order.blockReserve", "5 %"),
      blocks + "Запас на подрезку и бой» должно быть числом, например: 5");
  row("a negative price", With("order.tripPrice", "−100"),
      delivery + "Цена рейса» не может быть отрицательным");
  row("kopecks beyond two digits", With("order.bagPrice", "12,345"),
      binder + "Цена мешка» может иметь не больше двух знаков после запятой");
  row("thousands apart wrongly", With("order.palletDeposit", "12 50"),
      blocks +
          "Залог за поддон» должно быть числом, где пробелы отделяют тысячи по три цифры, "
          "например: 12 500");
  row("a setting that must hold a number empty", With("order.lorryPayload", " "),
      delivery + "Грузоподъёмность машины» не может быть пустым");
  row("a payload below its limit", With("order.lorryPayload", "0,499"),
      delivery + "Грузоподъёмность машины» должно быть от 0,5 до 100" + nbsp + "т");
  row("pieces per pallet not whole", With("order.piecesPerPallet", "33,5"),
      blocks + "Блоков на поддоне» должно быть целым числом");
  row("an overlap as long as the roll", With("order.meshOverlap", "8,000"),
      "поле «Что купить → Кладочная сетка → Нахлёст на рулон» должно быть меньше длины рулона");
  row("a bag beyond the list", With("order.bagWeight", 4),
      binder + "Мешок» должно быть целым числом от 0 до 3");
  row("a list setting as text", With("order.buyBy", "поштучно"),
      blocks + "Покупать» должно быть целым числом от 0 до 1");
  row("a setting as a number", With("order.blockReserve", 5),
      blocks + "Запас на подрезку и бой» " + text);
  row("stock lengths that are no list", With("order.lintelLengths", "1,2 1,5"),
      lintels +
          "Длины перемычек» должно быть списком длин в метрах через «;», например: 1,2; "
          "1,5; 2,0 или 1,0–3,0 через 0,1");
  row("a stock length too long", With("order.lintelLengths", "1,2; 12,001"),
      lintels + "Длины перемычек» должно содержать длины от 0,3 до 12" + nbsp + "м");
  row("a stock length finer than a millimetre", With("order.lintelLengths", "1,2005"),
      lintels + "Длины перемычек» должно содержать длины в метрах с точностью до миллиметра");
  row("a range the wrong way round", With("order.lintelLengths", "3,0–1,0 через 0,1"),
      lintels + "Длины перемычек» должно иметь в ряду длин начало не больше конца");
  row("a range without a step", With("order.lintelLengths", "1,0–3,0 через 0"),
      lintels + "Длины перемычек» должно иметь в ряду длин шаг больше нуля");
  row("a control character in a setting", WithText("order.bagPrice", R"("1\u00010")"),
      binder + "Цена мешка» содержит управляющий символ U+0001");
  row("a setting twice", WithMember("order", R"("binder": 1)"),
      binder + "Кладочная смесь» записано дважды");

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
      With("blockPrices", Json{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "1\x1f"}),
      "поле «Сравнение блоков → цены блоков» содержит управляющий символ U+001F");
  row("a first surrogate alone", WithText("doors.height", R"("2\ud800")"),
      "поле «Дверные проемы → Высота двери» содержит непарный суррогат UTF-16");
  row("a second surrogate alone", WithText("building.totalArea", R"("\udc002")"),
      "поле «" + building + " → Общая площадь стен» содержит непарный суррогат UTF-16");
  row("surrogates the wrong way round", WithText("block.weight", R"("\udc00\ud800")"),
      "поле «Блок → Вес» содержит непарный суррогат UTF-16");
  // The parser's message quotes what it last read: a text that reads like its message is still
  // the file's text, not a reason.
  row("a text that reads like the parser's message",
      WithText("building.length", R"("invalid string: control character U+ЖЖ\q")"),
      "файл не в формате JSON (ошибка: строка 28, позиция 59)");

  // Every object of the file refuses a field it does not have, and a key twice: a JSON
  // object would keep only the last.
  const struct {
    std::string name;
    std::string group;
    std::string field;
    std::string extraReason;
    std::string twiceReason;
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
    row("a field too many in " + o.name, WithMember(o.group, R"("comment": "мой дом")"),
        o.extraReason);
    row("a key twice in " + o.name, WithMember(o.group, o.field), o.twiceReason);
  }
  row("a group twice", WithMember("", R"("block": {})"), "группа «Блок» записана дважды");
  row("a key twice in another way", WithMember("windows", R"("\u0063ount": 6)"),
      "поле «Оконные проемы → Количество окон» записано дважды");
  row("a key twice in a field too many", WithMember("", R"("comment": {"a": 1, "a": 2})"),
      "поле «comment → a» записано дважды");
  row("a control character in a key too many", WithMember("block", R"("a\u0001b": 1)"),
      "лишнее поле «a?b» в группе «Блок»");
  // A key too many is shown as the window would show its first 40 letters, a letter beyond
  // the basic plane counting two.
  row("a long key too many", WithMember("", '"' + std::string(45, 'k') + "\": 1"),
      "лишнее поле «" + std::string(40, 'k') + "…»");
  row("a long key cut inside a letter", WithMember("", '"' + std::string(39, 'k') + "😀k\": 1"),
      "лишнее поле «" + std::string(39, 'k') + "?…»");
  row("a key of 40 letters", WithMember("", '"' + std::string(38, 'k') + "😀\": 1"),
      "лишнее поле «" + std::string(38, 'k') + "😀»");
  return rows;
}

class Refused : public ::testing::TestWithParam<RefusedFile> {};

TEST_P(Refused, WithItsReason) {
  EXPECT_EQ(Refusal(GetParam().Bytes), GetParam().Reason);
}

INSTANTIATE_TEST_SUITE_P(EstimateFile, Refused, ::testing::ValuesIn(RefusedFiles()),
                         [](const ::testing::TestParamInfo<RefusedFile>& row) {
                           std::string name = row.param.Name;
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

// Each field is named as the window shows it: its group's caption, then its own.
TEST(EstimateFile, EveryFieldIsNamedAsTheWindowDoes) {
  const struct {
    std::string key;
    std::string caption;
    std::vector<std::pair<std::string, std::string>> fields;
  } groups[] = {
      {"building",
       "Периметр ограждающих конструкций",
       {{"length", "Длина строения"},
        {"width", "Ширина строения"},
        {"cornerHeight", "Высота конструкции по углам"},
        {"totalAreaTicked", "Ввести общую площадь"},
        {"totalArea", "Общая площадь стен"}}},
      {"block",
       "Блок",
       {{"type", "Размеры"},
        {"length", "Длина"},
        {"width", "Ширина"},
        {"height", "Высота"},
        {"weight", "Вес"},
        {"price", "Цена"},
        {"wallThickness", "Толщина стен"},
        {"mortarJoint", "Толщина раствора в кладке"},
        {"meshInterval", "Кладочная сетка"}}},
      {"gables",
       "Фронтоны",
       {{"count", "Количество фронтонов"},
        {"width", "Ширина фронтона"},
        {"height", "Высота фронтона"},
        {"totalAreaTicked", "Ввести общую площадь"},
        {"totalArea", "Общая площадь фронтонов"}}},
      {"windows",
       "Оконные проемы",
       {{"count", "Количество окон"},
        {"size", "Размеры"},
        {"width", "Ширина окна"},
        {"height", "Высота окна"},
        {"totalAreaTicked", "Ввести общую площадь"},
        {"totalArea", "Общая площадь окон"}}},
      {"doors",
       "Дверные проемы",
       {{"count", "Количество дверей"},
        {"size", "Размеры"},
        {"width", "Ширина двери"},
        {"height", "Высота двери"},
        {"totalAreaTicked", "Ввести общую площадь"},
        {"totalArea", "Общая площадь дверей"}}},
  };
  for (const auto& group : groups) {
    for (const auto& [field, name] : group.fields) {
      const std::string path = group.key + '.' + field;
      EXPECT_EQ(Refusal(Without(path)), "нет поля «" + group.caption + " → " + name + "»") << path;
    }
  }
}

// A file names an order setting as the sheet names it: the file and the sheet never speak of
// one setting in two ways.
TEST(EstimateFile, EveryOrderSettingIsNamedAsTheSheetDoes) {
  for (const OrderSettingInfo& info : kOrderSettings) {
    EXPECT_EQ(Refusal(Without("order." + std::string(info.Key))),
              "нет поля «" + OrderSettingName(info.Setting) + "»")
        << info.Key;
  }
}

// What a saved report says it was calculated for: each value as its field shows it.
TEST(EstimateFile, DescribesTheInputs) {
  FormValues start;
  start.BuildingLength = "7";
  start.BuildingWidth = "8";
  start.CornerHeight = "3";
  start.TotalWallArea = "0";
  start.BlockItem = 1;
  start.BlockLength = "600";
  start.BlockWidth = "100";
  start.BlockHeight = "300";
  start.BlockWeight = "6.7";
  start.BlockPrice = "0";
  start.MortarJointItem = 3;
  start.MeshIntervalItem = 5;
  EXPECT_EQ(DescribeInputs(start),
            (std::vector<std::string>{"Строение: длина 7 м, ширина 8 м, высота по углам 3 м",
                                      "Фронтоны: нет", "Окна: нет", "Двери: нет",
                                      "Блок: 600*100*300 (D400)",
                                      "Размер блока: 600х100х300 мм, вес 6.7 кг, цена 0 р",
                                      "Кладка: стены в 0,5 бл., раствор 10 мм, сетка через 5 "
                                      "рядов"}));
  EXPECT_EQ(DescribeInputs(Sample()),
            (std::vector<std::string>{
                "Строение: общая площадь стен 1e3 м2", "Фронтоны: 2 шт, ширина 8 м, высота 2,5 м",
                "Окна: 9999 шт, общая площадь € м2", "Двери: нет", "Блок: свои размеры",
                "Размер блока: 625х-INFх250\u00a0 мм, вес 12,4 кг, цена \"кавычки\" и \\ "
                "обратная черта р",
                "Кладка: стены в 2,5 бл., раствор 2 мм, сетка через 2 ряда"}));
  // Every mesh item reads in the middle of the sentence with a small first letter.
  FormValues everyRow = start;
  everyRow.MeshIntervalItem = 0;
  EXPECT_EQ(DescribeInputs(everyRow).back(),
            "Кладка: стены в 0,5 бл., раствор 10 мм, сетка каждый ряд");
}

// Padded to just 1 MiB with blanks, a valid file still opens.
TEST(EstimateFile, OneMebibyteOpens) {
  std::string bytes = WriteEstimateFile(Sample());
  bytes.append(kMaxEstimateFileBytes - bytes.size(), ' ');
  EXPECT_EQ(ReadEstimateFile(bytes), Sample());
}

}  // namespace
}  // namespace blockcalc
