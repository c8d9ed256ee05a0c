#pragma once

// One estimate as the page works on it: the form model with its rules, the report as the
// page shows it, the order sheet beside it, the document (its name, what is unsaved) and the
// comparison. Every call is one thing the user did, and answers with what the page must show
// now, as JSON text, so that the page's script only copies it into the document.
//
// The order sheet is made from the calculation the report shows, as the report is: the
// building's, openings' and block's inputs reach it through "Расчитать", while the buyer's
// settings apply to it at once (they change no line of the report, and leave it up to date).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "comparison/comparison_table.h"
#include "engine/estimate.h"
#include "form/calculated_inputs.h"
#include "form/document_name.h"
#include "form/estimate_form.h"
#include "order/order_sheet.h"
#include "report/report_lines.h"

namespace blockcalc::web {

class JsonText;

class PageSession {
 public:
  PageSession();

  // The user's edits, as the form model takes them. Each answers with State().
  std::string Type(Field field, std::string_view text);
  std::string Pick(Field list, int item);
  std::string Tick(Field box, bool ticked);
  std::string Step(Field count, int steps);
  std::string Leave(Field count);

  // A setting of the order sheet typed or picked: the sheet made again at once, from the
  // calculation shown. Each answers with State().
  std::string TypeOrderSetting(OrderSetting setting, std::string_view text);
  std::string PickOrderSetting(OrderSetting setting, int item);

  // "Расчитать": State() with the report and the order sheet and, where the calculation
  // faulted, the error box's caption and text.
  std::string Calculate();

  // A file opened, chosen or dropped: shown and calculated, as the window opens one; refused
  // with the error box's caption and text, the page as it was.
  std::string Open(std::string_view fileName, std::string_view bytes);
  // "Сохранить": the file's bytes, the desktop's format; what the page shows is saved then.
  // A count beyond its range is brought into it first, as the desktop saves it. From then on
  // the estimate is named by the name its download is offered under (a new one «Расчёт»).
  std::string Save();
  // The name the saved file is offered under.
  std::string SaveName() const { return document_.SaveName(); }

  // "Ссылка на расчёт": State() with "link", the fragment of an address (without its "#") that
  // holds the inputs as "Сохранить" saves them; the error box where they do not fit a link.
  std::string ShareLink();
  // The fragment of the page's address, as the page opened with it or it changed: shown and
  // calculated as an opened file, with no file; refused with the error box's caption and text,
  // the page as it was.
  std::string OpenLink(std::string_view fragment);

  // "Новый расчёт": the start values, an empty report, no file.
  std::string New();

  // Before a new estimate or another file replaces the inputs: State(), with the question the
  // page must ask first while anything is unsaved ("Сохранить / Не сохранять / Отмена").
  std::string SaveChangesQuestion() const;

  // What the page shows: every input's text, item, tick and enabled state (a count's steps
  // as the form offers them), which groups are open, the report's lines and, while the inputs
  // are no longer those it was calculated from, the line that says so, the title, whether
  // anything is unsaved, the file's name, what paper carries above the report, the order
  // sheet's settings (each text or item and its refusal) and, once anything is calculated, its
  // sheet (lines, total, notes, summary, or the reason there is none, and its printed lines),
  // and the comparison while it is open.
  std::string State() const;

  // The comparison: opened (computed for the form as it is), closed, a price typed in row
  // `row` of the catalogue, a heading clicked. Each answers with State().
  std::string OpenComparison();
  std::string CloseComparison();
  std::string SetPrice(int row, std::string_view price);
  std::string ClickHeading(int column);
  std::string ComparisonCsv() const { return comparison_.Csv(); }
  // The file name a download of the table is offered under, for the day given.
  static std::string ComparisonCsvName(int year, int month, int day);

  // The order sheet shown, as the desktop writes it for a spreadsheet; empty before any
  // calculation.
  std::string OrderCsv() const;
  // The file name a download of the sheet is offered under, for the day given.
  static std::string OrderCsvName(int year, int month, int day);

  const EstimateForm& Form() const { return form_; }
  const DocumentName& Document() const { return document_; }
  const std::vector<std::string>& ReportLines() const { return report_; }
  const ComparisonTable& Comparison() const { return comparison_; }
  // The order sheet of the calculation shown; nothing before any.
  const std::optional<OrderSheet>& Sheet() const { return sheet_; }

 private:
  struct ErrorBox {
    std::string_view Caption;
    std::string Text;
  };

  // The form's inputs changed: a comparison that is open follows them.
  std::string Changed();
  void RecomputeComparison();
  std::string StateWith(const ErrorBox* error, bool askToSave = false,
                        std::string_view link = {}) const;
  // Another estimate shown and calculated: an opened file's (named by the file) or a link's
  // (no file).
  std::string Show(const FormValues& values, DocumentName document);
  // The inputs the report was calculated from (before any, the inputs now), in lines, as the
  // estimate file describes them.
  std::vector<std::string> DescribedInputs() const;
  // The order sheet of the calculation shown, with the settings as they are now.
  void MakeSheet();
  void WriteOrder(JsonText& json) const;

  // The calculation the report shows, which the order sheet is made from.
  struct Calculation {
    EstimateInput Input;
    ReportData Report;
  };

  EstimateForm form_;
  std::vector<std::string> report_;
  CalculatedInputs calculated_;  // what report_ was calculated from
  std::optional<Calculation> calculation_;
  std::optional<OrderSheet> sheet_;
  DocumentName document_;
  ComparisonTable comparison_;
  bool comparing_ = false;
};

// The error box's caption of a calculation's fault: the application's own name, as the
// desktop's box shows it.
inline constexpr std::string_view kApplicationName = "blockcalc";
// The caption of the boxes of the program's own features (opening and saving files).
inline constexpr std::string_view kProgramName = "Калькулятор полистиролбетонных блоков";
// Above a report whose inputs have changed since it was calculated.
inline constexpr std::string_view kOutdatedReport =
    "Данные изменены после расчёта\u00A0— отчёт ниже относится к прежним данным. Нажмите "
    "«Расчитать».";
// Above the order sheet while the report is outdated: the sheet is made from the same
// calculation.
inline constexpr std::string_view kOutdatedOrder =
    "Данные изменены после расчёта\u00A0— заказ ниже составлен по прежним данным. Нажмите "
    "«Расчитать».";

}  // namespace blockcalc::web
