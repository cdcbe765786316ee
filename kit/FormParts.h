#pragma once
// Parts that the modules' forms share: the page control, the maintenance and procedure button rows,
// Exit and Help, the navigator's hints, the three-panel status bar, a labelled data edit, a list grid
// and a dialog's OK and Cancel row.
#include "kit/ButtonCaptions.h"

#include "l10n/Text.h"

#include <QString>
#include <QStringList>

#include <functional>

class QAbstractButton;
class QBoxLayout;
class QDialog;
class QFormLayout;
class QLabel;
class QPushButton;
class QStatusBar;
class QTableWidget;
class QTabWidget;
class QWidget;

namespace tamdesk::db {
class DataSource;
class Dataset;
} // namespace tamdesk::db

namespace tamdesk::kit {

class TDBNavigator;
class TModuleForm;
class TTamborelDBEdit;

// A page control named "PageControl1", added to `layout`.
QTabWidget* addPageControl(QBoxLayout* layout);
// A new last page of `pages`, named "TabSheet" + its number from 1; its caption is set later.
QWidget* addTabSheet(QTabWidget* pages);

// The row under a maintenance form: the navigator over `source`, then Print, Exit and, when
// `withHelp`, Help; added to `layout` with the status bar under it. The form re-captions Exit and
// Help and the print button's hint in the current language; Print prints the form, Help opens its
// help; Exit is the form's own.
struct MaintenanceBar {
    TDBNavigator* navigator;
    QPushButton* print;
    QPushButton* exit;
    QPushButton* help; // nullptr without Help
    QBoxLayout* row;   // the row that holds them, for a module's own buttons
};
MaintenanceBar addMaintenanceBar(TModuleForm& form, QBoxLayout* layout, db::DataSource* source, bool withHelp,
                                 l10n::Text printHint = printScreenHint);

// Exit and Help at the end of `row`: Exit runs `exit` through the guard, Help opens the form's help;
// their captions follow the language.
struct ExitAndHelp {
    QPushButton* exit;
    QPushButton* help;
};
ExitAndHelp addExitAndHelp(TModuleForm& form, QBoxLayout* row, std::function<void()> exit);

// The row under a procedure form: Print (the form's image) at the left, then at the right the
// procedure's own button "Button1" captioned `proceedCaption`, Exit and Help; added to `layout` with
// the status bar under it. The procedure's button runs `proceed` through the guard; Print's hint is
// `printHint`.
struct ProcedureBar {
    QPushButton* print;
    QPushButton* proceed;
    QPushButton* exit;
    QPushButton* help;
};
ProcedureBar addProcedureBar(TModuleForm& form, QBoxLayout* layout, l10n::Text proceedCaption,
                             std::function<void()> proceed, std::function<void()> exit,
                             l10n::Text printHint = printScreenHint);

// The hints of First ... Cancel in the current language; the Edit button's hint is the form's own.
// The Refresh button is hidden.
void setMaintenanceHints(TDBNavigator& navigator, const char* editHintEn, const char* editHintFr);

// A status bar of three panels (company, user, "Version "), filled at the first activation.
QStatusBar* newStatusBar();

// A data edit of `field` named `name`, with its label (named "Label_" + name) in the layout.
TTamborelDBEdit* addFieldEdit(QFormLayout* layout, const char* name, db::DataSource* source,
                                   const char* field, int maxLength = 0);
// The label added with the edit named `name` in `parent`.
QLabel* labelOf(const QWidget* parent, const char* name);

// A read-only list grid named `name` of `columns` columns, no rows yet: one whole row is chosen
// at a time, the row header is hidden and the last column takes the spare width.
QTableWidget* newListGrid(const char* name, int columns);

// The OK and Cancel row under `dialog`, added to `layout`: captions in the current language, OK the
// default button. OK runs the dialog's accept through the guard, so a refusal it raises is shown
// and the dialog stays open; Cancel rejects.
void addOkCancelRow(QBoxLayout* layout, QDialog* dialog);

// Drops what was typed into `table` when it is being edited or inserted, as a form does on Exit.
void cancelEditing(db::Dataset& table);

// A list button ("...") beside a field is reached by a click or F2 in its field, never by Tab:
// standing in the typing path, it would take the keys meant for the next field.
void keepOutOfTyping(QAbstractButton* button);

// Double-clicking `edit` clicks `button` while the button is enabled (the lookup list of a field).
void clickOnDoubleClick(QWidget* edit, QAbstractButton* button);
// Double-clicking `edit` runs `action` through the guard (a refusal it raises is shown).
void onDoubleClick(QWidget* edit, std::function<void()> action);

} // namespace tamdesk::kit
