#include "desktop/order_sheet_link.h"

#include "desktop/form_binding.h"
#include "desktop/order_sheet_window.h"

namespace blockcalc {

OrderSheetLink::OrderSheetLink(QWidget& mainWindow, FormBinding& form)
    : mainWindow_(mainWindow), form_(form) {
  connect(&form, &FormBinding::changed, this, &OrderSheetLink::FollowInputs);
}

void OrderSheetLink::Show() {
  if (!window_) {
    window_ = new OrderSheetWindow(&mainWindow_);
    connect(window_, &OrderSheetWindow::settingTyped, &form_, &FormBinding::TypeOrderSetting);
    connect(window_, &OrderSheetWindow::settingPicked, &form_, &FormBinding::PickOrderSetting);
  }
  // Shown the estimate before it shows: it opens with its sheet made.
  window_->Follow(form_.Form());
  window_->show();
  window_->raise();
  window_->activateWindow();
}

// One estimate and its sheet take microseconds: every change of an input makes it again.
void OrderSheetLink::FollowInputs() {
  if (window_ && window_->isVisible()) window_->Follow(form_.Form());
}

}  // namespace blockcalc
