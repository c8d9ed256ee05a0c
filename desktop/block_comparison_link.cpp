/*
 * Keeps the comparison window and the estimate form in step in both directions. A form change
 * brings the estimate's prices into the table's model and, while the window is visible, recomputes
 * its rows. A price typed in the table goes back to the form with pricing_ set, so a change signal
 * raised during that call returns at once.
 */
#include "desktop/block_comparison_link.h"

#include "desktop/block_comparison.h"
#include "desktop/form_binding.h"
#include "desktop/qt_text.h"
#include "estimate_file/estimate_file.h"

namespace blockcalc {

BlockComparisonLink::BlockComparisonLink(QWidget& mainWindow, FormBinding& form)
    : mainWindow_(mainWindow), form_(form) {
  connect(&form, &FormBinding::changed, this, &BlockComparisonLink::FollowInputs);
}

void BlockComparisonLink::Show() {
  if (!window_) {
    window_ = new BlockComparisonWindow(&mainWindow_);
    window_->Model()->SetPrices(ToQStringList(form_.Form().BlockPrices()));
    window_->SetInputsDescription(
        [this] { return ToQStringList(DescribeInputs(form_.Form().Values())); });
    connect(window_->Model(), &BlockComparisonModel::priceEdited, this,
            &BlockComparisonLink::PriceEdited);
  }
  window_->show();
  // Has to follow show(): FollowInputs skips the recompute for a window that is not visible.
  FollowInputs();
  window_->raise();
  window_->activateWindow();
}

// Twelve estimates take microseconds: every change of an input recomputes them all.
void BlockComparisonLink::FollowInputs() {
  if (!window_ || pricing_) return;
  const EstimateForm& form = form_.Form();
  // Another estimate (opened, or a new one) has prices of its own.
  const QStringList prices = ToQStringList(form.BlockPrices());
  // Done before the visibility check, so a hidden window's model still holds the estimate's own
  // prices.
  if (window_->Model()->Prices() != prices) window_->Model()->SetPrices(prices);
  if (!window_->isVisible()) return;
  window_->Model()->Recompute(form.ReadInput(), form.Item(Field::ComboBox_Brick),
                              ToQString(form.Text(Field::Edit_BrickPrice)));
}

void BlockComparisonLink::PriceEdited() {
  pricing_ = true;
  form_.SetBlockPrices(ToUtf8List(window_->Model()->Prices()));
  pricing_ = false;
}

}  // namespace blockcalc
