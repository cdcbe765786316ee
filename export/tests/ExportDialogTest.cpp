// The export dialog and status box driven offscreen: validation messages in both languages, a
// page range exported to a workbook, Abort, the desktop's application (faked: nothing is ever
// started), the one-call Export button, and both forms fitting their captions in both languages.
#include "LibreOffice.h"
#include "SyntheticReport.h"

#include "export/DesktopApplications.h"
#include "export/ExportDialog.h"
#include "export/ExportReport.h"
#include "export/StatusBox.h"
#include "l10n/LanguageManager.h"
#include "ui/DialogResponder.h"
#include "ui/WindowShownHook.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace tamdesk;
using namespace tamdesk::exporting;
using namespace tamdesk::exporting::test;
using l10n::MsgButton;
using report::BandType;

namespace {

// The desktop as a test sets it: applications for some types, and the files it was asked to open.
class FakeDesktop : public DesktopApplications {
public:
    // The constructor installs this object as the desktop and the destructor puts nullptr back, so
    // the fake must be created before any dialog that asks about applications and must outlive it.
    // With the default empty list, hasApplicationFor answers false for every type.
    explicit FakeDesktop(QStringList types = {}) : types(std::move(types)) { installDesktopApplications(this); }
    ~FakeDesktop() override { installDesktopApplications(nullptr); }
    bool hasApplicationFor(const QString& mimeType) const override { return types.contains(mimeType); }
    // Records the path and reports success without starting anything, so a test can check
    // afterwards, through `opened`, which files would have been opened and how many times.
    bool open(const QString& path) override
    {
        opened << path;
        return true;
    }
    QStringList types;
    QStringList opened;
};

// The spreadsheet MIME type of .xlsx files. Passing it to FakeDesktop gives Excel, and only Excel,
// a desktop application.
const QString xlsxType = QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");

// Sets the language for one scope and always goes back to English on exit, even when an ASSERT
// returns early, so a French case cannot leak into the next test or loop pass.
struct Language {
    explicit Language(int id) { l10n::LanguageManager::instance().setCurrent(id); }
    ~Language() { l10n::LanguageManager::instance().setCurrent(l10n::English); }
};

template <class T>
T* child(QWidget* window, const char* name)
{
    // Looks the widget up by object name. A missing name is recorded as a test failure that
    // carries the name, and the pointer is returned as found.
    T* widget = window->findChild<T*>(QString::fromLatin1(name));
    EXPECT_TRUE(widget) << name;
    return widget;
}

void chooseProduct(QWidget* dialog, const char* name)
{
    auto* combo = child<QComboBox>(dialog, "ProductCombo");
    // findText gives -1 for a name that is not in the list, and setCurrentIndex(-1) then leaves no
    // product selected rather than keeping the previous one.
    combo->setCurrentIndex(combo->findText(QString::fromLatin1(name)));
}

// Runs the dialog over `report` with `act` done inside it once shown; returns the result.
int runDialog(report::ReportDefinition* report, StatusBox* box, const std::function<void(QWidget*)>& act)
{
    ExportDialog dialog(report, box);
    // The hook has to exist before showModal, because `act` runs once the window named
    // ExportDialog has been shown, inside the modal loop. The tests below read the result as 1
    // after an export, 2 after Cancel or Escape, and 0 when no product is found.
    ui::WindowShownHook hook(QStringLiteral("ExportDialog"), act);
    return dialog.showModal();
}

TEST(ExportDialog, EachValidationMessageInBothLanguagesWithTheFocusWhereToCorrect)
{
    ensureApplication();
    FakeDesktop desktop;
    SyntheticReport synthetic(10);
    report::ReportDefinition bare; // no detail, sub-detail or group footer band
    struct Case {
        const char* product;
        report::ReportDefinition* report;
        const char* fileName;
        const char* from; // nullptr: all pages
        const char* to;
        const char* en;
        const char* fr;
        const char* focus; // nullptr: the focus does not move
    };
    // Each row is one failure. The report with no bands gives "Nothing to export". The other rows
    // fail on a blank name, a folder that does not exist, page 0, a page that is not a number, and
    // From above To (3 > 2). That last case is the only one whose focus goes to ToBox.
    const std::vector<Case> cases{
        {"Excel", &bare, "x.xlsx", nullptr, nullptr, "Nothing to export.", "Rien à exporter.", nullptr},
        {"Word", &synthetic.report, "  ", nullptr, nullptr, "Invalid file name.", "Nom de fichier invalide.", "FileNameEdit"},
        {"Word", &synthetic.report, "/no/such/folder/x.docx", nullptr, nullptr, "Invalid file name.",
         "Nom de fichier invalide.", "FileNameEdit"},
        {"Word", &synthetic.report, "x", "0", "2", "Invalid page number.", "Numéro de page invalide.", "FromBox"},
        {"Word", &synthetic.report, "x", "abc", "2", "Invalid page number.", "Numéro de page invalide.", "FromBox"},
        {"Word", &synthetic.report, "x", "3", "2", "Invalid page number.", "Numéro de page invalide.", "ToBox"},
    };
    // The same cases run in English, then in French. `current` resets the language at the end of
    // each pass.
    for (int language : {l10n::English, l10n::French}) {
        Language current(language);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.en) + " " + c.fileName + " " + (c.from ? c.from : "") + " " + std::to_string(language));
            ui::ScriptedResponder responder;
            responder.thenButton(MsgButton::Ok);
            QString focused;
            const int result = runDialog(c.report, nullptr, [&](QWidget* dialog) {
                chooseProduct(dialog, c.product);
                auto* target = child<QCheckBox>(dialog, "TargetAppButton");
                // The desktop here has no types, so the box for starting the target application
                // stays disabled and unchecked whatever product is chosen.
                EXPECT_FALSE(target->isEnabled()); // no application on this desktop
                EXPECT_FALSE(target->isChecked());
                child<QLineEdit>(dialog, "FileNameEdit")->setText(QString::fromUtf8(c.fileName));
                if (c.from) {
                    child<QCheckBox>(dialog, "AllButton")->setChecked(false);
                    child<QLineEdit>(dialog, "FromBox")->setText(QString::fromUtf8(c.from));
                    child<QLineEdit>(dialog, "ToBox")->setText(QString::fromUtf8(c.to));
                }
                child<QComboBox>(dialog, "ProductCombo")->setFocus();
                child<QPushButton>(dialog, "OkButton")->click();
                // The focus is read after OK has returned, with the warning already answered, and
                // before Cancel closes the dialog.
                focused = dialog->focusWidget() ? dialog->focusWidget()->objectName() : QString();
                child<QPushButton>(dialog, "CancelButton")->click();
            });
            EXPECT_EQ(result, 2);
            ASSERT_EQ(responder.requests().size(), 1u);
            EXPECT_EQ(responder.requests()[0].text, QString::fromUtf8(language == l10n::English ? c.en : c.fr));
            EXPECT_EQ(responder.requests()[0].type, ui::DialogType::Warning);
            EXPECT_EQ(focused, c.focus ? QString::fromLatin1(c.focus) : QStringLiteral("ProductCombo"));
        }
    }
}

TEST(ExportDialog, PagesOneToTwoToAWorkbookGiveAValidFileAndResultOne)
{
    ensureApplication();
    FakeDesktop desktop;
    SyntheticReport synthetic;
    QTemporaryDir folder;
    StatusBox box;
    ui::ScriptedResponder responder;
    const int result = runDialog(&synthetic.report, &box, [&](QWidget* dialog) {
        chooseProduct(dialog, "Excel");
        EXPECT_TRUE(child<QGroupBox>(dialog, "BandGroupBox")->isVisible());
        EXPECT_FALSE(child<QCheckBox>(dialog, "SubDetailCheck")->isEnabled()); // the report has none
        child<QLineEdit>(dialog, "FileNameEdit")->setText(folder.filePath("tb"));
        child<QCheckBox>(dialog, "AllButton")->setChecked(false);
        child<QLineEdit>(dialog, "FromBox")->setText("1");
        child<QLineEdit>(dialog, "ToBox")->setText("2");
        child<QPushButton>(dialog, "OkButton")->click();
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(responder.requests().size(), 0u);
    // QDir::Hidden is included so that a dot-named work file left next to the workbook would also
    // appear and fail the comparison. "tb" was given with no extension and lands as tb.xlsx.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"tb.xlsx"});
    // The status box showed the steps and the pages done.
    EXPECT_EQ(box.productCheck()->text(), "Starting Excel");
    EXPECT_TRUE(box.productCheck()->isChecked());
    EXPECT_TRUE(box.bodyCheck()->isChecked());
    EXPECT_FALSE(box.headerCheck()->isEnabled());
    // The page counter ends on 2, the last page of the chosen range 1 to 2.
    EXPECT_EQ(box.pageNumText()->text(), "2");
    EXPECT_FALSE(box.isVisible());

    // The expected rows are the Detail and GroupFooter lines of printed pages 1 and 2, in order,
    // with their cell texts. The dialog's default band choice is expected to give exactly these.
    const auto pages = printedPages(synthetic.report);
    std::vector<QStringList> expected;
    for (int page = 0; page < 2; ++page)
        for (const PrintedLine& line : pages[size_t(page)])
            if (line.band == BandType::Detail || line.band == BandType::GroupFooter)
                expected.push_back(line.texts);
    // LibreOffice reads the workbook back by converting it to a flat ODF spreadsheet in a
    // subfolder. [0] is the single converted file.
    const QString read = convertWithLibreOffice({folder.filePath("tb.xlsx")}, "fods", "fods",
                                                folder.filePath("read"))[0];
    std::vector<QStringList> rows = textsOf(readFlatSpreadsheet(read));
    std::erase_if(rows, [](const QStringList& row) { return row.isEmpty(); }); // the space rows
    EXPECT_EQ(rows, expected);
}

TEST(ExportDialog, AbortStopsTheExportLeavesNoFileAndDoesNotReturnOne)
{
    ensureApplication();
    FakeDesktop desktop;
    // The report is long enough that an abort on an early page leaves most of the export undone.
    SyntheticReport synthetic(3000); // about a hundred pages
    QTemporaryDir folder;
    StatusBox box;
    ui::ScriptedResponder responder;
    // Yes answers the "really abort" question the Abort button asks.
    responder.thenButton(MsgButton::Yes);
    int abortedOnPage = 0;
    ui::WindowShownHook abort(QStringLiteral("StatusBox"), [&](QWidget* status) {
        abortedOnPage = child<QLabel>(status, "PageNumText")->text().toInt();
        child<QPushButton>(status, "AbortButton")->click();
    });
    const int result = runDialog(&synthetic.report, &box, [&](QWidget* dialog) {
        chooseProduct(dialog, "Word");
        child<QLineEdit>(dialog, "FileNameEdit")->setText(folder.filePath("long.docx"));
        child<QPushButton>(dialog, "OkButton")->click();
    });
    EXPECT_NE(result, 1);
    EXPECT_EQ(abort.timesRun(), 1);
    ASSERT_EQ(responder.requests().size(), 1u);
    EXPECT_EQ(responder.requests()[0].text, "Do you really want to abort ?");
    EXPECT_LT(abortedOnPage, 10);
    // Neither the .docx nor any hidden work file may remain after the abort.
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST(ExportDialog, FailedExportShowsItsMessageOnceAndLeavesTheDialogOpenWithNoFileWritten)
{
    ensureApplication();
    FakeDesktop desktop;
    SyntheticReport synthetic(10);
    QTemporaryDir folder;
    // A folder already holds the target name, so writing the document there fails past validation,
    // during the export itself.
    QDir(folder.path()).mkdir("taken.docx"); // the name is a folder: the document cannot land there
    ui::ScriptedResponder responder;
    responder.thenButton(MsgButton::Ok);
    bool stayedOpen = false;
    const int result = runDialog(&synthetic.report, nullptr, [&](QWidget* dialog) {
        chooseProduct(dialog, "Word");
        child<QLineEdit>(dialog, "FileNameEdit")->setText(folder.filePath("taken.docx"));
        child<QPushButton>(dialog, "OkButton")->click();
        // Checked right after OK: the dialog is still shown and enabled, so the user can correct
        // the name without opening it again.
        stayedOpen = dialog->isVisible() && dialog->isEnabled();
        child<QPushButton>(dialog, "CancelButton")->click();
    });
    EXPECT_EQ(result, 2);
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(responder.requests().size(), 1u);
    EXPECT_EQ(responder.requests()[0].type, ui::DialogType::Error);
    // Only the first line, which carries the product, is fixed. The rest of the message is not
    // checked here.
    EXPECT_TRUE(responder.requests()[0].text.startsWith("Operation failed (Word)\n"))
        << responder.requests()[0].text.toStdString();
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST(ExportDialog, StartTargetApplicationOnlyWithADesktopApplicationAndThenOpensTheFile)
{
    ensureApplication();
    // Only the xlsx type has an application, so the target-application box can be used only with
    // Excel.
    FakeDesktop desktop({xlsxType});
    SyntheticReport synthetic(10);
    ui::ScriptedResponder responder;
    const int result = runDialog(&synthetic.report, nullptr, [&](QWidget* dialog) {
        auto* target = child<QCheckBox>(dialog, "TargetAppButton");
        chooseProduct(dialog, "Word");
        EXPECT_FALSE(target->isEnabled());
        EXPECT_FALSE(target->isChecked());
        EXPECT_TRUE(child<QLineEdit>(dialog, "FileNameEdit")->isEnabled());
        chooseProduct(dialog, "Excel");
        EXPECT_TRUE(target->isEnabled());
        target->setChecked(true);
        // Once the box is checked, the file name no longer applies: the document goes where the
        // export chooses, and the edit is disabled.
        EXPECT_FALSE(child<QLineEdit>(dialog, "FileNameEdit")->isEnabled());
        child<QPushButton>(dialog, "OkButton")->click();
    });
    EXPECT_EQ(result, 1);
    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_TRUE(desktop.opened[0].endsWith(".xlsx"));
    // The file handed to the desktop exists and is not empty, so it was written before open was
    // called.
    EXPECT_TRUE(QFileInfo(desktop.opened[0]).size() > 0);
    // The document lies outside any temporary folder of the test, so it is removed by hand.
    QFile::remove(desktop.opened[0]);
}

TEST(ExportDialog, EscapeCancelsAsTheCancelButtonDoes)
{
    ensureApplication();
    FakeDesktop desktop;
    SyntheticReport synthetic(5);
    const int result = runDialog(&synthetic.report, nullptr, [&](QWidget* dialog) {
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(result, 2);
}

TEST(ExportDialog, FileNameFollowsTheProductsExtensionAndTheBrowsedName)
{
    ensureApplication();
    FakeDesktop desktop;
    SyntheticReport synthetic(10);
    ui::ScriptedResponder responder;
    // The one save-file request is answered with a name that has no extension.
    responder.thenFile("/tmp/ledger");
    runDialog(&synthetic.report, nullptr, [&](QWidget* dialog) {
        auto* name = child<QLineEdit>(dialog, "FileNameEdit");
        name->setText("report");
        // The products in the list's order, each with its file type.
        const std::vector<std::pair<QString, QString>> expected{
            {"WordPerfect", "report.rtf"}, {"Quattro Pro", "report.ods"}, {"Word", "report.docx"}, {"Excel", "report.xlsx"}};
        auto* combo = child<QComboBox>(dialog, "ProductCombo");
        ASSERT_EQ(combo->count(), int(expected.size()));
        for (int i = int(expected.size()) - 1; i >= 0; --i) {
            EXPECT_EQ(combo->itemText(i), expected[size_t(i)].first);
            combo->setCurrentIndex(i);
            EXPECT_EQ(name->text(), expected[size_t(i)].second);
        }
        chooseProduct(dialog, "Word");
        EXPECT_EQ(name->text(), "report.docx");
        child<QPushButton>(dialog, "FileButton")->click();
        // The browsed name takes the current product's extension, as a typed name does.
        EXPECT_EQ(name->text(), "/tmp/ledger.docx");
        child<QPushButton>(dialog, "CancelButton")->click();
    });
    ASSERT_EQ(responder.requests().size(), 1u);
    EXPECT_EQ(responder.requests()[0].kind, ui::DialogRequest::Kind::SaveFile);
}

TEST(ExportDialog, WithNoProductTheUserIsToldAndTheResultIsZero)
{
    ensureApplication();
    ui::ScriptedResponder responder;
    responder.thenButton(MsgButton::Ok);
    const std::vector<Product> none;
    ExportDialog dialog(nullptr, nullptr, nullptr, none);
    ui::WindowShownHook hook(QStringLiteral("ExportDialog"), [](QWidget* d) { static_cast<QDialog*>(d)->reject(); });
    EXPECT_EQ(dialog.showModal(), 0);
    EXPECT_EQ(hook.timesRun(), 0);
    ASSERT_EQ(responder.requests().size(), 1u);
    EXPECT_EQ(responder.requests()[0].text,
              "Tamdesk did not find any word processor nor spreadsheet program on your system.");
}

TEST(ExportReport, OneCallPreparesExportsCleansUpAndClosesTheModuleAfterAnExport)
{
    ensureApplication();
    FakeDesktop desktop;
    SyntheticReport synthetic(10);
    QTemporaryDir folder;
    QWidget module;
    module.show();
    QStringList steps;
    const auto prepare = [&] { steps << "prepare"; };
    const auto cleanup = [&] { steps << "cleanup"; };
    {
        ui::WindowShownHook cancel(QStringLiteral("ExportDialog"), [&](QWidget* dialog) {
            steps << "dialog";
            child<QPushButton>(dialog, "CancelButton")->click();
        });
        // After Cancel, exportReport returns 2 and leaves the module visible.
        EXPECT_EQ(exportReport(module, synthetic.report, prepare, cleanup), 2);
    }
    EXPECT_TRUE(module.isVisible());
    {
        ui::WindowShownHook ok(QStringLiteral("ExportDialog"), [&](QWidget* dialog) {
            steps << "dialog";
            child<QLineEdit>(dialog, "FileNameEdit")->setText(folder.filePath("list"));
            child<QPushButton>(dialog, "OkButton")->click();
        });
        EXPECT_EQ(exportReport(module, synthetic.report, prepare, cleanup), 1);
    }
    EXPECT_FALSE(module.isVisible());
    // The default product is the first in the list, WordPerfect, so the typed name "list" becomes
    // list.rtf.
    EXPECT_TRUE(QFileInfo::exists(folder.filePath("list.rtf"))); // the first product of the list
    // Each call runs prepare before the dialog and cleanup after it, whether the dialog was
    // cancelled or ended in an export.
    EXPECT_EQ(steps, (QStringList{"prepare", "dialog", "cleanup", "prepare", "dialog", "cleanup"}));
}

// Every caption fits its control in both languages; with TAMDESK_SNAPSHOT_DIR set, both forms are
// also saved as PNG images there, to be looked at.
TEST(ExportDialog, FormsFitTheirCaptionsInBothLanguages)
{
    ensureApplication();
    FakeDesktop desktop({xlsxType});
    SyntheticReport synthetic(10);
    const QString snapshots = qEnvironmentVariable("TAMDESK_SNAPSHOT_DIR");
    for (int language : {l10n::English, l10n::French}) {
        Language current(language);
        const QString suffix = language == l10n::English ? "en" : "fr";
        StatusBox box;
        ExportDialog dialog(&synthetic.report, &box);
        ui::WindowShownHook hook(QStringLiteral("ExportDialog"), [&](QWidget* d) {
            // Quattro Pro is chosen so that the combo must fit the longest name and the
            // spreadsheet options are visible.
            chooseProduct(d, "Quattro Pro"); // the longest product name, with the spreadsheet options
            // The status box is shown in the same callback so its captions can be measured
            // alongside the dialog's.
            box.show();
            for (QWidget* window : {d, static_cast<QWidget*>(&box)}) {
                for (QWidget* w : window->findChildren<QWidget*>()) {
                    // Hidden widgets are skipped, because their geometry is not laid out.
                    if (!w->isVisible())
                        continue;
                    if (qobject_cast<QCheckBox*>(w) || qobject_cast<QLabel*>(w) || qobject_cast<QPushButton*>(w)
                        || qobject_cast<QComboBox*>(w)) {
                        // A caption fits when the control's width is at least its size hint's
                        // width. The failure names the widget and the language.
                        EXPECT_GE(w->width(), w->sizeHint().width()) << w->objectName().toStdString() << " " << suffix.toStdString();
                    }
                }
                if (!snapshots.isEmpty())
                    window->grab().save(QDir(snapshots).filePath(window->objectName() + "_" + suffix + ".png"));
            }
            // The box is closed and Cancel clicked so that showModal returns and the next language
            // starts from fresh windows.
            box.close();
            child<QPushButton>(d, "CancelButton")->click();
        });
        dialog.showModal();
        // Exactly one run per language: the hook fired for this dialog and not again.
        EXPECT_EQ(hook.timesRun(), 1);
    }
}

} // namespace
