#pragma once
// TMaintenanceForm: the template of the master-file forms. The form browses its table read-only;
// the navigator starts an insert, an edit or a delete; the data-entry controls are enabled only
// while a record is open, the key edits only while a new record is inserted. Leaving the key edit
// of a new record looks the key up, and a key that already exists turns the insert into an edit of
// that record. Enter, Down and Up move between the data fields of an open record; while browsing,
// F2 searches, Up/Down/Home/End/Page Up/Page Down move, Insert and Delete drive the navigator.
//
// The usual master file takes the whole template: built over a TMaintenanceData with a Frame, the
// form adds its key and data fields (addKeyField, addField) and its button row (addButtonRow), and
// writes only its rules: beforePost and checkDelete refuse through refuse(), search finds a record.
// The template opens and closes the data, makes Exit, writes each change in one transaction and,
// once a change ends, shows the first page and gives the navigator the focus.
#include "kit/ButtonCaptions.h"
#include "kit/DBNavigator.h"
#include "kit/ModuleForm.h"

#include "l10n/Text.h"

#include <QString>

#include <string>
#include <vector>

class QAbstractButton;
class QBoxLayout;
class QFormLayout;
class QPushButton;

namespace tamdesk::db {
class Dataset;
class Value;
} // namespace tamdesk::db

namespace tamdesk::kit {

class TMaintenanceData;
class TTamborelDBEdit;

class TMaintenanceForm : public TModuleForm {
public:
    explicit TMaintenanceForm(ModuleInstance& module, QWidget* parent = nullptr);

    // What differs between the master files built on the whole template.
    struct Frame {
        const char* objectName = "";
        int helpContext = 0;
        l10n::Text caption{"", ""};
        l10n::Text searchHint{"", ""}; // the hint of the key's search button
        // With an Edit hint the navigator takes the maintenance hints in the current language and
        // hides Refresh; without one it keeps the kit's own hints and its ten buttons.
        l10n::Text editHint{nullptr, nullptr};
        l10n::Text printHint = printScreenHint;
        bool withHelp = true;
        bool quickLink = false;      // a Quick Link button beside Print
        bool singleAttempts = false; // see MaintenanceTransactionOptions
        bool retryKeyEdit = false;   // see Controls
        // Leaving an empty key of a new record keeps the focus on it and does nothing else.
        bool emptyKeyKeepsFocus = false;
        // The key exit leaves the focus where the user moved it, instead of the first field.
        bool keyExitKeepsFocus = false;
    };
    TMaintenanceForm(ModuleInstance& module, TMaintenanceData& data, const Frame& frame);

    // The frame's captions, and the navigator's hints when the frame gives an Edit hint.
    void applyCaptions() override;

    // What the template works with; the module's form sets it up in its constructor.
    struct Controls {
        TDBNavigator* navigator = nullptr;
        db::Dataset* table = nullptr;     // the cursor the form edits
        db::Dataset* keyLookup = nullptr; // a second cursor on the same table, for key tests only
        std::vector<std::string> keyFields;
        std::vector<QWidget*> keyEdits;   // enabled only while inserting
        QWidget* keyExitEdit = nullptr;   // leaving it runs the key exit (the last key edit)
        QAbstractButton* searchButton = nullptr;
        QWidget* firstFieldAfterKey = nullptr; // focused after Edit
        QWidget* focusAfterKeyExit = nullptr;  // focused after the key exit; none leaves it
        bool retryKeyEdit = false; // the edit of an existing key runs in RetryWhileLocked
        // The key table follows the open transaction rather than the dataset's state.
        bool keysFollowTransaction = false;
        // With an Edit hint the navigator takes the maintenance hints, as with the frame's.
        l10n::Text editHint{nullptr, nullptr};
    };
    void setControls(const Controls& controls);

    // Enables or disables every data-entry control, except the key edits, the record-search
    // button and the print-screen button, which the callers set.
    void Set_Fields_State(bool on);
    // F2 in `edit` runs `button` (the lookup list of a code field).
    void setLookupButton(QWidget* edit, QAbstractButton* button);
    // A "..." list button beside `edit` on its row of `fields`, with its hint: tag 13, so leaving the
    // edit for it runs no check, and F2 in the edit runs it.
    QPushButton* addListButton(QFormLayout* fields, QWidget* edit, const char* name, l10n::Text hint);

protected:
    // How refuse() shows its message: an information or error box titled by its type, or the plain
    // message box titled with the application's name.
    enum class Box { Message, Information, Error };
    // Refuses what the user is doing: shows `message` (none when empty) once in the current
    // language, shows the page that holds `focus` (when given) and puts the focus there, then throws the kit's
    // silent abort, which stops the action and keeps the form open. Leaving `focus` unchanged
    // afterwards runs no check of its own that would tell the same again (kit/FieldRefusal.h).
    [[noreturn]] void refuse(const QString& message, QWidget* focus, Box box = Box::Message);

    TMaintenanceData& data() const { return *data_; }
    // The key edit with its search button (named "Search_btn") beside it, labelled in both
    // languages; a double-click on the key runs the search too.
    TTamborelDBEdit* addKeyField(QFormLayout* layout, const char* name, const char* field, l10n::Text label,
                                 int maxLength = 0);
    // A data edit labelled in both languages; the first one takes the focus after Edit and after the key.
    TTamborelDBEdit* addField(QFormLayout* layout, const char* name, const char* field, l10n::Text label,
                              int maxLength = 0);
    // The navigator over the data, Print, the Quick Link button when the frame asks, Exit and Help.
    void addButtonRow(QBoxLayout* layout);
    // The search button of the key field, to place it.
    QPushButton* searchButton() const { return searchButton_; }
    // The navigator of the button row, for a module that acts before its buttons.
    TDBNavigator* navigator() const { return controls_.navigator; }

    // The record about to be written; refuses through refuse().
    virtual void beforePost() {}
    // The record about to be deleted, before it is locked; refuses through refuse().
    virtual void checkDelete() {}
    // The search button: finds a record and moves the table to it.
    virtual void search() {}
    // A double click on the key edit: the search button's action while it is enabled.
    virtual void keyDoubleClick();
    // Moves the table to the record with `key`, browsing: a new record still pending is dropped
    // first, as when the key typed in it exists. False when there is no such record.
    bool showFoundRecord(const std::vector<db::Value>& key);

    // Opens the data and shows its first record.
    void activateModule() override;

    // The navigator's after-click: the states of the controls after Edit, Insert and the others.
    virtual void DBNavigator1Click(TDBNavigator::Button button);
    // Defaults set when the key edit of a new record is left.
    virtual void keyExitDefaults() {}
    // The extra display of the record after the key exit moved to an existing one.
    virtual void existingRecordShown() {}

    bool FormKeyDown(QKeyEvent* key) override;
    // Whether the Enter/Up/Down walk of an open record stops on a control (the entry controls and
    // check boxes).
    virtual bool stopsOn(const QWidget* widget) const;
    void activationDone() override;

private:
    void changeEnded();
    void exitClick();
    void setKeyEditsEnabled(bool on);
    void keyExit();
    void focusFirstField(QWidget* field);
    bool recordOpen() const;
    bool browseKey(QKeyEvent* key);

    Controls controls_;
    TMaintenanceData* data_ = nullptr; // none: the form sets its controls up itself
    Frame frame_;
    QPushButton* searchButton_ = nullptr;
    std::vector<std::pair<QWidget*, QAbstractButton*>> lookupButtons_;
};

} // namespace tamdesk::kit
