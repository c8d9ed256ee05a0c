#pragma once

#include <QString>

class QWidget;

namespace blockcalc {

// "О программе": the title, the version, the maker's site, and what the program owes to Qt
// (its licence, where its source is, how another Qt takes its place: the system's own on
// Linux, the relink kit on Windows); its "О Qt" button shows Qt's own box.
void ShowAboutBox(QWidget* parent, const QString& siteAddress);

// The text of that box, in rich text: for the box and for its tests.
QString AboutText(const QString& siteAddress);

}  // namespace blockcalc
