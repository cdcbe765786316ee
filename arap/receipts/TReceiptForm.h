#pragma once
// TReceiptForm: the entry of money received from a client and applied to its open invoices, or of
// money paid to a supplier, or of either not from (to) one and only distributed to accounts, posted
// at Accept. One form serves both ledgers; what differs is the side's data (ReceiptSide.h). The
// controls are built here; the field exits, the grids and Accept are in TReceiptFormEvents.cpp.
#include "kit/HeaderLinesForm.h"
#include "kit/ModuleForm.h"
#include "kit/core/LinkSection.h"

#include <string>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace tamdesk::kit {
class TTamborelDBGrid;
class TTamborelMaskEdit;
} // namespace tamdesk::kit

namespace tamdesk::subledger {
class SaleRefused;
}

namespace tamdesk::arap {

class TReceipt_dm;
struct ReceiptSide;

// The lookup of the side's codes: the chosen code, or "" when cancelled.
using PartyLookup = void (*)(kit::TLinkSection link, std::string* result);

class TReceiptForm : public kit::TModuleForm {
public:
    TReceiptForm(kit::ModuleInstance& module, TReceipt_dm& dm, PartyLookup lookup);

protected:
    void activateModule() override;
    bool FormKeyDown(QKeyEvent* key) override;

private:
    // Building (TReceiptForm.cpp).
    QWidget* buildHeader();
    QWidget* buildGrids();
    void registerCaptions();
    void setTabOrder();
    void connectEvents();

    // Events (TReceiptFormEvents.cpp).
    void Client_code_editExit();
    void Client_code_editChange();
    void SearchBtnClick();
    void notFromPartyClick(bool checked);
    void TransDateExit();
    void DBGrid1DblClick();
    void DBGrid2EditButtonClick();
    void PostBtnClick();
    void CancelBtnClick();
    void showRefusal(const subledger::SaleRefused& refused);

    // The idle state (after activation, Cancel and posting): nothing chosen, fields disabled.
    void Set_Fields_State(bool enable);
    void toIdle(bool keepToday);
    // Both work tables filled for the chosen client (or only the distribution when not from one).
    void set_temp_table();
    // What choosing a client and checking "not from a client" both do to the header.
    void startEntry();
    void setCodeEnabled(bool on);
    bool inGrid(const QWidget* widget) const;
    void setPosting(bool on);
    QString today() const;

    TReceipt_dm& dm_;
    const ReceiptSide& side_;
    PartyLookup lookup_;
    kit::HeaderLines entry_;
    QString periodText_;

    kit::TTamborelMaskEdit* code_ = nullptr;
    QLabel* codeLabel_ = nullptr;
    QLabel* name_ = nullptr;
    QToolButton* search_ = nullptr;
    QCheckBox* notFromParty_ = nullptr;
    kit::TTamborelMaskEdit* date_ = nullptr;
    QLabel* dateLabel_ = nullptr;
    kit::TTamborelMaskEdit* reference_ = nullptr;
    QLabel* referenceLabel_ = nullptr;
    QCheckBox* nsf_ = nullptr;
    QPlainTextEdit* memo_ = nullptr;
    QLabel* memoLabel_ = nullptr;
    kit::TTamborelDBGrid* invoices_ = nullptr;
    kit::TTamborelDBGrid* distribution_ = nullptr;
    QToolButton* accountSearch_ = nullptr;
    kit::LinesBar bar_;
    QPushButton* accept_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

} // namespace tamdesk::arap
