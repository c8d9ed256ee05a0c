#include "desktop/guide_window.h"

#include <QFile>
#include <QKeyEvent>
#include <QScreen>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

#include "desktop/error_box.h"
#include "desktop/qt_text.h"
#include "guide/guide.h"

namespace blockcalc {

namespace {

// A page of text reads best at about 80 characters to the line.
constexpr int kDesignedWidth = 720;
constexpr int kDesignedHeight = 760;

// Every heading is a place the contents can link to, by the anchor the site's page gives it,
// with room above it; the tables are ruled with single lines.
void PrepareGuide(QTextDocument& document) {
  SectionAnchors anchors;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    if (block.blockFormat().headingLevel() == 0) continue;
    QTextCursor heading(block);
    QTextBlockFormat spacing;
    spacing.setTopMargin(block.blockNumber() == 0 ? 0 : 14);
    spacing.setBottomMargin(6);
    heading.mergeBlockFormat(spacing);
    heading.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    QTextCharFormat anchor;
    anchor.setAnchor(true);
    anchor.setAnchorNames({ToQString(anchors.Next(ToUtf8(block.text())))});
    heading.mergeCharFormat(anchor);
  }
  for (QTextFrame* frame : document.rootFrame()->childFrames()) {
    auto* table = qobject_cast<QTextTable*>(frame);
    if (!table) continue;
    QTextTableFormat format = table->format();
    format.setBorderCollapse(true);
    format.setBorder(1);
    format.setCellSpacing(0);
    format.setCellPadding(4);
    table->setFormat(format);
  }
}

}  // namespace

QString GuideMarkdown() {
  QFile file(QStringLiteral(":/guide/guide.md"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

GuideWindow::GuideWindow(QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Window), mainWindow_(mainWindow) {
  setObjectName(QStringLiteral("FormGuide"));
  setWindowTitle(ToQString(kGuideName) + QStringLiteral(" — ") + QString::fromUtf16(kProgramName));

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  text_ = new QTextBrowser(this);
  text_->setObjectName(QStringLiteral("TextBrowser_Guide"));
  text_->setAccessibleName(ToQString(kGuideName));
  // The links are the guide's own; none leads out of it.
  text_->setOpenLinks(false);
  text_->setOpenExternalLinks(false);
  connect(text_, &QTextBrowser::anchorClicked, this, &GuideWindow::FollowLink);
  text_->document()->setDocumentMargin(16);
  text_->document()->setMarkdown(GuideMarkdown());
  PrepareGuide(*text_->document());
  // From its beginning.
  text_->moveCursor(QTextCursor::Start);
  layout->addWidget(text_);
  resize(kDesignedWidth, kDesignedHeight);
}

void GuideWindow::ShowGuide() {
  if (!placed_) PlaceOverMainWindow();
  show();
  raise();
  activateWindow();
  text_->setFocus();
}

void GuideWindow::FollowLink(const QUrl& link) {
  if (link.hasFragment() && link.scheme().isEmpty() && link.path().isEmpty()) {
    text_->scrollToAnchor(link.fragment());
  }
}

// Centred over the main window, as large as designed where the screen has room, and all of it
// on the screen.
void GuideWindow::PlaceOverMainWindow() {
  placed_ = true;
  const QScreen* screen = mainWindow_ ? mainWindow_->screen() : this->screen();
  if (!screen) return;
  const QRect room = screen->availableGeometry();
  // Room for a frame as well.
  const QSize size = QSize(kDesignedWidth, kDesignedHeight).boundedTo(room.size() - QSize(16, 40));
  resize(size);
  const QPoint centre = mainWindow_ ? mainWindow_->frameGeometry().center() : room.center();
  QPoint at = centre - QPoint(size.width() / 2, size.height() / 2);
  at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - size.width())));
  at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() - size.height())));
  move(at);
}

void GuideWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace blockcalc
