#pragma once
// Trn43_frm: entry of the general journal entries of the current period: the header (date,
// reference, type, description) over the navigator, and the entry's debit and credit lines, typed
// in the cells of the lines grid over the module's private work table and saved with the header when
// it balances.
#include "EntryRules.h"

#include "kit/HeaderNavigatorForm.h"

class QComboBox;
class QKeyEvent;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;

namespace tamdesk::kit {
class TTamborelDBEdit;
class TTamborelDBGrid;
} // namespace tamdesk::kit

namespace tamdesk::gl {

class Trn43_dm;

class Trn43_frm : public kit::THeaderNavigatorForm {
public:
    Trn43_frm(kit::ModuleInstance& module, Trn43_dm& dm);

protected:
    void entryOpened(kit::TDBNavigator::Button button) override;
    void entryFocusIn(QObject* watched) override;
    bool FormKeyDown(QKeyEvent* key) override;

private:
    QWidget* buildLines();
    // The keys of the lines grid: Escape is swallowed, F2 on an account opens the list of accounts,
    // Insert adds a line; the others are the grid's own (Down on the last line adds one too).
    bool DBGrid1KeyDown(QKeyEvent* key);
    // A new line, or the blank one at the end, with the focus in its account; none while the entry
    // has no reference or the cell being typed is refused.
    void newLine();
    // The grid's current cell on `row` in the column of `field`, with the focus.
    void focusCell(int row, const char* field);
    void saveEntry();
    void deleteEntry();
    void beforeLinePost();
    void referenceExit();
    void showHeader();
    void storeHeader();
    void searchAccount();
    // Shows a rule's message; the focus goes to `focus`.
    void refuse(EntryMessage message, QWidget* focus);
    // The same when a field is left: the focus goes to `focus` first, then the message shows.
    void refuseOnExit(EntryMessage message, QWidget* focus);

    Trn43_dm& dm_;
    QString periodText_;
    QTabWidget* pages_;
    QLineEdit* period_;
    kit::TTamborelDBEdit* date_;
    kit::TTamborelDBEdit* reference_;
    QComboBox* type_;
    QPlainTextEdit* memo_;
    kit::TTamborelDBGrid* grid_;
    kit::TTamborelDBEdit* totalDebit_;
    kit::TTamborelDBEdit* totalCredit_;
    kit::LinesBar bar_;
};

} // namespace tamdesk::gl
