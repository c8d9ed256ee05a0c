#pragma once

// The Qt-free parts of the program hold texts as UTF-8; the window's widgets hold QStrings.

#include <QString>
#include <QStringList>

#include <string>
#include <string_view>
#include <vector>

namespace blockcalc {

inline QString ToQString(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

inline std::string ToUtf8(const QString& text) {
  return text.toStdString();
}

inline QStringList ToQStringList(const std::vector<std::string>& utf8) {
  QStringList texts;
  texts.reserve(static_cast<qsizetype>(utf8.size()));
  for (const std::string& text : utf8) texts.append(ToQString(text));
  return texts;
}

inline std::vector<std::string> ToUtf8List(const QStringList& texts) {
  std::vector<std::string> utf8;
  utf8.reserve(static_cast<std::size_t>(texts.size()));
  for (const QString& text : texts) utf8.push_back(ToUtf8(text));
  return utf8;
}

}  // namespace blockcalc
