#include "kit/FieldFormatting.h"
#include "kit/RegionalSettings.h"
#include "kit/TTamborelDBEdit.h"

#include "CompanyTable.h"
#include "GuiApp.h"
#include "Typing.h"
#include "RecordHolderProcess.h"

#include "db/DataSource.h"
#include "core/Error.h"
#include "l10n/LanguageManager.h"
#include "settings/Settings.h"
#include "ui/DialogResponder.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace tamdesk;
using namespace tamdesk::kit;

namespace {

// A client form with its date edit bound to the client table, the date format "YYYY-MM-DD".
struct ClientForm : ::testing::Test, kit::test::CompanyTable {
    QApplication& app = kit::test::guiApp();
    db::Dataset clients{*db};
    db::DataSource source{&clients};
    QWidget form;
    TTamborelDBEdit* edit = nullptr;

    void SetUp() override
    {
        l10n::LanguageManager::instance().setCurrent(l10n::English);
        settings::write(settings::keys::DateFmt, "YYYY-MM-DD");
        LoadRegionalSettings();
        clients.setTableName("cli");
        clients.open();
        SetDateFieldMasks({&clients}, "YYYY-MM-DD");

        auto* layout = new QVBoxLayout(&form);
        for (const char* name : {"Cli_date_created", "Cli_current_bal", "Cli_code"}) {
            auto* e = new TTamborelDBEdit(&form);
            e->setObjectName(name);
            e->setDataField(name);
            e->setDataSource(&source);
            layout->addWidget(e);
        }
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        edit = form.findChild<TTamborelDBEdit*>("Cli_date_created");
        edit->setFocus();
        QApplication::processEvents();
    }

    db::Date storedDate()
    {
        db::Dataset reread(*db);
        reread.setTableName("cli");
        reread.open();
        return reread.field("Cli_date_created").asDate();
    }
};

} // namespace

TEST_F(ClientForm, TypedDateIsPostedToTheTable)
{
    EXPECT_EQ(edit->EditMask(), "!9999-99-99;1; ");
    EXPECT_EQ(edit->text(), "    -  -  ");
    EXPECT_EQ(clients.state(), db::DatasetState::Browse);

    edit->setCursorPosition(0);
    kit::test::typeKeys("20040105");
    EXPECT_EQ(clients.state(), db::DatasetState::Edit); // the first key asked for the record
    EXPECT_EQ(edit->text(), "2004-01-05");

    clients.post();
    EXPECT_EQ(clients.state(), db::DatasetState::Browse);
    EXPECT_EQ(storedDate(), db::Date(2004, 1, 5));
    EXPECT_EQ(edit->text(), "2004-01-05");
}

// A form that sets its own beforePost after binding its edits still has the typed text stored
// first: its handler sees the date in the field, and the date is written.
TEST_F(ClientForm, AFormsBeforePostRunsAfterTheTypedTextIsStored)
{
    std::vector<std::string> seen;
    clients.beforePost = [&](db::Dataset& posting) {
        seen.push_back(posting.field("Cli_date_created").asDate().toIsoText());
    };
    edit->setCursorPosition(0);
    kit::test::typeKeys("20040105");
    clients.post();
    EXPECT_EQ(seen, std::vector<std::string>{"2004-01-05"});
    EXPECT_EQ(storedDate(), db::Date(2004, 1, 5));
}

TEST_F(ClientForm, LeavingTheEditStoresTheAmountThroughTheField)
{
    auto* balance = form.findChild<TTamborelDBEdit*>("Cli_current_bal");
    balance->setFocus();
    QApplication::processEvents();
    kit::test::typeKeys("12.5");
    edit->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(clients.field("Cli_current_bal").asMoney(), db::Money::fromText("12.5"));
}

// An amount typed as amounts are shown, with the group separator of the regional format, in
// either language's format.
TEST_F(ClientForm, AMoneyEditTakesTheGroupSeparatorOfTheRegionalFormat)
{
    struct Case {
        QChar decimals;
        QChar groups;
        const char* typed;
    };
    const Case cases[] = {{u'.', u',', "1,234.56"}, {u',', u' ', "1 234,56"}};
    auto& formats = l10n::LanguageManager::instance().formats();
    const l10n::FormatSettings saved = formats;
    auto* balance = form.findChild<TTamborelDBEdit*>("Cli_current_bal");
    for (const Case& c : cases) {
        formats.decimalSeparator = c.decimals;
        formats.thousandSeparator = c.groups;
        ui::ScriptedResponder responder;
        balance->setFocus();
        kit::test::settle();
        balance->selectAll();
        kit::test::typeKeys(c.typed);
        kit::test::pressKey(Qt::Key_Tab);
        EXPECT_TRUE(responder.requests().empty()) << c.typed;
        EXPECT_EQ(clients.field("Cli_current_bal").asMoney(), db::Money::fromText("1234.56")) << c.typed;
        clients.cancel();
    }
    formats = saved;
}

// A money edit refuses what is no amount when it is left: the reason is shown in the user's
// language (no error form), the focus comes back and the field keeps its value.
TEST_F(ClientForm, AMoneyEditRefusesWhatIsNoAmountAndKeepsTheFocus)
{
    auto* balance = form.findChild<TTamborelDBEdit*>("Cli_current_bal");
    for (const char* typed : {"12x", "1.2.3", "$5"}) {
        ui::ScriptedResponder responder;
        balance->setFocus();
        QApplication::processEvents();
        balance->selectAll();
        kit::test::typeKeys(typed);
        edit->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        ASSERT_EQ(responder.requests().size(), 1u) << typed;
        EXPECT_EQ(responder.requests().front().text, QString("'%1' is not a valid amount.").arg(typed));
        EXPECT_EQ(QApplication::focusWidget(), balance) << typed;
        EXPECT_EQ(clients.field("Cli_current_bal").asMoney(), db::Money()) << typed;
    }
}

TEST_F(ClientForm, ATextFieldTakesNoMoreThanItsSize)
{
    auto* code = form.findChild<TTamborelDBEdit*>("Cli_code");
    code->setFocus();
    QApplication::processEvents();
    code->selectAll();
    kit::test::typeKeys("ABCDEFGHIJKL");
    EXPECT_EQ(code->text(), "ABCDEFGHIJ");
    clients.post();
    EXPECT_EQ(clients.field("Cli_code").asText(), "ABCDEFGHIJ");
}

TEST_F(ClientForm, AnIncompleteDateIsRefusedAtPostAndNothingIsWritten)
{
    edit->setCursorPosition(0);
    kit::test::typeKeys("200413"); // month 13
    // No engine error, which would end the module: the reason, for the module to show.
    EXPECT_THROW(clients.post(), InvalidInputError);
    EXPECT_EQ(clients.state(), db::DatasetState::Edit);
    clients.cancel();
    db::Dataset reread(*db);
    reread.setTableName("cli");
    reread.open();
    EXPECT_TRUE(reread.field("Cli_date_created").isNull());
}

// Another workstation holds the record: the first key asks the lock question in the current
// language; every Abort refuses the key and leaves the dataset browsing, Retry asks again.
TEST_F(ClientForm, ARecordLockedElsewhereAsksTheLockQuestion)
{
    struct Case {
        int language;
        std::vector<l10n::MsgButton> answers;
        const char* question;
    };
    const Case cases[] = {
        {l10n::English, {l10n::MsgButton::Abort}, "Record locked by another user."},
        {l10n::French, {l10n::MsgButton::Retry, l10n::MsgButton::Abort}, "Enregistrement verrouillé par un autre usager."},
    };
    kit::test::RecordHolder other(folder, "cli", "C1", "Cli_current_bal", "5");
    for (const Case& c : cases) {
        l10n::LanguageManager::instance().setCurrent(c.language);
        ui::ScriptedResponder responder;
        for (const auto answer : c.answers)
            responder.thenButton(answer);
        edit->setCursorPosition(0);
        kit::test::typeKeys("2");
        EXPECT_EQ(edit->text(), "    -  -  ");
        EXPECT_EQ(clients.state(), db::DatasetState::Browse);
        ASSERT_EQ(responder.requests().size(), c.answers.size());
        for (const auto& request : responder.requests()) {
            EXPECT_EQ(request.type, ui::DialogType::Confirmation);
            EXPECT_EQ(request.text, c.question);
            EXPECT_EQ(request.buttons, (std::vector{l10n::MsgButton::Abort, l10n::MsgButton::Retry}));
        }
    }
    l10n::LanguageManager::instance().setCurrent(l10n::English);
}

TEST_F(ClientForm, EscapeReloadsTheFieldAndSelectsTheText)
{
    edit->setCursorPosition(0);
    kit::test::typeKeys("20040105");
    clients.post();
    edit->setCursorPosition(0);
    kit::test::typeKeys("1999");
    EXPECT_EQ(edit->text(), "1999-01-05");
    kit::test::pressKey(Qt::Key_Escape);
    EXPECT_EQ(edit->text(), "2004-01-05");
    EXPECT_EQ(edit->selectedText(), "2004-01-05");
}
