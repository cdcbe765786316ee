#pragma once
// TReportModuleForm: the template of a report module's selection form. A report module is its
// selection controls plus a function that builds its report from what they hold; the template gives
// it the rest: the "General" page with the print-dialog check box, the buttons Print, Preview,
// Export (for the modules that export), Exit and Help, the print-screen button and status bar, the
// printer choice (the printer set-up dialog, or the context's printer when the check box is
// cleared), the account and user lookups on their search buttons and F2, the Enter/Up/Down walk
// over the entry controls, and the captions of everything it made in both languages. It opens the
// module's database (and the control record, and the data root beside the company, when asked) at
// the first activation and closes them at Exit.
#include "reportform/ReportFrame.h"

#include "db/Database.h"
#include "db/Dataset.h"

#include "kit/ButtonCaptions.h"
#include "kit/DateEntry.h"
#include "kit/ModuleForm.h"
#include "l10n/Text.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QGridLayout;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;

namespace tamdesk::kit {
class TTamborelMaskEdit;
}

namespace tamdesk::reportform {

class TReportModuleForm : public kit::TModuleForm {
public:
    // Where the focus goes after a lookup: to its field in every case, or only when a value came back.
    enum class LookupFocus { Always, OnChoice };
    // A labelled edit with its search button (not a tab stop) and F2: `lookup` gives the chosen
    // value, or nothing when the user cancelled; the field then takes the focus as `focus` says. The
    // lookups of the outside libraries come through outside/common/ReportLookups.h, a layer above.
    // With `openOnF2` false the lookup opens only from its button.
    QLineEdit* addLookupField(const char* name, l10n::Text label, const char* buttonName, l10n::Text hint,
                              std::function<std::optional<QString>()> lookup, bool openOnF2 = true,
                              LookupFocus focus = LookupFocus::Always);

    struct Frame {
        int helpContext = 0;
        l10n::Text caption;
        bool printerFromContext = true; // Print uses the context's printer when the check box is cleared
        l10n::Text printDialogCaption{"Display Print Dialog box", "Afficher la boîte de dialogue d'impression"};
        bool exports = true; // false: no Export button
        l10n::Text printScreenHint = kit::printScreenHint;
        bool regionalCurrencyMasks = true; // false: the report's masks print as written
        bool dataRoot = false;             // true: the data root (users, companies) instead of the company
        bool controlRecord = false;        // true: the company's control record too (control())
        bool walkStopsOnCheckBoxes = true; // false: the Enter/Up/Down walk passes the check boxes by
        bool dataRootBeside = false;       // true: the data root too, beside the company (dataRootDatabase())
        bool previewClearsPrintDialog = false; // true: Preview clears the print-dialog box, and checks it after
        bool declinedSetUpPrintsNothing = false; // true: Print stops when the printer set-up dialog is declined
        bool suiteHelpFile = false; // true: Help opens the suite's own help file instead of the ledgers'
    };
    TReportModuleForm(kit::ModuleInstance& module, const char* objectName, const Frame& frame);

protected:
    // The module's report from the form's selection; a refusal shows its message and throws
    // ui::SilentAbort, which stops the action and keeps the form open.
    virtual std::unique_ptr<ReportDocument> buildReport() = 0;
    // Print, before the report is built, with whether the print dialog was asked for: a module that
    // checks its selection only once the printer is chosen shows the dialog here (showPrintDialog)
    // when its check is going to refuse, then refuses.
    virtual void beforePrint(bool setUpAsked) { (void)setUpAsked; }
    // The dialog that Print asks with the print dialog box ticked, as every print asks it (the
    // printer set-up dialog, or with no printer installed the PDF file offered instead), on its
    // own, for a print that the selection then stops.
    void showPrintDialog();
    // After every run (printed, previewed, exported or not): what the module remembers of it.
    virtual void afterRun() {}
    // Exit: the module closes the tables and databases of its own (the template closes its own).
    virtual void closeModule() {}
    // At the first activation, once the database is open: the selection's starting values. The
    // focus then goes to the first field of the selection page.
    virtual void fillSelection() {}
    // Whether the Enter/Up/Down walk stops on a control: the entry controls, radio groups and, unless
    // the frame says not, check boxes.
    virtual bool stopsOn(const QWidget* widget) const;

    // The selection page's grid: label, field and search button in columns 0 to 2.
    QGridLayout* selection() const { return selection_; }
    // Adds a page after the others, with its caption in both languages; the fields added from then
    // on (addField, addLookupField, nextRow, selection) go on that page, and none of them takes the
    // first focus.
    QWidget* addPage(const char* name, l10n::Text title);
    QTabWidget* pageControl() const { return PageControl1; }
    // The next free row of the selection page, for a module's own controls.
    int nextRow() { return rows_++; }
    // A button of the module's own, placed before Exit.
    QPushButton* addButton(const char* name, l10n::Text text);
    // A labelled edit on the next row of the selection page.
    QLineEdit* addField(const char* name, l10n::Text label, int maxLength = 0);
    // A labelled date edit of the date mask `mask` on the next row of the selection page: it refuses,
    // as it is left, a text that is no date (kit/DateEntry.h), and a blank one when `blank` says so.
    kit::TTamborelMaskEdit* addDateField(const char* name, l10n::Text label, const QString& mask,
                                         kit::BlankDate blank = kit::BlankDate::Taken);
    // A radio group named `name` (titled unless `title` is empty) across the next row of the
    // selection page, one button per choice in order, the first one chosen.
    std::vector<QRadioButton*> addRadioGroup(const char* name, l10n::Text title, std::initializer_list<l10n::Text> choices);
    // A check box on the next row of the selection page, unchecked.
    QCheckBox* addCheckBox(const char* name, l10n::Text caption);
    // Tells why the selection cannot print, puts the focus back on the field (once the message has
    // gone) and stops the action, the form open.
    [[noreturn]] void refuse(QWidget* field, const QString& message);
    // The report heading of the context: company name and user name.
    ReportHeading heading() const;
    // The company (or the data root), open from the first activation to Exit.
    db::Database& database() { return database_; }
    // The data root, open beside the company when the frame asks for it.
    db::Database& dataRootDatabase() { return dataRoot_; }
    // The company's control record, open when the frame asks for it.
    db::Dataset& control() { return control_; }
    // Whole number of a control record field (the ledger's current period, ...), as the selection shows it.
    QString controlText(const char* field);

    void activateModule() override;
    QString helpFileName() const override;

    bool FormKeyDown(QKeyEvent* key) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Lookup {
        QLineEdit* field;
        std::function<std::optional<QString>()> choose;
        LookupFocus focus;
    };
    // The module's report, with the regional currency symbol in its masks unless the frame keeps them.
    std::unique_ptr<ReportDocument> preparedReport();
    void Button1Click();
    void Button2Click();
    void ExportButtonClick();
    void Exit_btnClick();
    void runLookup(const Lookup& lookup);
    // Puts a named edit with its caption on the next row of the selection page.
    void placeField(QLineEdit* edit, const char* name, l10n::Text label);

    Frame frame_;
    db::Database database_;
    db::Dataset control_{database_};
    db::Database dataRoot_;
    QWidget* firstField_ = nullptr;
    QTabWidget* PageControl1;
    QGridLayout* selection_;
    QCheckBox* PrintDialog;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* ExportButton = nullptr;
    QPushButton* Exit_btn;
    QPushButton* Help_btn;
    QAbstractButton* SpeedButton1;
    QHBoxLayout* buttons_;
    std::vector<Lookup> lookups_;
    int rows_ = 0;
};

} // namespace tamdesk::reportform
