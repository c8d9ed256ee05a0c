// The report box's menu: copying the report, saving it as a PDF, printing it through the
// print dialog, and the comparison and the order sheet of the estimate.

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QTextDocument>
#include <QTextEdit>

#include "desktop/dated_files.h"
#include "desktop/error_box.h"
#include "desktop/form_calc.h"
#include "desktop/main_menu.h"
#include "desktop/print/report_pdf.h"
#include "desktop/print/report_print.h"
#include "desktop/qt_text.h"
#include "desktop/user_dialogs.h"
#include "form/calculated_inputs.h"

namespace blockcalc {

void TFormCalc::BuildReportMenu() {
  reportMenu_ = new QMenu(reportBox_);
  reportMenu_->setObjectName(QStringLiteral("PopupMenu_Report"));
  const auto add = [this](const char* name, const QString& text) {
    QAction* item = reportMenu_->addAction(text);
    item->setObjectName(QString::fromLatin1(name));
    return item;
  };
  // The box itself answers Ctrl+C and Ctrl+A; the menu only shows the keys.
  copyItem_ = add("MenuItem_Copy", QStringLiteral("Копировать"));
  copyItem_->setShortcut(QKeySequence::Copy);
  selectAllItem_ = add("MenuItem_SelectAll", QStringLiteral("Выделить всё"));
  selectAllItem_->setShortcut(QKeySequence::SelectAll);
  reportMenu_->addSeparator();
  QAction* savePdfItem = add("MenuItem_SavePdf", QStringLiteral("Сохранить в PDF…"));
  QAction* printItem = add("MenuItem_Print", QStringLiteral("Печать…"));
  reportMenu_->addSeparator();
  QAction* compareItem = add("MenuItem_ReportCompare", QStringLiteral("Сравнить блоки…"));
  compareItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
  connect(compareItem, &QAction::triggered, this, &TFormCalc::MenuItem_CompareClick);
  QAction* orderItem = add("MenuItem_ReportOrder", QStringLiteral("Что купить…"));
  orderItem->setShortcut(OrderSheetKeys());
  connect(orderItem, &QAction::triggered, this, &TFormCalc::MenuItem_OrderClick);
  connect(copyItem_, &QAction::triggered, reportBox_, &QTextEdit::copy);
  connect(selectAllItem_, &QAction::triggered, reportBox_, &QTextEdit::selectAll);
  connect(savePdfItem, &QAction::triggered, this, &TFormCalc::MenuItem_SavePdfClick);
  connect(printItem, &QAction::triggered, this, &TFormCalc::MenuItem_PrintClick);
}

void TFormCalc::RichEditContextPopup(const QPoint& position) {
  if (!reportMenu_) BuildReportMenu();
  copyItem_->setEnabled(reportBox_->textCursor().hasSelection());
  selectAllItem_->setEnabled(!reportBox_->document()->isEmpty());
  // The position is the viewport's, as for every scroll area.
  reportMenu_->popup(reportBox_->viewport()->mapToGlobal(position));
}

// The report as a PDF, under a name the user picks, with today's date suggested in it. The
// inputs above it are those it was calculated from, whatever the fields hold now; before any
// calculation, the fields' inputs, and a line saying that there are no results.
void TFormCalc::MenuItem_SavePdfClick() {
  const DatedFile file = AskDatedPdfName(this, QStringLiteral("Расчёт"), DialogFolder());
  if (file.Path.isEmpty()) return;
  QTextDocument none;
  none.setDefaultFont(reportBox_->document()->defaultFont());
  none.setPlainText(ToQString(kNotCalculated));
  const QTextDocument& report = calculated_.HasResult() ? *reportBox_->document() : none;
  try {
    SaveReportPdf(
        report,
        {TitleAsShown(*this), file.Date, ToQStringList(calculated_.Described(ReadFields()))},
        file.Path);
  } catch (const SaveError& e) {
    ShowOwnErrorBox(e.message());
  }
}

// The report printed as "Печать" prints it, on the printer, pages and copies the user sets in
// the print dialog.
void TFormCalc::MenuItem_PrintClick() {
  PrintThroughDialog(this, *reportBox_->document(), QString::fromUtf16(kPrintJobName));
}

}  // namespace blockcalc
