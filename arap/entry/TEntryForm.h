#pragma once
// TEntryForm: the entry of a sale, debit, credit or adjustment against a client's invoice, or of a
// purchase and its memos against a supplier's, over up to nine accounts, posted at Accept. One
// form serves both ledgers; what differs is the side's data (EntrySide.h). The header, the nine
// distribution rows and their totals are built here; the field exits, the grid and Accept are in
// TEntryFormEvents.cpp.
#include "EntryRules.h"

#include "kit/HeaderLinesForm.h"
#include "kit/ModuleForm.h"
#include "kit/core/LinkSection.h"

#include <QDate>

#include <array>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace tamdesk::kit {
class TTamborelMaskEdit;
}

namespace tamdesk::arap {

class TEntry_dm;

// The lookup of the side's codes: the chosen code, or "" when cancelled.
using CodeLookup = void (*)(kit::TLinkSection link, std::string* result);

class TEntryForm : public kit::TModuleForm {
public:
    TEntryForm(kit::ModuleInstance& module, TEntry_dm& dm, CodeLookup lookup);

    void applyCaptions() override;

    // Screen reset: also the cancel button and the end of every posting.
    void reset_screen();

protected:
    void activateModule() override;
    bool FormKeyDown(QKeyEvent* key) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct GridRow {
        kit::TTamborelMaskEdit* account;
        QLineEdit* description;
        kit::TTamborelMaskEdit* debit;
        kit::TTamborelMaskEdit* credit;
    };

    // Building (TEntryForm.cpp).
    QWidget* buildHeader();
    QWidget* buildGrid();
    void setTabOrder();
    void connectEvents();

    // Grid accessors: a row outside 1..9 reads as 0 or empty and writes nothing.
    std::int64_t GetGridAccount(int row);
    void SetGridAccount(int row, std::int64_t account);
    QString GetGridDesc(int row) const;
    // The description of a row, written for `account`.
    void SetGridDesc(int row, std::int64_t account, const QString& text);
    void LoadGridRow(int row, std::int64_t account);
    void showAmounts(int row);
    void showTotals();

    // Events (TEntryFormEvents.cpp).
    void Tamboreldbedit1Exit();
    void SearchClient();
    void partyConfirmed();
    void transactionDateExit();
    void dueDateExit();
    void cashBoxClicked(bool checked);
    void InvoiceNumExit();
    void DebCreRefExit();
    void AccountEditExit(int row);
    void SearchAccount();
    void OnEnterGridElem(int row);
    void OnDbExit(int row);
    void OnCDExit(int row);
    void PostBtnClick();

    // Due dates: from today with the terms of the client the first view stands on, or from the
    // transaction date with those of the second view.
    void calc_due_date();
    void Calc_due_date_change();
    void setDueDate(const QDate& base, int dueDays);
    // The date a date edit holds; nothing (after telling why, with the focus back) when none.
    std::optional<QDate> typedDate(kit::TTamborelMaskEdit* edit);
    // The amount typed in a cell; nothing (after telling why, with the focus back) when it is none.
    std::optional<db::Money> typedAmount(kit::TTamborelMaskEdit* cell);
    AcceptScreen acceptScreen();
    QWidget* focusOfRefusal(const AcceptRefusal& refusal);
    void showPartyLines(bool shown);
    void setCodeEnabled(bool on);
    RowType type() const;
    QString invoiceText() const;
    // A check's message shown as the side says, with the focus moved to `focus`.
    void notify(EntryMessage message, CheckStyle style, QWidget* focus);
    // A field refused as it is left: the focus goes back to it, then `tell` runs.
    void refuseField(QWidget* field, std::function<void()> tell);
    void setPosting(bool on);

    TEntry_dm& dm_;
    const EntrySide& side_;
    CodeLookup lookup_;
    kit::HeaderLines entry_;
    QString periodText_;

    GridAmounts amounts_;
    int currentRow_ = 1;
    std::array<GridRow, gridRows> grid_{};
    // The account whose name each row's description was last given.
    std::array<std::int64_t, gridRows> describedAccounts_{};

    QTabWidget* pages_ = nullptr;
    QLabel* codeLabel_ = nullptr;
    kit::TTamborelMaskEdit* code_ = nullptr;
    QToolButton* codeSearch_ = nullptr;
    std::array<QLabel*, 5> partyLines_{};
    QCheckBox* cashBox_ = nullptr;
    QLabel* memoLabel_ = nullptr;
    QPlainTextEdit* memo_ = nullptr;
    QLabel* typeLabel_ = nullptr;
    QComboBox* type_ = nullptr;
    QLabel* invoiceLabel_ = nullptr;
    kit::TTamborelMaskEdit* invoice_ = nullptr;
    QLabel* dateLabel_ = nullptr;
    kit::TTamborelMaskEdit* date_ = nullptr;
    QLabel* dueDateLabel_ = nullptr;
    kit::TTamborelMaskEdit* dueDate_ = nullptr;
    QLabel* referenceLabel_ = nullptr;
    kit::TTamborelMaskEdit* reference_ = nullptr;
    std::array<QLabel*, 4> gridHeader_{};
    QToolButton* accountSearch_ = nullptr;
    QLabel* totalsLabel_ = nullptr;
    QLineEdit* totalDebit_ = nullptr;
    QLineEdit* totalCredit_ = nullptr;
    kit::LinesBar bar_;
    QPushButton* accept_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

} // namespace tamdesk::arap
