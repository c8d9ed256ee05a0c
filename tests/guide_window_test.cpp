// The user's guide in the program: F1, wherever the keyboard is, and "Справка → Руководство"
// open it in a window of its own at its first heading; its contents lead to every section;
// Esc closes it; and it shows what the site's guide page shows, which cmark-gfm makes from the
// same Markdown.

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

#include <memory>

#include "desktop/form_calc.h"
#include "desktop/guide_window.h"
#include "tests/support/form_driver.h"

namespace blockcalc {

using testing::Find;

namespace {

// The guide's source in the repository, read as the test runs.
QString GuideSource() {
  QFile file(QStringLiteral(BLOCKCALC_GUIDE_MARKDOWN));
  if (!file.open(QIODevice::ReadOnly)) qFatal("cannot read %s", BLOCKCALC_GUIDE_MARKDOWN);
  return QString::fromUtf8(file.readAll());
}

// The text of the source's first heading of the first level.
QString FirstHeadingOfTheSource() {
  for (const QString& line : GuideSource().split(QLatin1Char('\n'))) {
    if (line.startsWith(QLatin1String("# "))) return line.mid(2).trimmed();
  }
  return {};
}

// What a document shows, block by block: each heading with its level, each list item with its
// list's kind, each table cell with its place, each line of preformatted text, each paragraph.
QStringList Content(const QTextDocument& document) {
  QStringList content;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    const QString text = block.text().simplified();
    if (text.isEmpty()) continue;
    const QTextCursor at(block);
    if (const int level = block.blockFormat().headingLevel()) {
      content.append(QStringLiteral("h%1 %2").arg(level).arg(text));
    } else if (const QTextTable* table = at.currentTable()) {
      const QTextTableCell cell = table->cellAt(at);
      content.append(QStringLiteral("cell %1,%2 %3").arg(cell.row()).arg(cell.column()).arg(text));
    } else if (const QTextList* list = block.textList()) {
      const bool numbered = list->format().style() == QTextListFormat::ListDecimal;
      content.append(QStringLiteral("%1 %2").arg(numbered ? "1." : "-", text));
    } else if (block.blockFormat().nonBreakableLines()) {
      // A block of preformatted text is one block or one a line, as the reader makes it.
      for (const QString& line : block.text().split(QChar::LineSeparator)) {
        if (!line.trimmed().isEmpty()) content.append(QStringLiteral("pre ") + line.simplified());
      }
    } else {
      content.append(QStringLiteral("p ") + text);
    }
  }
  return content;
}

// The fragments of the links a document holds, in order.
QStringList Links(const QTextDocument& document) {
  QStringList links;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QString href = it.fragment().charFormat().anchorHref();
      if (!href.isEmpty() && !links.contains(href)) links.append(href);
    }
  }
  return links;
}

// The heading of the section an anchor names, or an invalid block.
QTextBlock Section(const QTextDocument& document, const QString& anchor) {
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    if (block.blockFormat().headingLevel() == 0) continue;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      if (it.fragment().charFormat().anchorNames().contains(anchor)) return block;
    }
  }
  return {};
}

}  // namespace

class GuideWindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<TFormCalc> form_;

  GuideWindow* Guide() const { return form_->findChild<GuideWindow*>(QStringLiteral("FormGuide")); }
  QTextBrowser* Text() const {
    return Guide()->findChild<QTextBrowser*>(QStringLiteral("TextBrowser_Guide"));
  }
  // The guide window once it is on the screen; a test cannot go on without it.
  GuideWindow* Shown() {
    GuideWindow* guide = Guide();
    if (!guide || !QTest::qWaitForWindowExposed(guide)) qFatal("the guide did not show");
    return guide;
  }
  // Whether the heading `block` is in view at the top of the text, or as near it as the
  // text scrolls: a section near the end is shown with the end of the guide.
  bool AtTheTop(const QTextBlock& block) {
    QTextBrowser* text = Text();
    const QScrollBar* bar = text->verticalScrollBar();
    const QRectF place = text->document()->documentLayout()->blockBoundingRect(block);
    const qreal top = place.top();
    const bool inView =
        top >= bar->value() - 1 && place.bottom() <= bar->value() + text->viewport()->height();
    return inView && (top - bar->value() < 8 || bar->value() == bar->maximum());
  }

 private slots:
  void initTestCase() { testing::SilencePlatformNoise(); }
  void init() {
    form_ = std::make_unique<TFormCalc>();
    form_->show();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
  }
  void cleanup() { form_.reset(); }

  void menuItem() {
    const auto* help = Find<QMenu>(*form_, QStringLiteral("MenuHelp"));
    QStringList items;
    for (const QAction* item : help->actions()) {
      if (!item->isSeparator()) items.append(item->objectName());
    }
    QCOMPARE(items,
             (QStringList{QStringLiteral("MenuItem_Guide"), QStringLiteral("MenuItem_About")}));
    const auto* guide = help->findChild<QAction*>(QStringLiteral("MenuItem_Guide"));
    QCOMPARE(guide->text(), QStringLiteral("&Руководство"));
    QCOMPARE(guide->shortcut(), QKeySequence(Qt::Key_F1));
  }

  // F1 wherever the keyboard is in the main window, or in the comparison or the order sheet
  // beside it, and the menu item: the guide at its first heading, in the program's words.
  void opensAtItsFirstHeading_data() {
    QTest::addColumn<QString>("where");
    QTest::newRow("F1 in the first field") << QStringLiteral("Edit_b");
    QTest::newRow("F1 in a list") << QStringLiteral("ComboBox_WallThickness");
    QTest::newRow("F1 in a count field") << QStringLiteral("CSpinEdit_WindowCount");
    QTest::newRow("F1 on a button") << QStringLiteral("ButtonCalc");
    QTest::newRow("F1 in the report") << QStringLiteral("RichEdit");
    QTest::newRow("F1 in the comparison") << QStringLiteral("FormCompare");
    QTest::newRow("F1 in the order sheet") << QStringLiteral("FormOrder");
    QTest::newRow("Справка → Руководство") << QString();
  }
  void opensAtItsFirstHeading() {
    QFETCH(QString, where);
    if (where.isEmpty()) {
      Find<QMenuBar>(*form_, QStringLiteral("MainMenu"))
          ->findChild<QAction*>(QStringLiteral("MenuItem_Guide"))
          ->trigger();
    } else if (where.startsWith(QLatin1String("Form"))) {
      // A window beside the main one, opened by its key.
      QTest::keyClick(form_->windowHandle(),
                      where == QLatin1String("FormCompare") ? Qt::Key_B : Qt::Key_L,
                      Qt::ControlModifier);
      auto* beside = Find(*form_, where);
      QVERIFY(QTest::qWaitForWindowActive(beside));
      QTest::keyClick(beside->windowHandle(), Qt::Key_F1);
    } else {
      QWidget* control = Find(*form_, where);
      control->setFocus();
      QTRY_COMPARE(QApplication::focusWidget(), control);
      QTest::keyClick(form_->windowHandle(), Qt::Key_F1);
    }
    GuideWindow* guide = Shown();
    QCOMPARE(guide->windowTitle(),
             QStringLiteral("Руководство — Калькулятор полистиролбетонных блоков"));
    QVERIFY(QTest::qWaitForWindowActive(guide));
    QCOMPARE(QApplication::focusWidget(), Text());
    const QString first = FirstHeadingOfTheSource();
    QVERIFY2(!first.isEmpty(), "the guide's source has a first heading");
    const QTextBlock heading = Text()->document()->begin();
    QCOMPARE(heading.blockFormat().headingLevel(), 1);
    QCOMPARE(heading.text(), first);
    QCOMPARE(Text()->verticalScrollBar()->value(), 0);
    // Not a line of the source unread: the whole guide is in the window.
    QVERIFY(Text()->document()->blockCount() > 100);
  }

  void escClosesItAndF1BringsItBack() {
    QTest::keyClick(form_->windowHandle(), Qt::Key_F1);
    GuideWindow* guide = Shown();
    QVERIFY(QTest::qWaitForWindowActive(guide));
    QTest::keyClick(Text(), Qt::Key_Escape);
    QTRY_VERIFY(!guide->isVisible());
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    QTest::keyClick(form_->windowHandle(), Qt::Key_F1);
    QTRY_VERIFY(guide->isVisible());
    QCOMPARE(Guide(), guide);
  }

  // Every link of the guide leads to a section of it; followed from the keyboard (Tab to it,
  // Enter), the section's heading comes to the top.
  void itsContentsLeadToEverySection() {
    QTest::keyClick(form_->windowHandle(), Qt::Key_F1);
    Shown();
    QTextBrowser* text = Text();
    const QTextDocument& document = *text->document();
    const QStringList links = Links(document);
    QVERIFY2(links.size() >= 10, qPrintable(links.join(QLatin1Char(' '))));
    QStringList sections;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
      if (block.blockFormat().headingLevel() == 2) sections.append(block.text());
    }
    QStringList unlinked;
    for (const QString& link : links) {
      QVERIFY2(link.startsWith(QLatin1Char('#')), qPrintable(link));
      QVERIFY2(Section(document, link.mid(1)).isValid(), qPrintable(link + " leads nowhere"));
    }
    // The contents name every section but themselves.
    for (const QString& section : sections) {
      bool linked = false;
      for (const QString& link : links)
        linked = linked || Section(document, link.mid(1)).text() == section;
      if (!linked) unlinked.append(section);
    }
    QCOMPARE(unlinked, QStringList{QStringLiteral("Содержание")});
    // The contents' links, one by one from the top, as the keyboard reaches them.
    for (qsizetype i = 0; i < sections.size() - 1; ++i) {
      text->moveCursor(QTextCursor::Start);
      text->verticalScrollBar()->setValue(0);
      for (qsizetype tab = 0; tab <= i; ++tab) QTest::keyClick(text, Qt::Key_Tab);
      const QString link = text->textCursor().charFormat().anchorHref();
      const QTextBlock target = Section(document, link.mid(1));
      QVERIFY2(target.isValid(), qPrintable(link));
      QCOMPARE(target.text(), sections[i + 1]);
      QTest::keyClick(text, Qt::Key_Return);
      QTRY_VERIFY2(AtTheTop(target), qPrintable(target.text()));
      QVERIFY(text->verticalScrollBar()->value() > 0);
    }
  }

  // The page the site shows is made from the same Markdown by cmark-gfm: read back, it holds
  // the same headings, paragraphs, lists and tables as the window, word for word.
  void showsWhatTheSitePageShows() {
    const QString converter = QStandardPaths::findExecutable(QStringLiteral("cmark-gfm"));
#ifdef Q_OS_WIN
    if (converter.isEmpty()) QSKIP("cmark-gfm makes the site's page on the build machine only");
#endif
    QVERIFY2(!converter.isEmpty(), "cmark-gfm is missing: ./scripts/install-deps.sh installs it");
    QProcess cmark;
    cmark.start(converter, QString::fromUtf8(BLOCKCALC_GUIDE_HTML_OPTIONS).split(QLatin1Char(' ')));
    QVERIFY(cmark.waitForStarted());
    cmark.write(GuideSource().toUtf8());
    cmark.closeWriteChannel();
    QVERIFY(cmark.waitForFinished());
    QCOMPARE(cmark.exitCode(), 0);
    QTextDocument page;
    page.setHtml(QString::fromUtf8(cmark.readAllStandardOutput()));

    QTest::keyClick(form_->windowHandle(), Qt::Key_F1);
    Shown();
    const QStringList window = Content(*Text()->document());
    const QStringList site = Content(page);
    for (qsizetype i = 0; i < std::min(window.size(), site.size()); ++i) {
      QVERIFY2(window[i] == site[i],
               qPrintable(QStringLiteral("at %1: the window shows «%2», the page «%3»")
                              .arg(i)
                              .arg(window[i], site[i])));
    }
    QCOMPARE(window.size(), site.size());
    // Headings, lists and tables among them.
    for (const char* kind : {"h1 ", "h2 ", "h3 ", "- ", "1. ", "cell ", "pre "}) {
      QVERIFY2(window.filter(QRegularExpression(QStringLiteral("^") +
                                                QRegularExpression::escape(QLatin1String(kind))))
                       .size() > 0,
               kind);
    }
  }
};

}  // namespace blockcalc

QTEST_MAIN(blockcalc::GuideWindowTest)
#include "guide_window_test.moc"
