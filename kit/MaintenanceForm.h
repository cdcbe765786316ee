#pragma once
// TMaintenanceForm: the template of the master-file forms. The form browses its table read-only;
// the navigator starts an insert, an edit or a delete; the data-entry controls are enabled only
// while a record is open, the key edits only while a new record is inserted. Leaving the key edit
// of a new record looks the key up, and a key that already exists turns the insert into an edit of
// that record. Enter, Down and Up move between the data fields of an open record; while browsing,
// F2 searches, Up/Down/Home/End/Page Up/Page Down move, Insert and Delete drive the navigator.
#include "kit/DBNavigator.h"
#include "kit/ModuleForm.h"

#include <string>
#include <vector>

class QAbstractButton;

namespace tamdesk::db {
class Dataset;
}

namespace tamdesk::kit {

class TMaintenanceForm : public TModuleForm {
    Q_OBJECT
public:
    explicit TMaintenanceForm(ModuleInstance& module, QWidget* parent = nullptr);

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
    };
    void setControls(const Controls& controls);

    // Enables or disables every data-entry control, except the key edits, the record-search
    // button and the print-screen button, which the callers set.
    void Set_Fields_State(bool on);
    // F2 in `edit` runs `button` (the lookup list of a code field).
    void setLookupButton(QWidget* edit, QAbstractButton* button);

protected:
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
    void setKeyEditsEnabled(bool on);
    void keyExit();
    bool recordOpen() const;
    bool browseKey(QKeyEvent* key);

    Controls controls_;
    std::vector<std::pair<QWidget*, QAbstractButton*>> lookupButtons_;
};

} // namespace tamdesk::kit
