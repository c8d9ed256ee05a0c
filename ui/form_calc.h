#pragma once

#include <QWidget>

#include <functional>

#include "engine/estimate.h"
#include "estimate_file/estimate_file.h"

class QAction;
class QCheckBox;
class QComboBox;
class QKeyEvent;
class QGroupBox;
class QLabel;
class QLayout;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QScrollArea;
class QTextEdit;
class QVBoxLayout;

namespace blockcalc {

class BlockComparisonWindow;
class CountGroupBox;

// The calculator's one window: the inputs of an estimate in a scrolling column at the left,
// the report at the right.
//
// Every control carries a fixed objectName (`Edit_b`, `CSpinEdit_WindowCount`, `RichEdit`):
// the names the tests, the hints and the user documentation know the controls by. The C++
// members say what a control holds (`lengthEdit_` is `Edit_b`).
//
// Naming, here and in every file of ours: a handler is named after its control and the event
// it handles, `ButtonCalcClick` when `ButtonCalc` is clicked; a check box is clicked whenever
// its tick changes, by the user or by code (Qt's `toggled`), since every rule that reads the
// box must run then. Our own functions are PascalCase; Qt's overrides, signals and properties
// keep Qt's names. The fields of our structs are PascalCase, constants kPascalCase (the block
// catalogue, BlockCatalogue, keeps the name it is known by).
class TFormCalc : public QWidget {
  Q_OBJECT

 public:
  explicit TFormCalc(QWidget* parent = nullptr);
  ~TFormCalc() override;

  // Every input of an estimate as the fields show it now, enabled or not.
  EstimateInput ReadEstimateInput() const;
  // The same as the fields show their texts, lists and boxes: what an estimate file keeps.
  FormValues ReadFields() const;

  // Opens the estimate file `path` as "Открыть…" does once the user has chosen it: the fields
  // show it and the estimate is calculated; a file that cannot be opened leaves the window as
  // it was and the error box says why. For a file named on the command line or dropped.
  void OpenEstimate(const QString& path);

 protected:
  // A window whose creation handler first runs `firstCreateStep`: for checking what the user
  // sees when setting the window up fails.
  TFormCalc(QWidget* parent, std::function<void()> firstCreateStep);

  bool eventFilter(QObject* watched, QEvent* event) override;
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildLayout();
  void BuildBuildingGroup(QVBoxLayout* column);
  void BuildBlockGroup(QVBoxLayout* column);
  void BuildButtonPanel(QVBoxLayout* column);
  void BuildReportBox();
  void SetTabOrder();
  void ConnectHandlers();
  void FillBlockSelector();
  // The hints of the window, all in form_hints.cpp: the three that come with the layout, and
  // the rest when the window is created.
  void AssignLayoutHints();
  void AssignHints();
  void RealignColumn();
  // Count fields that hold no whole number show "0" from now on, as reading them means.
  void ResetInvalidCounts();

  void FormCreate();
  void CheckBox_SClick();
  void ComboBox_BrickChange();
  void ButtonCalcClick();
  void ButtonPrintClick();
  void LabelSiteClick();

  // The name of every print job of the report, whichever way it is printed.
  static constexpr char16_t kPrintJobName[] = u"Расчет";
  // The last page the print dialog lets the user ask for: far more than any report has.
  static constexpr int kMaxPrintPage = 9999;

  // The report box's own menu: copying, saving as a PDF and printing through the dialog.
  void BuildReportMenu();
  // The menu bar and the estimate as a document (form_document.cpp).
  void BuildMenuBar(QLayout* client);
  void KeepClientAreaBelowTheBar();
  // The menus from the keyboard on either layout: F10, Alt with a menu's letter of the
  // Russian or the Latin layout, an item's letter of either once its menu is open. An Alt
  // combination that opens nothing is swallowed, never typed into a field. True when the
  // key was taken.
  bool MenuKeyPress(QObject* watched, QKeyEvent* key);
  void WatchForChanges();
  void FieldChanged();
  void SetFields(const FormValues& fields);
  void ShowDocumentInTitle();
  QString DocumentName() const;
  // Whether the inputs differ from what was last saved or opened, or, with no file, from the
  // start values: typing a value and typing it back leaves nothing to save.
  bool HasUnsavedChanges() const;
  void ShowUnsavedChanges();
  // Asks whether to save the inputs' changes before they are lost, and saves them if the
  // user says so; false when the user cancels, or saving failed.
  bool SaveChangesFirst();
  bool SaveEstimate(const QString& path);
  bool FileDropEvent(QEvent* event);
  void MenuItem_NewClick();
  void MenuItem_OpenClick();
  // Both true once the estimate is in a file.
  bool MenuItem_SaveClick();
  bool MenuItem_SaveAsClick();
  void MenuItem_ExitClick();
  void MenuItem_AboutClick();
  // "Сравнить блоки…": the comparison window, made the first time, kept in step with the
  // fields from then on.
  void MenuItem_CompareClick();
  void UpdateComparison();
  void ComparisonPriceEdited();
  // The maker's site with the version, as the link opens it.
  static QString SiteAddress();
  void RichEditContextPopup(const QPoint& position);
  void MenuItem_SavePdfClick();
  void MenuItem_PrintClick();

  QScrollArea* inputColumn_ = nullptr;
  QWidget* columnContent_ = nullptr;

  QGroupBox* buildingGroup_ = nullptr;
  QLineEdit* lengthEdit_ = nullptr;
  QLineEdit* widthEdit_ = nullptr;
  QLineEdit* cornerHeightEdit_ = nullptr;
  QCheckBox* totalWallAreaBox_ = nullptr;
  QLineEdit* totalWallAreaEdit_ = nullptr;

  QGroupBox* blockGroup_ = nullptr;
  QComboBox* blockSelector_ = nullptr;
  QLineEdit* blockLengthEdit_ = nullptr;
  QLineEdit* blockWidthEdit_ = nullptr;
  QLineEdit* blockHeightEdit_ = nullptr;
  QLineEdit* blockWeightEdit_ = nullptr;
  QLineEdit* blockPriceEdit_ = nullptr;
  QComboBox* wallThicknessList_ = nullptr;
  QComboBox* mortarJointList_ = nullptr;
  QComboBox* meshIntervalList_ = nullptr;

  CountGroupBox* gableGroup_ = nullptr;
  CountGroupBox* windowGroup_ = nullptr;
  CountGroupBox* doorGroup_ = nullptr;

  QWidget* buttonPanel_ = nullptr;
  QPushButton* calculateButton_ = nullptr;
  QPushButton* printButton_ = nullptr;
  QLabel* siteLabel_ = nullptr;

  QTextEdit* reportBox_ = nullptr;
  QMenu* reportMenu_ = nullptr;  // made the first time it is opened
  QAction* copyItem_ = nullptr;
  QAction* selectAllItem_ = nullptr;

  QMenuBar* menuBar_ = nullptr;
  int barHeight_ = 0;       // as the window's size last took it into account
  QString baseTitle_;       // the title with the version, without a document
  QString documentPath_;    // the estimate file the window shows, if any
  FormValues startFields_;  // what the fields show when the window opens
  FormValues savedFields_;  // as last saved or opened; the start values without a file
  BlockComparisonWindow* comparison_ = nullptr;
  QStringList blockPrices_;  // typed in the comparison, for the window's life
  bool settingFields_ = false;

  std::function<void()> firstCreateStep_;
};

}  // namespace blockcalc
