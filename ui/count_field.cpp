#include "ui/count_field.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>

#include "engine/numbers.h"

namespace blockcalc {

namespace {
constexpr int kButtonWidth = 16;
}

CountField::CountField(QWidget* parent)
    : QWidget(parent),
      edit_(new QLineEdit(this)),
      up_(new QToolButton(this)),
      down_(new QToolButton(this)) {
  edit_->setText(QStringLiteral("0"));
  setFocusProxy(edit_);
  setFocusPolicy(edit_->focusPolicy());
  for (QToolButton* button : {up_, down_}) {
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRepeat(true);
  }
  up_->setArrowType(Qt::UpArrow);
  down_->setArrowType(Qt::DownArrow);
  edit_->installEventFilter(this);
  connect(edit_, &QLineEdit::textChanged, this, &CountField::changed);
  connect(up_, &QToolButton::clicked, this, [this] { stepBy(1); });
  connect(down_, &QToolButton::clicked, this, [this] { stepBy(-1); });
}

QString CountField::text() const {
  return edit_->text();
}

void CountField::setText(const QString& text) {
  edit_->setText(text);
}

int CountField::value() {
  if (const auto v = ParseWholeNumber(edit_->text().toStdString())) return *v;
  setText(QStringLiteral("0"));
  return 0;
}

void CountField::setValue(int value) {
  setText(QString::number(std::clamp(value, kMinimum, kMaximum)));
}

void CountField::stepBy(int steps) {
  if (!isEnabled()) return;
  const long long next =
      static_cast<long long>(value()) + static_cast<long long>(steps) * kIncrement;
  setValue(static_cast<int>(std::clamp<long long>(next, kMinimum, kMaximum)));
}

void CountField::leave() {
  const int v = value();
  if (std::clamp(v, kMinimum, kMaximum) != v) setValue(v);
}

bool CountField::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edit_) {
    if (event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
        stepBy(key->key() == Qt::Key_Up ? 1 : -1);
        return true;
      }
    } else if (event->type() == QEvent::FocusOut) {
      // Leaving means the focus moved to another control. Switching to another window,
      // opening a popup or closing the window keeps this field the active one.
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
      if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) leave();
    }
  }
  return QWidget::eventFilter(watched, event);
}

void CountField::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const int w = width();
  const int h = height();
  edit_->setGeometry(0, 0, w - kButtonWidth, h);
  up_->setGeometry(w - kButtonWidth, 0, kButtonWidth, h / 2);
  down_->setGeometry(w - kButtonWidth, h / 2, kButtonWidth, h - h / 2);
}

}  // namespace blockcalc
