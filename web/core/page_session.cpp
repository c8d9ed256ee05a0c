/*
 * Holds one estimate and answers the page's actions with a JSON snapshot of what to show. Form
 * edits go through Changed, which brings an open comparison up to date before State writes the
 * snapshot; files and links are read first and then go through Show to Calculate. The lines of the
 * report, the inputs recorded for it, the kept calculation and the order sheet belong together:
 * Calculate replaces them as one and New clears them as one. Edits after a calculation leave them
 * standing, and the snapshot then marks them as outdated by comparing the recorded inputs with the
 * form's.
 */
#include "web/core/page_session.h"

#include <cstdio>
#include <ctime>

#include "estimate_file/estimate_file.h"
#include "estimate_file/estimate_link.h"
#include "report/report_lines.h"
#include "web/core/form_page.h"
#include "web/core/json_text.h"

namespace blockcalc::web {

namespace {

// A message as the error box shows it: with its full stop, once.
std::string Sentence(std::string message) {
  // An empty message stays empty, since back() must not be called on an empty string. "No data"
  // becomes "No data.", while "No data." is left alone.
  if (!message.empty() && message.back() != '.') message += '.';
  return message;
}

// Today as the printed heading dates it: "18.12.2026".
std::string Today() {
  // The date is that of the local time zone, so it changes at local midnight.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
#ifdef _WIN32
  // The two platform calls take their arguments in opposite order. Both fill the caller's tm, not
  // the static one that plain localtime shares.
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  char date[32];
  // tm_mon counts from 0 and tm_year from 1900: 17, 11 and 126 print as "17.12.2026".
  std::snprintf(date, sizeof date, "%02d.%02d.%04d", local.tm_mday, local.tm_mon + 1,
                local.tm_year + 1900);
  return date;
}

}  // namespace

PageSession::PageSession() : comparison_(ComparisonTable::PageWording()) {}

std::string PageSession::Type(Field field, std::string_view text) {
  form_.Type(field, text);
  return Changed();
}

std::string PageSession::Pick(Field list, int item) {
  form_.Pick(list, item);
  return Changed();
}

std::string PageSession::Tick(Field box, bool ticked) {
  form_.Tick(box, ticked);
  return Changed();
}

std::string PageSession::Step(Field count, int steps) {
  form_.StepCount(count, steps);
  return Changed();
}

std::string PageSession::Leave(Field count) {
  form_.LeaveCount(count);
  return Changed();
}

std::string PageSession::Changed() {
  // Must come before State, which reads the comparison's rows as they stand. A closed comparison
  // is left stale, and OpenComparison recomputes it.
  if (comparing_) RecomputeComparison();
  return State();
}

// Goes around Changed: the sheet is remade from the kept calculation, and neither the report nor
// the comparison is recomputed.
std::string PageSession::TypeOrderSetting(OrderSetting setting, std::string_view text) {
  form_.TypeOrderSetting(setting, text);
  MakeSheet();
  return State();
}

std::string PageSession::PickOrderSetting(OrderSetting setting, int item) {
  form_.PickOrderSetting(setting, item);
  MakeSheet();
  return State();
}

void PageSession::MakeSheet() {
  // Without a calculation there is nothing to make a sheet from. The setting itself is already in
  // the form, so the first Calculate picks it up.
  if (!calculation_) {
    sheet_.reset();
    return;
  }
  // Takes the inputs kept with the calculation, not the form's present ones, so that a sheet
  // remade after an edit still agrees with the report shown. Only the order settings are read
  // fresh.
  sheet_ = MakeOrderSheet(calculation_->Input, calculation_->Report, form_.Order());
}

std::string PageSession::Calculate() {
  // Read once, so that the calculation and the inputs later kept for the sheet are the same.
  const EstimateInput input = form_.ReadInput();
  ReportData data = CalculateReportData(input);
  const CalculationReport report = RenderReport(data);
  // The box is emptied and refilled only once the calculation got that far; the sheet goes
  // with the report it is made from.
  if (report.Cleared) {
    // When the report is not cleared this whole block is skipped, and the previous lines, recorded
    // inputs, calculation and sheet stay together. The data is moved away only after RenderReport
    // has used it, and MakeSheet comes last because it reads calculation_.
    report_ = report.Lines;
    calculated_.Record(form_.Values());
    calculation_ = Calculation{input, std::move(data)};
    MakeSheet();
  }
  // A fault is looked at apart from Cleared, so one answer can carry both a new report and an
  // error box.
  if (!report.Fault) return State();
  const ErrorBox error{kApplicationName, Sentence(report.Fault->what())};
  return StateWith(&error);
}

std::string PageSession::New() {
  form_.New();
  report_.clear();
  calculated_.Clear();
  calculation_.reset();
  sheet_.reset();
  document_ = DocumentName();
  // The prices are taken from the form after its reset, and before Changed recomputes an open
  // comparison.
  comparison_.SetPrices(form_.BlockPrices());
  return Changed();
}

std::string PageSession::SaveChangesQuestion() const {
  return StateWith(nullptr, form_.HasUnsavedChanges());
}

void PageSession::RecomputeComparison() {
  comparison_.Recompute(form_.ReadInput(), form_.Item(Field::ComboBox_Brick),
                        form_.Text(Field::Edit_BrickPrice));
}

std::string PageSession::OpenComparison() {
  // Set before Changed, which recomputes only while this flag is on.
  comparing_ = true;
  return Changed();
}

std::string PageSession::CloseComparison() {
  comparing_ = false;
  return State();
}

std::string PageSession::SetPrice(int row, std::string_view price) {
  comparison_.SetPrice(row, std::string(price));
  // The table takes the price first, then the form gets the table's whole list, because saving and
  // sharing write the form's values. New and Show copy the other way, from form to table.
  form_.SetBlockPrices(comparison_.Prices());
  return State();
}

std::string PageSession::ClickHeading(int column) {
  comparison_.ClickHeading(column);
  return State();
}

std::string PageSession::ComparisonCsvName(int year, int month, int day) {
  char date[32];
  // Year first and padded with zeros, so names sort by date: 2026, 3, 7 gives "2026-03-07".
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", year, month, day);
  return std::string("Сравнение блоков ") + date + ".csv";
}

std::string PageSession::OrderCsv() const {
  return sheet_ ? OrderSheetCsv(*sheet_) : std::string();
}

std::string PageSession::OrderCsvName(int year, int month, int day) {
  char date[32];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", year, month, day);
  return std::string(kOrderSheetCaption) + " " + date + ".csv";
}

std::vector<std::string> PageSession::DescribedInputs() const {
  return calculated_.Described(form_.Values());
}

std::string PageSession::Open(std::string_view fileName, std::string_view bytes) {
  FormValues values;
  try {
    // Read into a local, so a refused file leaves the form, document and report untouched. Only
    // EstimateFileError becomes an error box; another exception passes to the caller.
    values = ReadEstimateFile(bytes);
  } catch (const EstimateFileError& e) {
    // Nothing of the page has changed.
    const ErrorBox error{kProgramName, Sentence("Не удалось открыть файл «" +
                                                std::string(fileName) + "»: " + e.what())};
    return StateWith(&error);
  }
  return Show(values, DocumentName(fileName));
}

std::string PageSession::Show(const FormValues& values, DocumentName document) {
  form_.Open(values);
  comparison_.SetPrices(form_.BlockPrices());
  document_ = std::move(document);
  // Calculate does not go through Changed, so an open comparison has to be recomputed here, after
  // both the inputs and the prices are in place.
  if (comparing_) RecomputeComparison();
  return Calculate();
}

std::string PageSession::ShareLink() {
  // What a saved file would hold: the counts brought into their range first.
  form_.PrepareToSave();
  // PrepareToSave may have changed counts in the form, which an open comparison must follow. The
  // form is not marked as saved: a link does not count as a save.
  if (comparing_) RecomputeComparison();
  try {
    return StateWith(nullptr, false, WriteEstimateLink(form_.Values()));
  } catch (const EstimateFileError& e) {
    const ErrorBox error{kProgramName,
                         Sentence(std::string("Не удалось сделать ссылку на расчёт: ") + e.what())};
    return StateWith(&error);
  }
}

std::string PageSession::OpenLink(std::string_view fragment) {
  FormValues values;
  try {
    values = ReadEstimateLink(fragment);
  } catch (const EstimateFileError& e) {
    // Nothing of the page has changed.
    const ErrorBox error{kProgramName,
                         Sentence(std::string("Не удалось открыть ссылку на расчёт: ") + e.what())};
    return StateWith(&error);
  }
  return Show(values, DocumentName());
}

std::string PageSession::Save() {
  form_.PrepareToSave();
  // The bytes are made before MarkSaved, so an exception while writing leaves the changes unsaved.
  // The caller gets the bytes alone; the new title and unsaved flag reach the page with the next
  // State.
  std::string bytes = WriteEstimateFile(form_.Values());
  form_.MarkSaved();
  // The download is the file from now on, as a file saved under another name on the desktop.
  document_ = DocumentName(document_.SaveName());
  return bytes;
}

std::string PageSession::State() const {
  return StateWith(nullptr);
}

std::string PageSession::StateWith(const ErrorBox* error, bool askToSave,
                                   std::string_view link) const {
  // JsonText places the commas but does not check the structure: each Key needs exactly one value
  // after it, and each Begin its End.
  JsonText json;
  json.BeginObject();
  json.Key("fields").BeginObject();
  // Goes through the enumerators by number, so Field must run from 0 to kFieldCount - 1 without
  // gaps.
  for (std::size_t i = 0; i < kFieldCount; ++i) {
    const auto field = static_cast<Field>(i);
    json.Key(NameOf(field)).BeginObject();
    json.Key("enabled").Bool(form_.Enabled(field));
    switch (KindOf(field)) {
      case FieldKind::Text:
        json.Key("text").String(form_.Text(field));
        break;
      case FieldKind::Count: {
        const int value = form_.CountValue(field);
        json.Key("text").String(form_.Text(field));
        json.Key("value").Int(value);
        json.Key("up").Bool(form_.CanStep(field, 1));
        json.Key("down").Bool(form_.CanStep(field, -1));
        break;
      }
      case FieldKind::List:
        json.Key("item").Int(form_.Item(field));
        break;
      case FieldKind::Box:
        json.Key("ticked").Bool(form_.Ticked(field));
        break;
    }
    json.EndObject();
  }
  json.EndObject();
  json.Key("groups").BeginObject();
  for (const CountGroup group : kCountGroups) {
    json.Key(MembersOf(group).Name).Bool(form_.Expanded(group));
  }
  json.EndObject();
  json.Key("report").Strings(report_);
  // The key is written even when there is nothing to say, with an empty text, unlike "error",
  // "link", "question" and "comparison", which are left out.
  json.Key("outdated").String(calculated_.Outdated(form_.Values()) ? kOutdatedReport : "");
  const bool unsaved = form_.HasUnsavedChanges();
  const DocumentTitle title = document_.Title(WindowTitle());
  json.Key("title").String(title.Marked(unsaved ? "*" : ""));
  json.Key("unsaved").Bool(unsaved);
  // The file the estimate was opened from or saved as, which the page names in itself too.
  json.Key("file").String(document_.HasFile() ? document_.SaveName() : std::string());
  // What paper carries above the report, as the desktop's PDF: the title without the mark of
  // unsaved changes, the date and the inputs.
  json.Key("print").BeginObject();
  json.Key("title").String(title.Text);
  json.Key("date").String(Today());
  json.Key("inputs").Strings(DescribedInputs());
  json.Key("note").String(calculated_.HasResult() ? "" : kNotCalculated);
  json.EndObject();
  WriteOrder(json);
  if (error) {
    json.Key("error").BeginObject();
    json.Key("caption").String(error->Caption);
    json.Key("text").String(error->Text);
    json.EndObject();
  }
  if (!link.empty()) json.Key("link").String(link);
  if (askToSave) {
    const SaveChangesWording question = document_.SaveChangesQuestion();
    json.Key("question").BeginObject();
    json.Key("caption").String(kProgramName);
    json.Key("text").String(question.Text);
    json.Key("detail").String(question.Detail);
    json.EndObject();
  }
  if (comparing_) {
    const ComparisonTable& t = comparison_;
    json.Key("comparison").BeginObject();
    json.Key("sortColumn").Int(t.SortColumn());
    json.Key("descending").Bool(t.SortOrder() == ComparisonTable::Order::Descending);
    json.Key("rows").BeginArray();
    // Rows are written in display order, but each carries its own number, which SetPrice expects
    // back. With a view order of 2, 0, 1 the first row written has "row" 2, and a price typed
    // there belongs to row 2, not 0.
    for (const int row : t.ViewOrder()) {
      json.BeginObject();
      json.Key("row").Int(row);
      json.Key("current").Bool(t.IsCurrent(row));
      json.Key("fault").Bool(t.IsFault(row));
      json.Key("priceEditable").Bool(t.PriceEditable(row));
      json.Key("cells").BeginArray();
      for (int c = 0; c < ComparisonTable::kColumns; ++c) {
        const ComparisonTable::Cell cell = t.At(row, c);
        json.BeginObject();
        json.Key("text").String(cell.Text);
        if (cell.Refused) json.Key("refused").Bool(true);
        if (!cell.Explanation.empty()) json.Key("note").String(cell.Explanation);
        if (!cell.Missing.empty()) json.Key("missing").String(cell.Missing);
        json.EndObject();
      }
      json.EndArray();
      json.EndObject();
    }
    json.EndArray();
    json.EndObject();
  }
  json.EndObject();
  return json.Take();
}

// Writes a key and its value, so it must be called while the outer object is open and no key is
// waiting for its value.
void PageSession::WriteOrder(JsonText& json) const {
  json.Key("order").BeginObject();
  json.Key("settings").BeginObject();
  // The settings are written with or without a sheet, so they can be filled in before the first
  // calculation.
  for (const OrderSettingInfo& info : kOrderSettings) {
    json.Key(info.Key).BeginObject();
    if (info.Kind == OrderSettingKind::List) {
      json.Key("item").Int(form_.OrderSettingItem(info.Setting));
    } else {
      json.Key("text").String(form_.OrderSettingText(info.Setting));
    }
    json.Key("refusal").String(form_.OrderSettingRefusal(info.Setting));
    json.EndObject();
  }
  json.EndObject();
  // What paper says the sheet was made with: the settings as they are, which the sheet follows.
  json.Key("described").Strings(DescribeOrderSettings(form_.Order()));
  // Compares the form's inputs with those recorded at the calculation; with no sheet the text
  // stays empty.
  json.Key("outdated").String(sheet_ && calculated_.Outdated(form_.Values()) ? kOutdatedOrder : "");
  if (sheet_) {
    const OrderSheet& sheet = *sheet_;
    json.Key("sheet").BeginObject();
    json.Key("ready").Bool(sheet.Ready());
    json.Key("reason").String(sheet.Reason);
    json.Key("refusals").Strings(sheet.Refusals);
    json.Key("lines").BeginArray();
    for (const OrderLine& line : sheet.Lines) {
      json.BeginObject();
      json.Key("what").String(line.What);
      json.Key("quantity").String(line.QuantityText);
      json.Key("price").String(line.PriceText);
      json.Key("cost").String(line.CostText);
      // Tells a line with a cost from one without, so the page need not judge by the cost's text.
      json.Key("priced").Bool(line.Cost.has_value());
      json.Key("note").String(line.NoteText);
      json.EndObject();
    }
    json.EndArray();
    json.Key("total").String(sheet.TotalText);
    json.Key("notes").Strings(sheet.Notes);
    json.Key("summary").BeginArray();
    for (const OrderSummaryLine& line : sheet.Summary) {
      // Each summary line is a pair, label then value, as in ["label","value"].
      json.BeginArray().String(line.Label).String(line.Value).EndArray();
    }
    json.EndArray();
    json.Key("print").Strings(OrderSheetPrintLines(sheet));
    json.EndObject();
  }
  json.EndObject();
}

}  // namespace blockcalc::web
