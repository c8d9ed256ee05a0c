#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace blockcalc {

// What one count group of the window shows.
struct CountGroupFields {
  int Count = 0;     // 0 to 9999
  int SizeItem = 0;  // the size list's item; 0 in a group without one (the gables)
  QString Width;
  QString Height;
  bool UseTotalArea = false;
  QString TotalArea;

  bool operator==(const CountGroupFields&) const = default;
};

// Every input of an estimate as the window shows it: texts exactly as typed, the item of each
// list, the ticks of the boxes, the counts.
struct EstimateFields {
  QString BuildingLength;
  QString BuildingWidth;
  QString CornerHeight;
  bool UseTotalWallArea = false;
  QString TotalWallArea;

  int BlockItem = 0;  // 0 is "Свои размеры", then the catalogue's blocks
  QString BlockLength;
  QString BlockWidth;
  QString BlockHeight;
  QString BlockWeight;
  QString BlockPrice;
  int WallThicknessItem = 0;
  int MortarJointItem = 0;
  int MeshIntervalItem = 0;

  CountGroupFields Gables;
  CountGroupFields Windows;
  CountGroupFields Doors;

  // The prices typed for the catalogue's blocks in the comparison, one text each in the
  // catalogue's order; empty where none was kept (a file written before they were).
  QStringList BlockPrices;

  bool operator==(const EstimateFields&) const = default;
};

// The file's own name for its format, and the newest version of it this program writes and
// reads.
inline constexpr char kEstimateFormatName[] = "blockcalc-estimate";
inline constexpr int kEstimateFormatVersion = 1;
// The largest file that is read at all.
inline constexpr qsizetype kMaxEstimateFileBytes = 1 << 20;
// The longest text a field holds.
inline constexpr qsizetype kMaxFieldText = 32767;
inline constexpr int kMaxCount = 9999;

// A file that is no estimate this program can open. what() is the reason in Russian (UTF-8),
// as a sentence part without a full stop, naming a field as the window does:
// "нет поля «Периметр ограждающих конструкций → Длина строения»".
class EstimateFileError : public std::runtime_error {
 public:
  explicit EstimateFileError(const QString& reason);
  const QString& reason() const { return reason_; }

 private:
  QString reason_;
};

// The estimate as the file's bytes: UTF-8 JSON, indented for a person who opens it. A control
// character in a text is written as the blank a field shows it as, so the file opens again.
QByteArray WriteEstimateFile(const EstimateFields& fields);

// The estimate a file holds. Strict: the bytes must be UTF-8 JSON of this format, of a
// version not newer than this program's, with every field present once, of its type and
// within what the window's field takes (a text without control characters or half a surrogate
// pair), and nothing else. Throws EstimateFileError.
EstimateFields ReadEstimateFile(const QByteArray& bytes);

// The inputs in a few lines of Russian, each value as its field shows it: what a saved or
// printed report says it was calculated for.
QStringList DescribeInputs(const EstimateFields& fields);

}  // namespace blockcalc
