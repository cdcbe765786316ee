// The template's sample report driven through its library: the range typed as a user types it,
// printed (to the PDF offered when no printer is installed) and read back by pdftotext, in both
// languages; the template opened the data root the frame asked for; Export, cancelled and completed,
// as every report on the template exports.
#include "ModuleFixture.h"
#include "ReportText.h"

#include "export/DesktopApplications.h"
#include "preview/Printing.h"
#include "ui/DialogResponder.h"
#include "ui/WindowShownHook.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace tamdesk::reportform::test {
namespace {
using namespace tamdesk::test;

// Replaces the desktop's applications for its lifetime: no application handles any file, and open
// reports success without doing anything.
class NoDesktop : public exporting::DesktopApplications {
public:
    NoDesktop() { exporting::installDesktopApplications(this); }
    ~NoDesktop() override { exporting::installDesktopApplications(nullptr); }
    bool hasApplicationFor(const QString&) const override { return false; }
    bool open(const QString&) override { return true; }
};

class SampleListTest : public ModuleFixture {
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
        makeInstallation();
        // Three companies beside the installation's company 1; 2 and 3 fall inside the range that
        // the first test types, and 12 falls outside it.
        for (const auto& [code, name, city] : std::vector<std::tuple<int, const char*, const char*>>{
                 {2, "Acme", "Laval"}, {3, "Beta", "Gatineau"}, {12, "Gamma", "Lévis"}})
            insertRow(dataRoot(), "comp",
                      RowValues{{"Comp_Code", db::Value(code)}, {"Comp_Name", db::Value(name)}, {"Comp_city", db::Value(city)}});
    }
};

TEST_F(SampleListTest, TheCompaniesOfTheRangeInNumberOrder)
{
    // The print goes to the offered PDF only when no printer is installed, so with a printer there
    // would be no file to read back.
    if (!report::printerNames().isEmpty())
        GTEST_SKIP() << "a printer is installed";
    struct Case {
        int language;
        const char* title;
        const char* headings;
    };
    // The first case expects the English title and headings, the second the French ones; the
    // language is set on the link before each run.
    for (const Case& test : {Case{10, "List of Companies", "Company Name City"},
                             Case{21062, "Liste des compagnies", "Compagnie Nom Ville"}}) {
        link.Link_language = test.language;
        QTemporaryDir folder;
        const QString pdf = folder.filePath("list.pdf");
        // The responder answers the one file dialog with the PDF path, and a pending count of 0
        // afterwards shows that the dialog was asked.
        ui::ScriptedResponder responder;
        responder.thenFile(pdf);
        const int shown = runMaintenanceForm("sample_list", "SampleList_frm", [&](QWidget* form) {
            EXPECT_EQ(QApplication::focusWidget(), child<QLineEdit>(form, "From"));
            type(form, "From", "2");
            type(form, "To", "3");
            // With the box cleared, Print takes the context's printer instead of the set-up
            // dialog.
            child<QCheckBox>(form, "PrintDialog")->setChecked(false);
            child<QPushButton>(form, "Button1")->click();
            // Printing leaves the selection form open for another run.
            EXPECT_TRUE(form->isVisible());
        });
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(responder.pending(), 0u);

        const auto printed = exporting::test::pdfFileText(pdf);
        const QString text = printed.text();
        EXPECT_EQ(printed.pages, 1) << text.toStdString();
        EXPECT_TRUE(printed.hasLine(test.title)) << text.toStdString();
        EXPECT_TRUE(printed.hasLine(test.headings)) << text.toStdString();
        EXPECT_TRUE(printed.hasLine("2 Acme Laval")) << text.toStdString();
        EXPECT_TRUE(printed.hasLine("3 Beta Gatineau")) << text.toStdString();
        // 12 follows 3 as a number, not as a text; company 1 is below the range.
        EXPECT_FALSE(text.contains("Gamma")) << text.toStdString();
        EXPECT_FALSE(printed.hasLine("1 Test company")) << text.toStdString();
        EXPECT_TRUE(text.indexOf("Acme") < text.indexOf("Beta"));
    }
}

TEST_F(SampleListTest, ACancelledExportKeepsTheModuleOpenACompletedOneClosesIt)
{
    // Installed for the whole test, so the completed export finds no application to open its file.
    NoDesktop desktop;
    QTemporaryDir folder;
    bool openAfterCancel = false;
    bool openAfterExport = true;
    runMaintenanceForm("sample_list", "SampleList_frm", [&](QWidget* form) {
        EXPECT_EQ(child<QPushButton>(form, "ExportButton")->text(), "Export");
        {
            // The block limits the hook to this one click; the Cancel answer must not meet the
            // second export.
            ui::WindowShownHook cancel(QStringLiteral("ExportDialog"),
                                       [](QWidget* dialog) { child<QPushButton>(dialog, "CancelButton")->click(); });
            child<QPushButton>(form, "ExportButton")->click();
        }
        openAfterCancel = form->isVisible();
        {
            ui::WindowShownHook ok(QStringLiteral("ExportDialog"), [&](QWidget* dialog) {
                // Given without an extension; the check at the end expects companies.rtf.
                child<QLineEdit>(dialog, "FileNameEdit")->setText(folder.filePath("companies"));
                child<QPushButton>(dialog, "OkButton")->click();
            });
            child<QPushButton>(form, "ExportButton")->click();
        }
        // Lets queued events run before the visibility is read, since the completed export closes
        // the module.
        QApplication::processEvents();
        openAfterExport = form->isVisible();
    });
    EXPECT_TRUE(openAfterCancel);
    EXPECT_FALSE(openAfterExport);
    EXPECT_TRUE(QFileInfo::exists(folder.filePath("companies.rtf")));
}

} // namespace
} // namespace tamdesk::reportform::test
