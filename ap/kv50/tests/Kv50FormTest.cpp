// The cheque printing module driven through the loaded library, in a folder and on the server: the
// first number typed, the print on the company's cheque form, the update dialog's OK and Cancel,
// a print the user declines, an empty list, and the list held against other workstations while
// the run lasts; its captions in both languages; its print dialog box beside the aging's and the
// list of suppliers'.
#include "LedgerFixture.h"
#include "PdfReader.h"
#include "TempDir.h"

#include "cheques/ChequeList.h"
#include "cheques/ChequeStore.h"
#include "cheques/ChequeTables.h"
#include "sysmgr/formlayout/LayoutForms.h"
#include "sysmgr/formlayout/LayoutStore.h"

#include "kit/core/LockWait.h"
#include "preview/Printing.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Owner.h"
#include "db/Table.h"
#include "settings/Keys.h"
#include "settings/Settings.h"
#include "ui/Clock.h"
#include "ui/DialogResponder.h"
#include "ui/WindowShownHook.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QThread>

#include <algorithm>
#include <functional>
#include <optional>

namespace tamdesk::ap::test {
namespace {

using namespace tamdesk::test;
using gl::test::money;
using report::test::pdfPageTexts;

const db::Date ChequeDate(2026, 3, 10);

class Kv50FormTest : public gl::test::LedgerFixture {
protected:
    void SetUp() override
    {
        LedgerFixture::SetUp();
        if (IsSkipped())
            return;
        if (!report::printerNames().isEmpty())
            GTEST_SKIP() << "these cases print to the PDF file offered on a machine without printers";
        int invoice = 0;
        for (const char* code : {"NORTH", "SOUTH", "WEST"}) {
            insertRow(company(), "sup", {{"Sup_code", code}, {"Sup_name", std::string(code) + " Supply"}});
            layOutOpenRow("cap",
                      {{"Cap_supplier", code}, {"Cap_invoice", "A" + std::to_string(++invoice)}, {"Cap_ref", "1"},
                       {"Cap_date", db::Date(2026, 3, 1)}, {"Cap_type", "1"}, {"Cap_du_date", db::Date(2026, 3, 20)},
                       {"Cap_amount", money("100.00")}});
        }
        withBooks([](db::Database& books) {
            cheques::createChequeTablesIfMissing(books);
            kitcore::ScriptedLockWait wait;
            cheques::buildChequeList(books, {ChequeDate, db::Date(2026, 3, 31), "", "", 10}, wait);
        });
    }
    void TearDown() override
    {
        ui::Clock::release();
        LedgerFixture::TearDown();
    }

    template <class Rule>
    void withBooks(Rule rule)
    {
        db::Owner owner;
        db::Database books(owner, company());
        books.open();
        rule(books);
    }

    // Runs the module; `act` gets its form once it shows; a form left open is closed by Exit.
    int run(const std::function<void(QWidget*)>& act) { return runMaintenanceForm("kv50", "Tkv50_frm", act); }

    // Types the first number and presses Print.
    static void print(QWidget* form, const QString& firstNumber)
    {
        typeInto(child<QLineEdit>(form, "Cheque_number"), firstNumber);
        child<QPushButton>(form, "Button1")->click();
    }

    std::vector<std::string> column(const char* table, const char* field) const
    {
        std::vector<std::string> values;
        for (const auto& row : this->table(table))
            values.push_back(row.at(field).toText());
        return values;
    }
    std::int64_t storedNextNumber() const { return table("ctrl").at(0).at("Ctrl_ap_chqno1").toInt(); }

    QString pdfFile(const char* name) const { return QString::fromStdString((output / name).string()); }
    void snapshot(QWidget* window, const QString& name)
    {
        if (const QString snapshots = qEnvironmentVariable("TAMDESK_SNAPSHOT_DIR"); !snapshots.isEmpty())
            window->grab().save(QDir(snapshots).filePath(name));
    }

    TempDir output;
};

const std::vector<std::string> Numbered{"0100", "101", "102"};

// Print numbers the cheques from the number typed (the first as typed), prints one page per cheque
// and asks whether to post: OK posts every cheque and keeps the next number; Cancel posts nothing,
// the cheques keep their numbers and the next run proposes the stored number again. The module
// ends either way.
TEST_F(Kv50FormTest, PrintNumbersThePrintsAndTheUpdateDialogPostsOrNot)
{
    // Cancel first: the list it leaves is numbered again by the next run, which OK then posts.
    const struct {
        int language;
        bool ok;
        const char* title;
        const char* text;
    } cases[] = {
        {21062, false, "Fin d'impression",
         "Les chèques ont été imprimés.  \nCliquez sur Ok pour procéder à la \nmise à jour.  Cliquez sur Cancel pour "
         "\nquitter cette option.  Si vous \nchoisissez Cancel les chèques ne \nseront pas mis à jour."},
        {10, true, "End of printing",
         "The cheques have been printed.  Click \nthe Ok button to proceed with the \nupdate.  Click the Cancel "
         "button to \nexit this option.  If you choose to \ncancel, the cheques will not be \nupdated!!!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        link.Link_language = c.language;
        const auto before = books();
        ui::ScriptedResponder responder;
        responder.thenFile(pdfFile("cheques.pdf"));
        QString title, text;
        ui::WindowShownHook update("Update_dlg", [&](QWidget* dialog) {
            title = dialog->windowTitle();
            text = child<QLabel>(dialog, "Update_text")->text();
            EXPECT_EQ(dialog->focusWidget(), child<QPushButton>(dialog, "Ok_btn"));
            EXPECT_TRUE(child<QPushButton>(dialog, "Ok_btn")->isDefault());
            snapshot(dialog, QStringLiteral("Update_dlg_%1.png").arg(c.language));
            child<QPushButton>(dialog, c.ok ? "Ok_btn" : "Cancel_btn")->click();
        });
        run([&](QWidget* form) {
            EXPECT_EQ(child<QLineEdit>(form, "Cheque_number")->text(), "1000");
            print(form, "0100");
            EXPECT_FALSE(form->isVisible());
        });
        EXPECT_EQ(update.timesRun(), 1);
        EXPECT_EQ(title, QString::fromUtf8(c.title));
        EXPECT_EQ(text, QString::fromUtf8(c.text));
        ASSERT_EQ(responder.requests().size(), 1u);
        EXPECT_EQ(responder.requests()[0].kind, ui::DialogRequest::Kind::SaveFile);

        const QStringList pages = pdfPageTexts(pdfFile("cheques.pdf"));
        ASSERT_EQ(pages.size(), 3);
        for (int n = 0; n < 3; ++n) {
            EXPECT_TRUE(pages[n].contains(QString::fromStdString(Numbered[std::size_t(n)]))) << pages[n].toStdString();
        }
        if (c.ok) {
            EXPECT_EQ(storedNextNumber(), 103);
            EXPECT_TRUE(table("apchqh").empty());
            EXPECT_EQ(column("concil", "Concil_reference"), Numbered);
        } else {
            EXPECT_EQ(books(), before);
            EXPECT_EQ(column("apchqh", "Apchqh_cheque"), Numbered);
            run([](QWidget* form) { EXPECT_EQ(child<QLineEdit>(form, "Cheque_number")->text(), "1000"); });
        }
    }
}

// A print the user declines (here the PDF file offered for want of a printer) is no print: a
// message, no update dialog, nothing posted; the module ends as after Cancel.
TEST_F(Kv50FormTest, ADeclinedPrintPostsNothing)
{
    const auto before = books();
    ui::ScriptedResponder responder;
    responder.thenFile({}).thenButton(l10n::MsgButton::Ok);
    ui::WindowShownHook update("Update_dlg", [](QWidget* dialog) { child<QPushButton>(dialog, "Ok_btn")->click(); });
    run([&](QWidget* form) {
        print(form, "100");
        EXPECT_FALSE(form->isVisible());
    });
    EXPECT_EQ(update.timesRun(), 0);
    ASSERT_EQ(responder.requests().size(), 2u);
    EXPECT_EQ(responder.requests()[0].kind, ui::DialogRequest::Kind::SaveFile);
    EXPECT_EQ(responder.requests()[1].text, "The cheques were not printed. Nothing was updated.");
    EXPECT_EQ(books(), before);
    EXPECT_EQ(storedNextNumber(), 1000);
}

// A posting refused after the print names its cheque in a warning; nothing is posted, the cheques
// keep their numbers and the module ends.
TEST_F(Kv50FormTest, ARefusedUpdateNamesItsChequeAndPostsNothing)
{
    withBooks([](db::Database& books) {
        db::Bookmark west{};
        {
            db::Dataset suppliers(books);
            suppliers.setTableName("sup");
            suppliers.open();
            for (suppliers.first(); !suppliers.eof(); suppliers.next())
                if (suppliers.field("Sup_code").asText() == "WEST")
                    west = suppliers.bookmark();
        }
        books.lockTableWrite("sup");
        db::Table(books, "sup").remove(west);
        books.unlockTableWrite("sup");
    });
    const auto before = books();
    ui::ScriptedResponder responder;
    responder.thenFile(pdfFile("cheques.pdf")).thenButton(l10n::MsgButton::Ok);
    ui::WindowShownHook update("Update_dlg", [](QWidget* dialog) { child<QPushButton>(dialog, "Ok_btn")->click(); });
    run([](QWidget* form) {
        print(form, "100");
        EXPECT_FALSE(form->isVisible());
    });
    ASSERT_EQ(responder.requests().size(), 2u);
    EXPECT_EQ(responder.requests()[1].type, ui::DialogType::Warning);
    EXPECT_EQ(responder.requests()[1].text, "Cheque 102 (WEST Supply): supplier WEST is not on file.");
    EXPECT_EQ(books(), before);
    EXPECT_EQ(column("apchqh", "Apchqh_cheque"), (std::vector<std::string>{"100", "101", "102"}));
}

// The update waits for the control record held by another workstation; abandoning the wait posts
// nothing and ends the module, as Cancel does.
TEST_F(Kv50FormTest, AbandoningTheWaitForTheControlRecordPostsNothing)
{
    const auto before = books();
    std::unique_ptr<gl::test::LedgerPeer> parameters;
    ui::ScriptedResponder responder;
    responder.thenFile(pdfFile("cheques.pdf")).thenButton(l10n::MsgButton::No);
    ui::WindowShownHook update("Update_dlg", [&](QWidget* dialog) {
        parameters = std::make_unique<gl::test::LedgerPeer>(
            QStringList{"edit", QString::fromStdString(company().string()), "ctrl", "1"});
        ASSERT_TRUE(parameters->ready());
        ui::Clock::set(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
        child<QPushButton>(dialog, "Ok_btn")->click();
    });
    run([](QWidget* form) {
        print(form, "100");
        EXPECT_FALSE(form->isVisible());
    });
    ASSERT_EQ(responder.requests().size(), 2u);
    EXPECT_EQ(responder.requests()[1].text, "This record is locked by another user. Keep waiting?");
    EXPECT_EQ(books(), before);
    EXPECT_EQ(column("apchqh", "Apchqh_cheque"), (std::vector<std::string>{"100", "101", "102"}));
}

TEST_F(Kv50FormTest, AnEmptyListIsSaidAndTheModuleStaysOpen)
{
    withBooks([](db::Database& books) { // no invoice due yet: the list is emptied
        kitcore::ScriptedLockWait wait;
        cheques::buildChequeList(books, {ChequeDate, db::Date(2026, 3, 1), "", "", 10}, wait);
    });
    ASSERT_TRUE(table("apchqh").empty());
    const std::pair<int, const char*> cases[] = {{10, "There are no cheques to print. "},
                                                 {21062, "Il n'y a aucun chèque à imprimer"}};
    for (const auto& [language, message] : cases) {
        link.Link_language = language;
        ui::ScriptedResponder responder;
        responder.thenButton(l10n::MsgButton::Ok);
        run([&](QWidget* form) {
            print(form, "100");
            EXPECT_TRUE(form->isVisible());
        });
        ASSERT_EQ(responder.requests().size(), 1u);
        EXPECT_EQ(responder.requests()[0].text, QString::fromUtf8(message));
        EXPECT_EQ(storedNextNumber(), 1000);
    }
}

// A cheque layout whose page cannot hold a page is said before anything is numbered or printed;
// the module stays open and nothing counts as printed.
TEST_F(Kv50FormTest, ALayoutThatCannotHoldAPageIsRefusedBeforeNumbering)
{
    withBooks([](db::Database& books) {
        formlayout::savePage(books, formlayout::chequeLayout(), {0, 8.5, 3.5, 3.5, 0.2});
    });
    const auto before = table("apchqh");
    ui::ScriptedResponder responder;
    responder.thenButton(l10n::MsgButton::Ok);
    run([&](QWidget* form) {
        print(form, "100");
        EXPECT_TRUE(form->isVisible());
    });
    ASSERT_EQ(responder.requests().size(), 1u) << "the message only: no printer or PDF file asked for";
    EXPECT_EQ(responder.requests()[0].text,
              "The cheque format cannot be printed: the form length must be more than 0.");
    EXPECT_EQ(table("apchqh"), before);
    EXPECT_EQ(storedNextNumber(), 1000);
}

// A first number that is not a whole number, or whose cheques would run past the largest number
// the control record holds, sends the user back to it without a word; nothing is numbered.
TEST_F(Kv50FormTest, AFirstNumberThatCannotBeUsedSendsTheUserBackSilently)
{
    const auto before = table("apchqh");
    for (const char* typed : {"12a", " ", "1.5", "2147483646"}) {
        SCOPED_TRACE(typed);
        ui::ScriptedResponder responder;
        run([&](QWidget* form) {
            print(form, typed);
            EXPECT_TRUE(form->isVisible());
            EXPECT_EQ(QApplication::focusWidget(), child<QLineEdit>(form, "Cheque_number"));
        });
        EXPECT_TRUE(responder.requests().empty());
        EXPECT_EQ(table("apchqh"), before);
    }
}

// The list is held from numbering to the end of the run: while another workstation edits one of
// its cheques the run waits, and abandoning the wait numbers nothing and leaves the form open.
TEST_F(Kv50FormTest, ARunWaitsForAChequeEditedElsewhere)
{
    gl::test::LedgerPeer editor({"edit", QString::fromStdString(company().string()), "apchqh",
                                 QString::number(table("apchqh").at(0).at("Apchqh_seq").toInt())});
    ASSERT_TRUE(editor.ready());
    const auto before = table("apchqh");
    ui::Clock::set(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
    ui::ScriptedResponder responder;
    responder.thenButton(l10n::MsgButton::No);
    run([](QWidget* form) {
        print(form, "100");
        EXPECT_TRUE(form->isVisible());
    });
    ASSERT_EQ(responder.requests().size(), 1u);
    EXPECT_EQ(responder.requests()[0].text, "This record is locked by another user. Keep waiting?");
    EXPECT_EQ(table("apchqh"), before);
}

// While the update dialog is open, another workstation's run on the same list waits; after OK it
// finds the list posted and empty, so each cheque is posted once.
TEST_F(Kv50FormTest, ASecondRunElsewhereWaitsForTheDialogAndPostsNothing)
{
    QProcess other;
    other.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    ui::ScriptedResponder responder;
    responder.thenFile(pdfFile("cheques.pdf"));
    ui::WindowShownHook update("Update_dlg", [&](QWidget* dialog) {
        other.start(QStringLiteral(CHEQUE_RUN_HELPER), {QString::fromStdString(company().string())});
        ASSERT_TRUE(other.waitForStarted(60000));
        QThread::msleep(500); // time for the other run to meet the list's locks
        EXPECT_EQ(other.state(), QProcess::Running) << "the other run waits";
        child<QPushButton>(dialog, "Ok_btn")->click();
    });
    run([](QWidget* form) { print(form, "100"); });
    ASSERT_TRUE(other.waitForFinished(60000));
    EXPECT_EQ(other.exitCode(), 0);
    EXPECT_EQ(other.readAll().trimmed().toStdString(), "posted 0");
    EXPECT_EQ(column("concil", "Concil_reference"), (std::vector<std::string>{"100", "101", "102"}));
    EXPECT_EQ(storedNextNumber(), 103);
}

// Another workstation's run: its exit code.
int otherWorkstation(const QStringList& arguments)
{
    QProcess other;
    other.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    other.start(QStringLiteral(CHEQUE_RUN_HELPER), arguments);
    EXPECT_TRUE(other.waitForFinished(60000));
    return other.exitStatus() == QProcess::NormalExit ? other.exitCode() : -1;
}

// Two workstations open the module and are offered 1000; the other prints and posts 1000 to 1002,
// and a new list is built. Print here then says that 1000 was used meanwhile and offers 1003,
// printing and numbering nothing; from 1003 the run prints and posts, so no number is posted twice.
TEST_F(Kv50FormTest, AFirstNumberAnotherWorkstationUsedIsOfferedAgainAndNothingPrints)
{
    ui::ScriptedResponder responder;
    responder.thenButton(l10n::MsgButton::Ok).thenFile(pdfFile("cheques.pdf"));
    ui::WindowShownHook update("Update_dlg", [](QWidget* dialog) { child<QPushButton>(dialog, "Ok_btn")->click(); });
    run([&](QWidget* form) {
        auto* number = child<QLineEdit>(form, "Cheque_number");
        EXPECT_EQ(number->text(), "1000");
        ASSERT_EQ(otherWorkstation({QString::fromStdString(company().string()), "from", "1000"}), 0);
        layOutOpenRow("cap",
                  {{"Cap_supplier", "WEST"}, {"Cap_invoice", "A9"}, {"Cap_ref", "1"}, {"Cap_date", db::Date(2026, 3, 2)},
                   {"Cap_type", "1"}, {"Cap_du_date", db::Date(2026, 3, 20)}, {"Cap_amount", money("70.00")}});
        withBooks([](db::Database& books) {
            kitcore::ScriptedLockWait wait;
            cheques::buildChequeList(books, {ChequeDate, db::Date(2026, 3, 31), "", "", 10}, wait);
        });
        const auto list = table("apchqh");

        print(form, "1000");
        EXPECT_TRUE(form->isVisible());
        ASSERT_EQ(responder.requests().size(), 1u);
        EXPECT_EQ(responder.requests()[0].type, ui::DialogType::Information);
        EXPECT_EQ(responder.requests()[0].text,
                  "Cheque number 1000 was given by another run meanwhile. The next cheque number is now 1003.");
        EXPECT_EQ(number->text(), "1003");
        EXPECT_EQ(QApplication::focusWidget(), number);
        EXPECT_EQ(table("apchqh"), list) << "nothing numbered";

        child<QPushButton>(form, "Button1")->click(); // the number offered
        EXPECT_FALSE(form->isVisible());
    });
    EXPECT_EQ(update.timesRun(), 1);
    EXPECT_EQ(column("concil", "Concil_reference"), (std::vector<std::string>{"1000", "1001", "1002", "1003"}));
    EXPECT_EQ(storedNextNumber(), 1004);
}

// Print refuses, before anything is printed or numbered, a run that would pay an invoice again (a
// disbursement from another workstation paid it since the list was built), post a cheque number
// the books hold as issued, or print a cheque below zero; the warning names what is wrong and the
// module stays open.
TEST_F(Kv50FormTest, ARunThatWouldPayTwiceOrReuseANumberPrintsNothing)
{
    const struct {
        const char* what;
        std::function<void()> meanwhile;
        const char* message;
    } cases[] = {
        {"an invoice paid since the list was built",
         [this] {
             EXPECT_EQ(otherWorkstation({"disburse", QString::fromStdString(company().string()), "NORTH", "A1", "100.00"}),
                       0);
         },
         "Cheque 100 (NORTH Supply): it pays 100.00 on invoice A1 of supplier NORTH, which stands at 0.00: a line "
         "pays no more than its invoice owes and takes no more than its credit."},
        {"a cheque number already issued",
         [this] {
             breaksBooksOnPurpose("lays out the bank item of a cheque issued elsewhere alone");
             insertRow(company(), "concil",
                       {{"Concil_type", 2}, {"Concil_reference", "101"}, {"Concil_nom", "Hydro"},
                        {"Concil_date", db::Date(2026, 3, 2)}, {"Concil_montant", money("-20.00")}});
         },
         "Cheque number 101 has already been issued: the books hold its bank item, its ledger lines or its supplier "
         "rows. Type another first number."},
        {"a cheque below zero, whatever else is wrong",
         [this] { setRow(company(), "apchqh", "Apchqh_fou", db::Value("WEST"), {{"Apchqh_Montant", money("-30.00")}}); },
         "The cheque to WEST (WEST Supply) is of -30.00: a cheque cannot be below zero. Change or delete it in the "
         "cheque editor, then print again."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.meanwhile();
        const auto before = books();
        const auto list = table("apchqh");
        ui::ScriptedResponder responder;
        responder.thenButton(l10n::MsgButton::Ok);
        run([&](QWidget* form) {
            print(form, "100");
            EXPECT_TRUE(form->isVisible());
            EXPECT_EQ(QApplication::focusWidget(), child<QLineEdit>(form, "Cheque_number"));
        });
        ASSERT_EQ(responder.requests().size(), 1u) << "no print";
        EXPECT_EQ(responder.requests()[0].type, ui::DialogType::Warning);
        EXPECT_EQ(responder.requests()[0].text.toStdString(), c.message);
        EXPECT_EQ(books(), before);
        EXPECT_EQ(table("apchqh"), list) << "nothing numbered";
    }
}

// A list built again once NORTH has an invoice not yet due that was partly paid (it stays off the
// list with its payment), and an advance to WEST that pays no invoice, saved as the editor saves it:
// the list prints and posts, and the advance is a payment row of WEST's own, numbered by its cheque.
TEST_F(Kv50FormTest, AnAdvanceAndAPartlyPaidInvoiceNotYetDuePrintAndPost)
{
    const struct {
        const char* reference;
        const char* type;
        std::optional<db::Date> due;
        const char* amount;
    } partlyPaid[] = {{"1", "1", db::Date(2026, 4, 30), "100.00"}, {"D1", "2", std::nullopt, "-30.00"}};
    for (const auto& row : partlyPaid)
        layOutOpenRow("cap",
                  {{"Cap_supplier", "NORTH"}, {"Cap_invoice", "P1"}, {"Cap_ref", row.reference},
                   {"Cap_date", db::Date(2026, 3, 1)}, {"Cap_type", row.type},
                   {"Cap_du_date", row.due ? db::Value(*row.due) : db::Value()}, {"Cap_amount", money(row.amount)}});
    const auto control = table("ctrl").at(0);
    withBooks([&](db::Database& books) {
        kitcore::ScriptedLockWait wait;
        cheques::buildChequeList(books, {ChequeDate, db::Date(2026, 3, 31), "", "", 10}, wait);
        cheques::ChequeHeader advance;
        advance.supplier = "WEST";
        advance.name = "WEST Supply";
        advance.date = ChequeDate;
        advance.amount = money("200.00");
        advance.distribution[0] = {control.at("Ctrl_ap_accnt").toInt(), money("200.00")};
        advance.distribution[1] = {control.at("Ctrl_bank_accnt1").toInt(), money("-200.00")};
        cheques::saveCheque(books, std::nullopt, {}, wait, [&] {
            advance.seq = cheques::highestSequence(books) + 1;
            db::Table(books, "apchqh").insert(cheques::headerValues(advance));
            return advance.seq;
        });
    });
    ui::ScriptedResponder responder;
    responder.thenFile(pdfFile("cheques.pdf"));
    ui::WindowShownHook update("Update_dlg", [](QWidget* dialog) { child<QPushButton>(dialog, "Ok_btn")->click(); });
    run([](QWidget* form) {
        print(form, "100");
        EXPECT_FALSE(form->isVisible());
    });
    EXPECT_EQ(update.timesRun(), 1);
    EXPECT_EQ(pdfPageTexts(pdfFile("cheques.pdf")).size(), 4);
    std::vector<std::pair<std::string, db::Money>> items;
    for (const auto& row : table("concil"))
        items.emplace_back(row.at("Concil_reference").toText(), row.at("Concil_montant").toMoney());
    EXPECT_EQ(items, (std::vector<std::pair<std::string, db::Money>>{
                         {"100", money("-100.00")}, {"101", money("-100.00")}, {"102", money("-100.00")},
                         {"103", money("-200.00")}}));
    std::map<std::string, db::Money> balances;
    for (const auto& row : table("sup"))
        balances[row.at("Sup_code").toText()] = row.at("Sup_current_bal").toMoney();
    // Each owed its 100.00 invoice, NORTH its partly paid 70.00 more, and WEST paid 200.00 ahead.
    EXPECT_EQ(balances, (std::map<std::string, db::Money>{
                            {"NORTH", money("70.00")}, {"SOUTH", money("0.00")}, {"WEST", money("-200.00")}}));
    std::vector<std::pair<std::string, db::Money>> west;
    for (const auto& row : table("cap"))
        if (row.at("Cap_supplier").toText() == "WEST" && row.at("Cap_type").toText() == "2")
            west.emplace_back(row.at("Cap_invoice").toText(), row.at("Cap_amount").toMoney());
    std::sort(west.begin(), west.end());
    EXPECT_EQ(west, (std::vector<std::pair<std::string, db::Money>>{{"103", money("-200.00")}, {"A3", money("-100.00")}}));
    EXPECT_TRUE(table("apchqh").empty());
    EXPECT_EQ(storedNextNumber(), 104);
}

// The "Display Print Dialog box" check box asks one dialog in every printing module: the cheque run
// and the list of suppliers ask, for the same state of the box, what the aging asks, and so does the
// aging's print that its range then stops. Every dialog is declined, so nothing prints or is posted.
TEST_F(Kv50FormTest, ThePrintDialogBoxAsksWhatTheAgingAndTheSupplierListAsk)
{
    using Kind = ui::DialogRequest::Kind;
    // The first dialog that Print asks in a module with the box as given, after `select`.
    const auto firstDialog = [this](const char* code, bool ticked, const std::function<void(QWidget*)>& select) {
        ui::ScriptedResponder responder; // declines whatever is asked
        const std::string formName = "T" + std::string(code) + "_frm";
        runMaintenanceForm(code, formName.c_str(), [&](QWidget* form) {
            child<QCheckBox>(form, "PrintDialog")->setChecked(ticked);
            select(form);
            child<QPushButton>(form, "Button1")->click();
        });
        return responder.requests().empty() ? std::optional<Kind>() : responder.requests().front().kind;
    };
    const auto nothing = [](QWidget*) {};
    const auto rangeWrongWayRound = [](QWidget* form) {
        typeInto(child<QLineEdit>(form, "FromSupplier"), "SOUTH");
        typeInto(child<QLineEdit>(form, "ToSupplier"), "NORTH");
    };
    const auto firstCheque = [](QWidget* form) { typeInto(child<QLineEdit>(form, "Cheque_number"), "100"); };
    for (const char* code : {"NORTH", "SOUTH", "WEST"}) // owed, so that the aging has something to print
        setRow(company(), "sup", "Sup_code", db::Value(code), {{"Sup_current_bal", money("100.00")}});
    const auto before = books();
    for (const bool ticked : {true, false}) {
        SCOPED_TRACE(ticked ? "box ticked" : "box cleared");
        const std::optional<Kind> aging = firstDialog("kv46", ticked, nothing);
        ASSERT_TRUE(aging.has_value());
        EXPECT_EQ(firstDialog("kv42", ticked, nothing), aging) << "list of suppliers";
        EXPECT_EQ(firstDialog("kv50", ticked, firstCheque), aging) << "cheque run";
        if (ticked) { // the aging asks before it finds the range the wrong way round
            EXPECT_EQ(firstDialog("kv46", ticked, rangeWrongWayRound), aging) << "aging stopped by its range";
        }
    }
    EXPECT_EQ(books(), before);
}

TEST_F(Kv50FormTest, CaptionsInBothLanguagesAndTheInternationalWording)
{
    const struct {
        int language;
        const char* intl;
        const char* title;
        const char* number;
        const char* tab;
        const char* dialogBox;
        const char* print;
        const char* exit;
    } cases[] = {
        {10, "N", "Print and update cheques", "First cheque number", "General", "Display Print Dialog box", "Print",
         "Exit"},
        {10, "Y", "Print and update checks", "First check number", "General", "Display Print Dialog box", "Print",
         "Exit"},
        {21062, "Y", "Impression et mise à jour des chèques", "Premier numéro de chèque", "Général",
         "Afficher la boîte de dialogue d'impression", "Imprimer", "Quitter"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        settings::write(settings::keys::Intl, c.intl);
        link.Link_language = c.language;
        run([&](QWidget* form) {
            EXPECT_EQ(form->windowTitle(), QString::fromUtf8(c.title));
            EXPECT_EQ(child<QLabel>(form, "Cheque_number_label")->text(), QString::fromUtf8(c.number));
            EXPECT_EQ(child<QTabWidget>(form, "PageControl1")->tabText(0), QString::fromUtf8(c.tab));
            EXPECT_EQ(child<QCheckBox>(form, "PrintDialog")->text(), QString::fromUtf8(c.dialogBox));
            EXPECT_EQ(child<QPushButton>(form, "Button1")->text(), QString::fromUtf8(c.print));
            EXPECT_EQ(child<QPushButton>(form, "Exit_btn")->text(), QString::fromUtf8(c.exit));
            EXPECT_EQ(QApplication::focusWidget(), child<QLineEdit>(form, "Cheque_number"));
            EXPECT_EQ(child<QLineEdit>(form, "Cheque_number")->maxLength(), 10); // as a cheque's number
            snapshot(form, QStringLiteral("Tkv50_frm_%1_%2.png").arg(c.language).arg(c.intl));
        });
    }
}

} // namespace
} // namespace tamdesk::ap::test
