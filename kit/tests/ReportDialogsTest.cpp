// A module's reports ask through the dialogs of its instance: the kit's own, in the current
// language, answered here by the scripted responder; and what its Print button asks for.
#include "kit/ModuleInstance.h"
#include "kit/PrintButton.h"

#include "GuiApp.h"
#include "TempDir.h"

#include "l10n/LanguageManager.h"
#include "report/MemorySource.h"
#include "preview/Printing.h"
#include "report/ReportDefinition.h"
#include "ui/DialogResponder.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStandardPaths>

namespace tamdesk::kit {
namespace {

class ReportDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::guiApp();
        if (!report::printerNames().isEmpty())
            GTEST_SKIP() << "these cases need a machine without printers";
        rows.append({QStringLiteral("Alpha")});
        list.master = &rows;
    }
    void TearDown() override { l10n::LanguageManager::instance().setCurrent(l10n::English); }

    ModuleInstance module{TLinkSection{}};
    tamdesk::test::TempDir dir;
    report::MemorySource rows{{QStringLiteral("Name")}};
    report::ReportDefinition list{QStringLiteral("list")};
};

// With no printer the report is offered as a PDF file: written where the user says, nothing (and
// no further question) when the user declines.
TEST_F(ReportDialogsTest, WithoutAPrinterTheReportGoesToThePdfFileChosen)
{
    const struct {
        int language;
        const char* fileName; // empty: declined
        const char* caption;
    } cases[] = {
        {l10n::English, "list.pdf", "No printer is installed: save as PDF instead"},
        {l10n::French, "liste.pdf", "Aucune imprimante n'est installée : enregistrer en PDF"},
        {l10n::French, "", "Aucune imprimante n'est installée : enregistrer en PDF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fileName);
        l10n::LanguageManager::instance().setCurrent(c.language);
        const QString file = *c.fileName ? QString::fromStdString((dir / c.fileName).string()) : QString();
        ui::ScriptedResponder responder;
        responder.thenFile(file);
        report::printReport(list, {}, module.printDialogs());
        ASSERT_EQ(responder.requests().size(), 1u);
        EXPECT_EQ(responder.requests()[0].kind, ui::DialogRequest::Kind::SaveFile);
        EXPECT_EQ(responder.requests()[0].text, QString::fromUtf8(c.caption));
        // The dialog opens in the user's documents folder.
        EXPECT_EQ(responder.requests()[0].folder, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
        if (!file.isEmpty()) {
            QFile pdf(file);
            ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
            EXPECT_EQ(pdf.read(5), "%PDF-");
        }
    }
}

TEST_F(ReportDialogsTest, TheEnginesMessagesAreShownAsInformation)
{
    l10n::LanguageManager::instance().setCurrent(l10n::French);
    report::MemorySource none{{QStringLiteral("Name")}};
    list.master = &none;
    list.printIfEmpty = false;
    ui::ScriptedResponder responder;
    responder.thenButton(l10n::MsgButton::Ok);
    EXPECT_EQ(report::printReport(list, {}, module.printDialogs()).status, report::RunStatus::NothingToPrint);
    ASSERT_EQ(responder.requests().size(), 1u);
    EXPECT_EQ(responder.requests()[0].type, ui::DialogType::Information);
    EXPECT_EQ(responder.requests()[0].text, QString::fromUtf8("Il n'y a rien à imprimer."));
}

// The Print button: the set-up dialog when ticked, otherwise the context's printer when its text
// is a position in the printer list, else the default printer.
TEST(PrintButton, TheSetUpDialogOrTheContextsPrinter)
{
    const struct {
        bool showSetUp;
        const char* printer;
        int index;
    } cases[] = {
        {false, "2", 2}, {false, " 1 ", 1}, {false, "", -1}, {false, "Office", -1}, {true, "2", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.printer) + (c.showSetUp ? ", set-up" : ""));
        TLinkSection link;
        link.Link_printer = c.printer;
        const report::PrintRequest request = printButtonRequest(link, c.showSetUp);
        EXPECT_EQ(request.showSetUp, c.showSetUp);
        EXPECT_EQ(request.printerIndex, c.index);
        EXPECT_FALSE(request.stopIfSetUpDeclined);
    }
}

} // namespace
} // namespace tamdesk::kit
