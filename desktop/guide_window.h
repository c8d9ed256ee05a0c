#pragma once

#include <QString>
#include <QWidget>

class QKeyEvent;
class QTextBrowser;
class QUrl;

namespace blockcalc {

// "Руководство": the user's guide in a window of its own beside the main one, from the
// Markdown compiled into the program (docs/guide.md); no browser, no network. Its contents
// link to its sections, by keyboard too (Tab to a link, Enter); Esc closes it. It keeps
// nothing: each run shows the guide from its beginning.
class GuideWindow : public QWidget {
  Q_OBJECT

 public:
  explicit GuideWindow(QWidget* mainWindow);

  // Shown (first beside the main window), brought to the front, with the keyboard in the text.
  void ShowGuide();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // A link of the contents to a section of the guide; the guide has no other links.
  void FollowLink(const QUrl& link);
  void PlaceOverMainWindow();

  QWidget* mainWindow_;
  QTextBrowser* text_ = nullptr;
  bool placed_ = false;
};

// The guide's Markdown as the program carries it.
QString GuideMarkdown();

}  // namespace blockcalc
