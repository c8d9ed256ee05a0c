#pragma once

// The window's hints (their texts are the form's, form/input_hints.h): when one appears and
// how long it stays.

#include <QProxyStyle>

class QWidget;

namespace blockcalc {

// A hint appears once the mouse has rested on a control for a quarter of a second, and stays
// five seconds.
inline constexpr int kHintDelayMs = 250;
inline constexpr int kHintShownMs = 5000;

// The hints that come with the layout of `window`: those of the count groups' total-area
// boxes.
void AssignLayoutHints(QWidget& window);
// The hints `window` gets when it is created, and how long each of its hints stays.
void AssignCreationHints(QWidget& window);

// The application's style with the hints' delay: Qt takes it from the style. To be set before
// any window has a control, since a later change of style restyles every one again.
class HintTimingStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override;
};

}  // namespace blockcalc
