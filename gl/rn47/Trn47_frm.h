#pragma once
// Trn47_frm: the display of accounts: the chart, the period columns of one account with their
// totals, and its posted lines, read only. Rows of either list can be dragged into another
// application as tab-separated text.
#include "kit/ModuleForm.h"


class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace tamdesk::kit {
class TTamborelDBGrid;
}

namespace tamdesk::gl {

class Trn47_dm;

class Trn47_frm : public kit::TModuleForm {
public:
    Trn47_frm(kit::ModuleInstance& module, Trn47_dm& dm);

    void applyCaptions() override;

protected:
    void activateModule() override;
    void activationDone() override;

private:
    QWidget* buildSummaryPage();
    void showTotals();
    void showCurrentAccount();
    void Accounts_GridMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift);
    void Gl_GridMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift);
    void startDrag(QWidget* source, const QString& text);
    void Exit_btnClick();

    Trn47_dm& dm_;
    QTabWidget* pages_;
    kit::TTamborelDBGrid* DBGrid1;
    kit::TTamborelDBGrid* DBGrid2;
    QLabel* lblBudget;
    QLabel* lblCurrent;
    QLabel* lblLast;
    QPlainTextEdit* olelines;
    QPushButton* SpeedButton1;
    QPushButton* SpeedButton3;
    QPushButton* Exit_btn;
    QPushButton* Help_btn;
};

} // namespace tamdesk::gl
