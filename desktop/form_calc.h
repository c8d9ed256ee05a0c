#pragma once

#include <QWidget>

#include <functional>
#include <memory>

#include "engine/estimate.h"
#include "estimate_file/estimate_file.h"
#include "form/calculated_inputs.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollArea;
class QTextEdit;
class QVBoxLayout;

namespace blockcalc {

class BlockComparisonLink;
class CountGroupBox;
class EstimateDocument;
class EstimateForm;
class FormBinding;
class GuideWindow;
class MainMenu;
class OrderSheetLink;

// The calculator's one window: the inputs of an estimate in a scrolling column at the left,
// the report at the right.
//
// The window is a view of the estimate form's model (EstimateForm): it lays out the controls,
// binds each to its field, and shows what the model says; every rule between the inputs is
// the model's. The estimate as a document (its file, its title, the questions) is
// EstimateDocument's, the menu bar MainMenu's, and keeping the comparison and the order sheet in
// step BlockComparisonLink's and OrderSheetLink's.
//
// Every control carries a fixed objectName (`Edit_b`, `CSpinEdit_WindowCount`, `RichEdit`):
// the names the tests, the hints and the user documentation know the controls by, and the
// names of the model's fields. The C++ members say what a control holds (`lengthEdit_` is
// `Edit_b`).
//
// Naming, here and in every file of ours: a handler is named after its control and the event
// it handles, `ButtonCalcClick` when `ButtonCalc` is clicked; a check box is clicked whenever
// its tick changes, by the user or by code (Qt's `toggled`). Our own functions are
// PascalCase; Qt's overrides, signals and properties keep Qt's names. The fields of our
// structs are PascalCase, constants kPascalCase (the block catalogue, BlockCatalogue, keeps
// the name it is known by).
class TFormCalc : public QWidget {
  Q_OBJECT

 public:
  explicit TFormCalc(QWidget* parent = nullptr);
  ~TFormCalc() override;

  // The estimate form the window shows.
  const EstimateForm& Form() const;
  // Every input of an estimate as a calculation reads it now, enabled or not.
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
  void closeEvent(QCloseEvent* event) override;

 private:
  // The controls and their places (form_layout.cpp).
  void BuildLayout();
  void BuildBuildingGroup(QVBoxLayout* column);
  void BuildBlockGroup(QVBoxLayout* column);
  void BuildButtonPanel(QVBoxLayout* column);
  void BuildReportBox();
  void SetTabOrder();
  // Each input to its field of the form, and the buttons and the report box to their
  // handlers.
  void ConnectHandlers();
  void RealignColumn();

  void FormCreate();
  void CheckBox_SClick(bool ticked);
  void ComboBox_BrickChange(int item);
  void ButtonCalcClick();
  void ButtonPrintClick();
  void LabelSiteClick();

  // The name of every print job of the report, whichever way it is printed.
  static constexpr char16_t kPrintJobName[] = u"Расчет";

  // The report box's own menu: copying, saving as a PDF and printing through the dialog
  // (form_report_menu.cpp).
  void BuildReportMenu();
  void RichEditContextPopup(const QPoint& position);
  void MenuItem_SavePdfClick();
  void MenuItem_PrintClick();
  void MenuItem_ExitClick();
  void MenuItem_AboutClick();
  // "Руководство" (F1): the user's guide in a window of its own.
  void MenuItem_GuideClick();
  // "Сравнить блоки…": the comparison window beside this one, in step with the inputs.
  void MenuItem_CompareClick();
  // "Что купить…": the order sheet beside this window, in step with the inputs, its settings
  // edited in it.
  void MenuItem_OrderClick();
  // The maker's site with the version, as the link opens it.
  static QString SiteAddress();

  // The estimate form and the controls that show it; destroyed before the controls, which
  // outlive the window's members a little.
  const std::unique_ptr<FormBinding> binding_;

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
  // What the report in the box was calculated from: what its PDF says it is for.
  CalculatedInputs calculated_;
  QMenu* reportMenu_ = nullptr;  // made the first time it is opened
  QAction* copyItem_ = nullptr;
  QAction* selectAllItem_ = nullptr;

  std::unique_ptr<MainMenu> menu_;
  std::unique_ptr<EstimateDocument> document_;
  std::unique_ptr<BlockComparisonLink> comparison_;
  std::unique_ptr<OrderSheetLink> order_;
  GuideWindow* guide_ = nullptr;  // the window's child, made the first time it is asked for

  std::function<void()> firstCreateStep_;
};

}  // namespace blockcalc
