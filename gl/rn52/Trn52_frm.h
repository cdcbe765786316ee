#pragma once
// Trn52_frm: the bank reconciliation. The first tab lists the bank items dated on or before the
// statement date and tags those on the statement (one item, or every deposit, cheque or payroll
// cheque at once); the second takes the additional amounts and shows the sums in circulation and
// the difference. Print, Preview and Export give the reconciliation; Update removes the tagged items
// once it has been printed or exported. Every figure is recomputed from the items as tagged now.
#include "kit/ModuleForm.h"

#include <QDate>

#include <array>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class QTabWidget;

namespace tamdesk::kit {
class TTamborelMaskEdit;
}

namespace tamdesk::gl {

class Trn52_dm;
class Trn52_qrfrm;
struct AdditionalAmounts;
struct Reconciliation;
struct ReconciliationItem;

class Trn52_frm : public kit::TModuleForm {
public:
    Trn52_frm(kit::ModuleInstance& module, Trn52_dm& dm);
    ~Trn52_frm() override;

    void applyCaptions() override;

protected:
    void activateModule() override;
    void activationDone() override;
    void applyNeutralCaptions() override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QWidget* buildTagPage();
    QWidget* buildAmountsPage();
    QLineEdit* newAmountEdit(const char* name, bool readOnly);

    // The period, the statement date and the amounts as typed, each checked with its message.
    std::optional<int> typedPeriod(bool tell);
    std::optional<QDate> typedDate(bool tell);
    std::optional<AdditionalAmounts> typedAmounts(bool tell);
    // The reconciliation computed now from the stored items; nothing when something typed is wrong.
    std::optional<Reconciliation> current();
    // Re-reads the items and shows them with the sums and the difference.
    void refresh();
    void showItems(const std::vector<ReconciliationItem>& shown);
    void showFigures(const Reconciliation& reconciliation);

    void PeriodExit();
    void BankRecDateExit();
    void TamborelDBEdit1Exit(QLineEdit* edit);
    void tagChanged(QTableWidgetItem* cell);
    void tagEveryItemOfType(int type);
    void Button1Click();
    void Button2Click();
    void ExportButtonClick();
    void Button3Click();
    void Exit_btnClick();
    // Prints the reconciliation; true when the print completed.
    bool printReconciliation(const Reconciliation& reconciliation);
    std::unique_ptr<Trn52_qrfrm> reportFor(const Reconciliation& reconciliation);

    Trn52_dm& dm_;
    bool printed_ = false;
    bool closing_ = false;
    bool neutralCaptions_ = false;
    std::vector<ReconciliationItem> shown_;

    QTabWidget* PageControl1;
    QLabel* PeriodLabel;
    QLineEdit* Period;
    QLabel* BankRecDateLabel;
    kit::TTamborelMaskEdit* BankRecDate;
    QTableWidget* DBCtrlGrid1;
    std::array<QLineEdit*, 10> amounts_{}; // Curr_1 to Curr_10
    std::array<QLabel*, 10> amountLabels_{};
    QLineEdit* gl_balance;
    QLabel* glBalanceLabel;
    QPushButton* Button3;
    QMenu* PopupMenu1;
    QAction* N1Deposits1;
    QAction* N2Cheques1;
    QAction* N3Payrollcheques1;
    QCheckBox* PrintDialog;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* ExportButton;
    QPushButton* SpeedButton1;
    QPushButton* SpeedButton3;
    QPushButton* Exit_btn;
    QPushButton* Help_btn;
};

} // namespace tamdesk::gl
