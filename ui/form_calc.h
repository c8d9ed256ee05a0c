#pragma once

#include <QWidget>

#include <array>

#include "engine/estimate.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTextEdit;

namespace blockcalc {

class CountField;

// The calculator's one window: the inputs of an estimate in the left column, the report on
// the right. Controls carry the names users' documentation and the tests refer to.
class TFormCalc : public QWidget {
  Q_OBJECT

 public:
  explicit TFormCalc(QWidget* parent = nullptr);
  ~TFormCalc() override;

  // Event handlers, also called directly to bring the window into its initial state.
  void FormCreate();
  void CheckBox_SClick();
  void CheckBox_FrontSClick();
  void CheckBox_WindowSClick();
  void CheckBox_DoorSClick();
  void CSpinEdit_FrontCountChange();
  void CSpinEdit_WindowCountChange();
  void CSpinEdit_DoorCountChange();
  void ComboBox_WindowChange();
  void ComboBox_DoorChange();
  void ComboBox_WallThicknessChange();
  void ComboBox_BrickChange();
  void ButtonCalcClick();
  void ButtonPrintClick();
  void LabelSiteClick();

  // Reads every input in the calculation's order; count fields that hold no whole number
  // are reset to "0" on the way.
  EstimateInput ReadEstimateInput();

  // The left column.
  QScrollArea* ScrollBox1 = nullptr;
  QWidget* ScrollBox1Content = nullptr;
  QGroupBox* GroupBox1 = nullptr;
  QLineEdit* Edit_b = nullptr;
  QLineEdit* Edit_a = nullptr;
  QLineEdit* Edit_h = nullptr;
  QCheckBox* CheckBox_S = nullptr;
  QLineEdit* Edit_S = nullptr;

  QGroupBox* GroupBox6 = nullptr;
  QComboBox* ComboBox_Brick = nullptr;
  QLineEdit* Edit_BrickLong = nullptr;
  QLineEdit* Edit_BrickWidth = nullptr;
  QLineEdit* Edit_BrickHeight = nullptr;
  QLineEdit* Edit_BrickWeight = nullptr;
  QLineEdit* Edit_BrickPrice = nullptr;
  QFrame* Bevel1 = nullptr;
  QComboBox* ComboBox_WallThickness = nullptr;
  QComboBox* ComboBox_SolutionThickness = nullptr;
  QComboBox* ComboBox_Masonrymesh = nullptr;

  QGroupBox* GroupBox_Front = nullptr;
  CountField* CSpinEdit_FrontCount = nullptr;
  QLineEdit* Edit_FrontWidth = nullptr;
  QLineEdit* Edit_FrontLong = nullptr;
  QCheckBox* CheckBox_FrontS = nullptr;
  QLineEdit* Edit_FrontS = nullptr;

  QGroupBox* GroupBox_Window = nullptr;
  CountField* CSpinEdit_WindowCount = nullptr;
  QComboBox* ComboBox_Window = nullptr;
  QLineEdit* Edit_WindowWidth = nullptr;
  QLineEdit* Edit_WindowHeight = nullptr;
  QCheckBox* CheckBox_WindowS = nullptr;
  QLineEdit* Edit_WindowS = nullptr;

  QGroupBox* GroupBox_Door = nullptr;
  CountField* CSpinEdit_DoorCount = nullptr;
  QComboBox* ComboBox_Door = nullptr;
  QLineEdit* Edit_DoorWidth = nullptr;
  QLineEdit* Edit_DoorHeight = nullptr;
  QCheckBox* CheckBox_DoorS = nullptr;
  QLineEdit* Edit_DoorS = nullptr;

  QWidget* Panel1 = nullptr;
  QPushButton* ButtonCalc = nullptr;
  QPushButton* ButtonPrint = nullptr;
  QLabel* LabelSite = nullptr;

  // The report.
  QWidget* ScrollBox2 = nullptr;
  QTextEdit* RichEdit = nullptr;

  // The three groups that collapse to their count row share one set of rules.
  struct CountGroup {
    QGroupBox* group;
    CountField* count;
    QComboBox* sizeList;  // none for gables
    QLineEdit* width;
    QLineEdit* height;
    QCheckBox* totalBox;
    QLineEdit* totalField;
    int expandedHeight;
  };
  static constexpr int kCollapsedHeight = 42;
  const std::array<CountGroup, 3>& CountGroups() const { return countGroups_; }

 protected:
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildLayout();
  void ConnectHandlers();
  void FillBlockSelector();
  void InstallHintTiming();
  void AssignHints();
  void ApplyCountRule(const CountGroup& g);
  void ApplyBoxRule(const CountGroup& g);
  void RealignColumn();

  std::array<CountGroup, 3> countGroups_{};
};

}  // namespace blockcalc
