#pragma once
// The shape of the forms whose header and lines are saved together in one transaction (a journal
// entry, a cheque, an invoice, a sale, a receipt): the bottom bar, the data module's open and
// close, the header navigator whose Post and Delete write the lines with the header, the line
// editor's navigator, the controls that open only while an entry is typed, and the Enter/Up/Down
// walk over the lines. A form composes the parts it needs; the rules stay the module's own.
#include "kit/ButtonCaptions.h"

#include "l10n/Text.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QBoxLayout;
class QHBoxLayout;
class QKeyEvent;
class QPushButton;
class QWidget;

namespace tamdesk::db {
class DataSource;
class Dataset;
} // namespace tamdesk::db

namespace tamdesk::kitcore {
class LockWait;
}

namespace tamdesk::kit {

class TDBNavigator;
class TModuleForm;

// A button of the bottom bar: its object name and what it is.
// Print prints the form's image, E-Mail writes to the bar's address, Quick Link is the form's;
// Own buttons are the module's to caption and connect.
struct LinesBarButton {
    enum class Role { Own, Print, Email, QuickLink };
    const char* name;
    Role role = Role::Own;
    bool skipsFieldChecks = false; // tag 13, as Cancel: leaving a field for it runs no check
};

// What the bottom bar holds. Its captions and hints follow the language: Print "Print" (or the
// printer glyph alone) with the kit's print-screen hint unless the form gives its own, E-Mail
// "E-Mail", Quick Link, Exit and Help the kit's own.
struct LinesBarSpec {
    std::vector<LinesBarButton> buttons;      // left to right
    std::vector<QWidget*> controls;           // the module's own controls after the buttons
    db::DataSource* header = nullptr;         // with one, the header's navigator "DBNavigator1" follows
    std::vector<LinesBarButton> rightButtons; // after the stretch, before Exit (an Accept and a Cancel)
    std::function<void()> exit;               // Exit's action, run through the guard
    std::function<QString()> emailAddress;    // the address the E-Mail button writes to, read at the click
    std::optional<l10n::Text> printCaption = l10n::Text{"Print", "Imprimer"}; // none: the printer glyph alone
    std::optional<l10n::Text> printHint = printScreenHint;                  // none: no hint
    bool printGlyph = false; // the printer glyph shows beside Print's caption
};

// The bar under the entry: the buttons, the module's controls, the navigator, a stretch, the right
// buttons, then Exit and Help (tag 13, so leaving a field for them runs no check); added to
// `layout` with the status bar under it.
struct LinesBar {
    std::vector<QPushButton*> buttons;   // as the spec lists them, the right ones last
    TDBNavigator* navigator = nullptr;   // none without a header source
    QPushButton* exit = nullptr;
    QPushButton* help = nullptr;
    QHBoxLayout* row = nullptr;
};
LinesBar addLinesBar(TModuleForm& form, QBoxLayout* layout, const LinesBarSpec& spec);

// The line editor's navigator "DBNavigator2" over `lines`, added to `row`: only Insert, Delete,
// Post and Cancel show, and a line is deleted without a question (the entry's save is the
// question).
TDBNavigator* addLinesNavigator(QBoxLayout* row, db::DataSource* lines);

// Escape pressed in `grid` does nothing: a line is left only by posting or cancelling it.
void keepLineOnEscape(QWidget* grid);

// The controls the Enter/Up/Down walk of a header-and-lines form stops on: those the user types
// into, the line grids and the check boxes.
bool isLinesWalkStop(const QWidget* widget);
// The walk itself, from the focused control (or `form` when none): true when `key` moved the focus.
bool walkOverLines(QKeyEvent* key, QWidget* form);

// The data module of a header-and-lines form as its shape uses it.
struct HeaderLinesData {
    std::function<void()> open;    // points the tables at the company and opens them
    std::function<void()> close;   // closes them
    db::Dataset* header = nullptr; // the header table a navigator edits; none when the form holds the header
    db::Dataset* lines = nullptr;  // the lines' work table; none when the lines are the form's own cells
};

// The data module's open and close, the header navigator's Post and Delete, and the controls
// that open with an entry. Held by value in the form, which outlives it.
class HeaderLines {
public:
    HeaderLines(TModuleForm& form, HeaderLinesData data);
    // The navigator's Post and Delete call back into this object, so it stays where it was made.
    HeaderLines(const HeaderLines&) = delete;
    HeaderLines& operator=(const HeaderLines&) = delete;

    // The first activation: opens the data, shows the first header and captions the form.
    void open();
    // Exit: drops the line being typed and the open header (the lines are not reloaded on the way
    // out), closes the data and closes the form.
    void leave();
    // The form opened but no entry may be typed now: `tell` says why, then the data closes and the
    // form closes once its activation is over.
    void closeAtOnce(const std::function<void()>& tell);
    // True while the form closes, or when the focus goes to a control of tag 13 (Exit, Help,
    // Cancel, a lookup button): the field being left is then not checked, since nothing it holds
    // will be used.
    bool skipsFieldChecks() const;
    // True once the form closes: what its fields' exits would still check no longer matters.
    bool leaving() const { return leaving_; }

    // The header navigator's Post, while the header is open, runs `save`, and its Delete runs
    // `remove`: a header is written and deleted with its lines in one transaction, never alone.
    void saveAndDeleteWithLines(TDBNavigator& navigator, std::function<void()> save, std::function<void()> remove);
    // Deletes the browsed header with its lines once the user confirms "Delete record?": `remove`
    // runs with a lock wait that asks the user. False when there was nothing to delete or the user
    // said no.
    bool deleteWithLines(const std::function<void(kitcore::LockWait&)>& remove);

    // The controls enabled only while an entry is typed.
    void addEntryControls(std::vector<QWidget*> controls);
    void setEntryEnabled(bool on);

private:
    TModuleForm& form_;
    HeaderLinesData data_;
    std::vector<QWidget*> entryControls_;
    bool leaving_ = false;
};

} // namespace tamdesk::kit
