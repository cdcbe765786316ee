// The cash receipts and disbursements entries driven through their loaded libraries, typed into key
// by key with the window shown and painted between keys: a client's open invoices listed once each
// with their balance, payments that keep the control and bank rows in step, pay in full on a double
// click, Escape that never cancels a row, a bad date that becomes today, a posting that empties the
// entry, and what is refused saying why once.
#include "LedgerFixture.h"
#include "ServerOutage.h"
#include "Typing.h"

#include "kit/TTamborelDBGrid.h"
#include "kit/core/LockWait.h"
#include "subledger/ReceiptPosting.h"

#include "db/DataSource.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Owner.h"
#include "db/Table.h"
#include "db/Transaction.h"
#include "l10n/Language.h"
#include "ui/Clock.h"
#include "ui/DialogResponder.h"
#include "ui/WindowShownHook.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <map>

namespace tamdesk::arap::test {
namespace {

using gl::test::money;
using kit::test::pressKey;
using kit::test::settle;
using kit::test::typeKeys;
using tamdesk::test::child;
using tamdesk::test::typeInto;

struct Module {
    const char* code;
    const char* form;
    const char* party;
    const char* rows;
};
constexpr Module receipts{"dw46", "Tdw46_frm", "C1", "car"};
constexpr Module disbursements{"kv45", "Tkv45_frm", "S1", "cap"};

QString focused()
{
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}

QAbstractItemView* grid(QWidget* form, const char* name)
{
    return child<QAbstractItemView>(form, name);
}

// The model column of a field, found by the grid's heading.
int columnOf(QAbstractItemView* view, const QString& heading)
{
    for (int column = 0; column < view->model()->columnCount(); ++column)
        if (view->model()->headerData(column, Qt::Horizontal).toString() == heading)
            return column;
    ADD_FAILURE() << "no column " << heading.toStdString();
    return 0;
}

QString cell(QAbstractItemView* view, int row, const QString& heading)
{
    return view->model()->index(row, columnOf(view, heading)).data().toString();
}

// The cell takes the focus as a click does, then the text is typed and Enter stores it.
void typeCell(QAbstractItemView* view, int row, const QString& heading, const QString& text)
{
    const QModelIndex index = view->model()->index(row, columnOf(view, heading));
    view->setFocus();
    view->setCurrentIndex(index);
    settle();
    typeKeys(text);
    pressKey(Qt::Key_Return);
}

void doubleClick(QAbstractItemView* view, int row, const QString& heading)
{
    const QModelIndex index = view->model()->index(row, columnOf(view, heading));
    const QPoint centre = view->visualRect(index).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, centre);
    settle();
}

std::vector<QString> texts(const ui::ScriptedResponder& responder)
{
    std::vector<QString> shown;
    for (const auto& request : responder.requests())
        shown.push_back(request.text);
    return shown;
}

class ReceiptFormTest : public gl::test::LedgerFixture {
protected:
    void SetUp() override
    {
        LedgerFixture::SetUp();
        if (IsSkipped())
            return;
        ui::Clock::set(QDateTime(QDate(2024, 12, 20), QTime(9, 0)));
        insertRow(company(), "cli", {{"Cli_code", "C1"}, {"Cli_name", "Client One"}});
        insertRow(company(), "cli", {{"Cli_code", "C2"}, {"Cli_name", "Client Two"}});
        insertRow(company(), "sup", {{"Sup_code", "S1"}, {"Sup_name", "Supplier One"}});
        // A1: a sale and a part receipt; B2: a sale; Z9: a sale and its credit, paid off.
        sale("car", "C1", "A1", "", "2024-11-02", "1", "100.00", "R1");
        sale("car", "C1", "A1", "P1", "2024-11-20", "2", "-40.00", "");
        sale("car", "C1", "B2", "", "2024-11-05", "1", "25.00", "R2");
        sale("car", "C1", "Z9", "", "2024-10-01", "1", "10.00", "R1");
        sale("car", "C1", "Z9", "Z", "2024-10-09", "5", "-10.00", "");
        sale("car", "C2", "C7", "", "2024-11-05", "1", "70.00", "R1");
        sale("cap", "S1", "P1", "", "2024-11-03", "1", "300.00", "");
        sale("cap", "S1", "P2", "", "2024-11-04", "1", "80.00", "");
    }
    void TearDown() override { ui::Clock::release(); }

    void sale(const char* table, const char* party, const char* invoice, const char* ref, const char* date,
              const char* type, const char* amount, const char* salesrep)
    {
        const std::string p = table == std::string("car") ? "Car_" : "Cap_";
        tamdesk::test::RowValues row{{p + (p == "Car_" ? "client" : "supplier"), party},
                                     {p + "invoice", invoice},
                                     {p + "date", db::Date::fromQDate(QDate::fromString(date, Qt::ISODate))},
                                     {p + "du_date", db::Date::fromQDate(QDate::fromString(date, Qt::ISODate))},
                                     {p + "type", type},
                                     {p + "amount", money(amount)}};
        if (*ref)
            row[p + "ref"] = ref;
        if (*salesrep)
            row["Car_slsm"] = salesrep;
        layOutOpenRow(table, row);
    }

    void run(const Module& module, const std::function<void(QWidget*)>& act)
    {
        ASSERT_EQ(runMaintenanceForm(module.code, module.form, act), 1);
    }
};

TEST_F(ReceiptFormTest, EveryInvoiceIsListedOnceWithItsBalanceAndTheDistributionIsSeeded)
{
    ui::ScriptedResponder responder;
    run(receipts, [&](QWidget* form) {
        EXPECT_EQ(form->windowTitle(), "Cash receipts current period is 1 : January");
        EXPECT_EQ(focused(), "Client_code_edit");
        // Idle: only the code, its lookup and the boxes take input.
        for (const char* idle : {"TransDate", "DebCreRef", "TransMemo", "DBGrid1", "DBGrid2"}) {
            EXPECT_FALSE(child<QWidget>(form, idle)->isEnabled()) << idle;
        }
        typeKeys("C1");
        pressKey(Qt::Key_Return);
        EXPECT_EQ(child<QLabel>(form, "Client_Name")->text(), "Client One");
        EXPECT_FALSE(child<QWidget>(form, "Client_code_edit")->isEnabled());
        EXPECT_EQ(child<QLineEdit>(form, "TransDate")->text(), "20/12/2024");
        EXPECT_EQ(focused(), "TransDate");

        QAbstractItemView* invoices = grid(form, "DBGrid1");
        ASSERT_EQ(invoices->model()->rowCount(), 3);
        const std::vector<std::pair<QString, QString>> listed{{"A1", "60.00"}, {"B2", "25.00"}, {"Z9", "0.00"}};
        for (int row = 0; row < 3; ++row) {
            EXPECT_EQ(cell(invoices, row, "Invoice"), listed[size_t(row)].first);
            EXPECT_EQ(cell(invoices, row, "Amount"), listed[size_t(row)].second);
            EXPECT_EQ(cell(invoices, row, "Payment"), "0.00");
        }
        // The receivable account, then the receipt accounts of the control record.
        QAbstractItemView* distribution = grid(form, "DBGrid2");
        std::vector<QString> accounts;
        for (int row = 0; row < distribution->model()->rowCount(); ++row)
            accounts.push_back(cell(distribution, row, "Account"));
        EXPECT_EQ(accounts, (std::vector<QString>{"1200", "1010", "4100", "4200", "4300"}));
        EXPECT_EQ(cell(distribution, 0, "Account description"), "Accounts receivable");
    });
    EXPECT_TRUE(responder.requests().empty());
}

TEST_F(ReceiptFormTest, PaymentsKeepTheControlAndBankRowsInStepAndADoubleClickPaysInFull)
{
    ui::ScriptedResponder responder;
    run(receipts, [&](QWidget* form) {
        typeKeys("C1");
        pressKey(Qt::Key_Return);
        // Enter walks the header: date, reference, NSF box, memo (whose Enter moves on too).
        pressKey(Qt::Key_Return);
        EXPECT_EQ(focused(), "DebCreRef");
        typeKeys("CHQ 12");
        pressKey(Qt::Key_Down);
        EXPECT_EQ(focused(), "CheckBox1");
        pressKey(Qt::Key_Up);
        EXPECT_EQ(focused(), "DebCreRef");
        typeInto(child<QWidget>(form, "TransMemo"), "Cheque");
        pressKey(Qt::Key_Return);
        EXPECT_EQ(child<QPlainTextEdit>(form, "TransMemo")->toPlainText(), "Cheque");
        EXPECT_EQ(focused(), "DBGrid1");

        QAbstractItemView* invoices = grid(form, "DBGrid1");
        QAbstractItemView* distribution = grid(form, "DBGrid2");
        const auto rowsRead = [&] {
            return std::vector<QString>{cell(distribution, 0, "Debit"), cell(distribution, 0, "Credit"),
                                        cell(distribution, 1, "Debit"), cell(distribution, 1, "Credit")};
        };
        typeCell(invoices, 0, "Payment", "60");
        typeCell(invoices, 1, "Payment", "25");
        EXPECT_EQ(rowsRead(), (std::vector<QString>{"0.00", "85.00", "85.00", "0.00"}));
        typeCell(invoices, 0, "Payment", "0");
        EXPECT_EQ(rowsRead(), (std::vector<QString>{"0.00", "25.00", "25.00", "0.00"}));
        typeCell(invoices, 1, "Payment", "-30");
        EXPECT_EQ(rowsRead(), (std::vector<QString>{"30.00", "0.00", "0.00", "30.00"}));
        typeCell(invoices, 1, "Payment", "0");
        EXPECT_EQ(rowsRead(), (std::vector<QString>{"0.00", "0.00", "0.00", "0.00"}));
        // A double click pays in full; a second one changes nothing.
        doubleClick(invoices, 0, "Invoice");
        doubleClick(invoices, 0, "Invoice");
        EXPECT_EQ(cell(invoices, 0, "Payment"), "60.00");
        typeCell(invoices, 1, "Payment", "25");
        EXPECT_EQ(rowsRead(), (std::vector<QString>{"0.00", "85.00", "85.00", "0.00"}));

    });
    EXPECT_TRUE(responder.requests().empty()) << texts(responder).front().toStdString();
}

TEST_F(ReceiptFormTest, AReceiptAppliedToTwoInvoicesPostsAndLeavesTheEntryIdle)
{
    ui::ScriptedResponder responder;
    run(receipts, [&](QWidget* form) {
        typeKeys("C1");
        pressKey(Qt::Key_Return);
        pressKey(Qt::Key_Return);
        typeKeys("CHQ 12");
        typeInto(child<QWidget>(form, "TransMemo"), "Cheque");
        QAbstractItemView* invoices = grid(form, "DBGrid1");
        QAbstractItemView* distribution = grid(form, "DBGrid2");
        typeCell(invoices, 0, "Payment", "60");
        typeCell(invoices, 1, "Payment", "25");
        child<QPushButton>(form, "PostBtn")->click();
        settle();
        // Idle again: the code focused, the date the empty mask, both work tables empty.
        EXPECT_EQ(focused(), "Client_code_edit");
        EXPECT_EQ(child<QLineEdit>(form, "Client_code_edit")->text(), "");
        EXPECT_EQ(child<QLineEdit>(form, "TransDate")->text().trimmed(), "/  /");
        EXPECT_EQ(invoices->model()->rowCount(), 0);
        EXPECT_EQ(distribution->model()->rowCount(), 0);
        EXPECT_FALSE(child<QWidget>(form, "DebCreRef")->isEnabled());
    });
    EXPECT_TRUE(responder.requests().empty()) << texts(responder).front().toStdString();

    const auto lines = table("gla");
    ASSERT_EQ(lines.size(), 2u);
    for (const auto& line : lines) {
        EXPECT_EQ(line.at("Gla_jrnl").toInt(), 2);
        EXPECT_EQ(line.at("Gla_reference").toText(), "CHQ 12");
    }
    std::vector<std::pair<std::string, db::Money>> paid;
    for (const auto& row : table("car"))
        if (row.at("Car_type").toText() == "2" && row.at("Car_ref").toText() == "CHQ 12")
            paid.emplace_back(row.at("Car_invoice").toText(), row.at("Car_amount").toMoney());
    EXPECT_EQ(paid, (std::vector<std::pair<std::string, db::Money>>{{"A1", money("-60.00")}, {"B2", money("-25.00")}}));
    const auto items = table("concil");
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].at("Concil_montant").toMoney(), money("85.00"));
    EXPECT_EQ(items[0].at("Concil_type").toInt(), 1);
}

// What the posting refuses is said once, the focus goes where it is corrected, and the entry stays
// as typed.
TEST_F(ReceiptFormTest, ARefusedPostingSaysWhyOnceAndKeepsTheEntry)
{
    struct Case {
        const char* reference;
        const char* payment;
        const char* extraCredit; // typed on the third distribution row
        const char* message;
        const char* focus;
    };
    const Case cases[] = {
        {"", "60", "", "Please enter a reference", "DebCreRef"},
        {"CHQ 9", "60", "5", "The total debits do not equal total credits.", "DBGrid2"},
    };
    for (const Case& c : cases) {
        ui::ScriptedResponder responder;
        run(receipts, [&](QWidget* form) {
            typeKeys("C1");
            pressKey(Qt::Key_Return);
            typeInto(child<QWidget>(form, "DebCreRef"), QString::fromUtf8(c.reference));
            typeCell(grid(form, "DBGrid1"), 0, "Payment", QString::fromUtf8(c.payment));
            if (*c.extraCredit)
                typeCell(grid(form, "DBGrid2"), 2, "Credit", QString::fromUtf8(c.extraCredit));
            child<QPushButton>(form, "PostBtn")->click();
            settle();
            EXPECT_EQ(focused(), c.focus) << c.message;
            EXPECT_EQ(child<QLineEdit>(form, "Client_code_edit")->text(), "C1");
            EXPECT_EQ(grid(form, "DBGrid1")->model()->rowCount(), 3);
        });
        EXPECT_EQ(texts(responder), std::vector<QString>{c.message});
        EXPECT_TRUE(table("gla").empty()) << c.message;
    }
}

// Without a row for the first bank account, payments move only the control account's row, and the
// posting then says the entry does not balance.
TEST_F(ReceiptFormTest, WithoutABankRowPaymentsMoveOnlyTheControlRowAndThePostingIsRefused)
{
    setControl({{"Ctrl_cr_accnt1", 0}});
    ui::ScriptedResponder responder;
    run(receipts, [&](QWidget* form) {
        typeKeys("C1");
        pressKey(Qt::Key_Return);
        typeInto(child<QWidget>(form, "DebCreRef"), "CHQ 3");
        typeCell(grid(form, "DBGrid1"), 0, "Payment", "60");
        QAbstractItemView* distribution = grid(form, "DBGrid2");
        std::vector<QString> accounts;
        for (int row = 0; row < distribution->model()->rowCount(); ++row)
            accounts.push_back(cell(distribution, row, "Account"));
        EXPECT_EQ(accounts, (std::vector<QString>{"1200", "4100", "4200", "4300"}));
        EXPECT_EQ(cell(distribution, 0, "Credit"), "60.00");
        for (int row = 1; row < 4; ++row) {
            EXPECT_EQ(cell(distribution, row, "Debit"), "0.00");
        }
        child<QPushButton>(form, "PostBtn")->click();
        settle();
    });
    EXPECT_EQ(texts(responder), std::vector<QString>{"The total debits do not equal total credits."});
    EXPECT_TRUE(table("gla").empty());
}

// A returned cheque: a negative payment with the NSF box checked raises the balance and dates it.
TEST_F(ReceiptFormTest, AnNsfChequeRaisesTheBalanceAndSetsItsDate)
{
    ui::ScriptedResponder responder;
    run(receipts, [&](QWidget* form) {
        typeKeys("C1");
        pressKey(Qt::Key_Return);
        typeInto(child<QWidget>(form, "DebCreRef"), "NSF 1");
        QTest::mouseClick(child<QCheckBox>(form, "CheckBox1"), Qt::LeftButton);
        typeCell(grid(form, "DBGrid1"), 0, "Payment", "-60");
        child<QPushButton>(form, "PostBtn")->click();
        settle();
    });
    EXPECT_TRUE(responder.requests().empty()) << texts(responder).front().toStdString();
    const auto client = table("cli").front();
    EXPECT_EQ(client.at("Cli_nsf_date").toDate(), db::Date(2024, 12, 20));
    EXPECT_EQ(client.at("Cli_current_bal").toMoney(), money("145.00")) << "85.00 owed, and the cheque returned";
    EXPECT_EQ(table("concil").front().at("Concil_montant").toMoney(), money("-60.00"));
}

// Not from a client: the invoice list stays, disabled; nothing of the client is written.
TEST_F(ReceiptFormTest, AReceiptNotFromAClientIsOnlyDistributed)
{
    ui::ScriptedResponder responder;
    run(receipts, [&](QWidget* form) {
        typeKeys("C1");
        pressKey(Qt::Key_Return);
        QTest::mouseClick(child<QCheckBox>(form, "CheckBox2"), Qt::LeftButton);
        settle();
        EXPECT_FALSE(grid(form, "DBGrid1")->isEnabled());
        EXPECT_EQ(grid(form, "DBGrid1")->model()->rowCount(), 3);
        typeInto(child<QWidget>(form, "DebCreRef"), "DEP 4");
        typeInto(child<QWidget>(form, "TransMemo"), "Deposit of interest");
        QAbstractItemView* distribution = grid(form, "DBGrid2");
        typeCell(distribution, 1, "Debit", "12.5");
        typeCell(distribution, 3, "Credit", "12.5");
        child<QPushButton>(form, "PostBtn")->click();
        settle();
        EXPECT_EQ(focused(), "Client_code_edit");
    });
    EXPECT_TRUE(responder.requests().empty()) << texts(responder).front().toStdString();
    EXPECT_EQ(table("gla").size(), 2u);
    EXPECT_EQ(table("car").size(), 6u);
    const auto item = table("concil").front();
    EXPECT_EQ(item.at("Concil_fou_cli_emp").toText(), "");
    EXPECT_EQ(item.at("Concil_nom").toText(), "Deposit of interest");
}

// A disbursement paying a supplier's invoice in full writes journal 4 and a negative bank item.
TEST_F(ReceiptFormTest, ADisbursementPaysASupplierInvoice)
{
    ui::ScriptedResponder responder;
    run(disbursements, [&](QWidget* form) {
        typeKeys("S1");
        pressKey(Qt::Key_Return);
        typeInto(child<QWidget>(form, "DebCreRef"), "1001");
        QAbstractItemView* invoices = grid(form, "DBGrid1");
        doubleClick(invoices, 0, "Invoice");
        QAbstractItemView* distribution = grid(form, "DBGrid2");
        EXPECT_EQ(cell(distribution, 0, "Debit"), "300.00");
        EXPECT_EQ(cell(distribution, 1, "Credit"), "300.00");
        child<QPushButton>(form, "PostBtn")->click();
        settle();
        // The disbursements keep today's date after posting.
        EXPECT_EQ(child<QLineEdit>(form, "TransDate")->text(), "20/12/2024");
    });
    EXPECT_TRUE(responder.requests().empty()) << texts(responder).front().toStdString();
    for (const auto& line : table("gla")) {
        EXPECT_EQ(line.at("Gla_jrnl").toInt(), 4);
    }
    const auto item = table("concil").front();
    EXPECT_EQ(item.at("Concil_type").toInt(), 2);
    EXPECT_EQ(item.at("Concil_montant").toMoney(), money("-300.00"));
    EXPECT_EQ(item.at("Concil_fou_cli_emp").toText(), "S1");
}

enum class Loss { Ended, Stopped, Restarted };
// What another workstation pays while this one's connection is lost (once the server is back, when
// it was stopped).
enum class Meanwhile { Nothing, TheSameInvoice, AnotherInvoice };

// A disbursement with its payments typed while the server goes away: a posting while it is away is
// refused with the payments kept on screen, and the posting once it is back (the module's watch
// connects again within a second) pays the invoices, once. Another workstation's cheque posted
// meanwhile on an invoice the disbursement pays refuses it, naming the invoice, with the window
// kept and the invoice listed with its balance now; on another invoice, it leaves the disbursement
// to go through. Either way each invoice is paid once.
class ServerLossTest : public ReceiptFormTest, public ::testing::WithParamInterface<std::tuple<Loss, Meanwhile>> {
protected:
    // Supplier S1's invoice paid in full by a cheque of another workstation, posted through the
    // posting engine on a connection of its own, to the accounts the distribution shows.
    void anotherWorkstationPays(const char* invoice, const char* amount, QAbstractItemView* distribution)
    {
        subledger::ReceiptEntry cheque;
        cheque.side = subledger::Side::Payables;
        cheque.code = "S1";
        cheque.reference = "3001";
        cheque.date = db::Date(2024, 12, 20);
        cheque.payments = {{invoice, "", money(amount), money(amount)}};
        cheque.rows = {{cell(distribution, 0, "Account").toLongLong(), money(amount), {}},
                       {cell(distribution, 1, "Account").toLongLong(), {}, money(amount)}};
        db::Owner otherWorkstation;
        db::Database books(otherWorkstation, company());
        books.open();
        kitcore::ScriptedLockWait wait;
        subledger::postReceipt(books, cheque, l10n::English, wait);
    }
};

std::string caseName(const ::testing::TestParamInfo<std::tuple<Loss, Meanwhile>>& info)
{
    const char* const losses[] = {"Ended", "Stopped", "Restarted"};
    const char* const others[] = {"NothingElsePaid", "SameInvoicePaid", "AnotherInvoicePaid"};
    return std::string(losses[int(std::get<0>(info.param))]) + others[int(std::get<1>(info.param))];
}

TEST_P(ServerLossTest, PaymentsTypedWhileTheServerWentAwayArePostedOnceItIsBackUnlessPaidMeanwhile)
{
    if (!onServer())
        GTEST_SKIP() << "connections to a data server";
    const auto [loss, meanwhile] = GetParam();
    const QString offline = "The connection to the data server was lost. What you typed is kept: save again once the "
                            "server is back.";
    const QString paidMeanwhile = "Invoice P1 of supplier S1 no longer has the balance that was shown: another entry "
                                  "changed it meanwhile. Nothing was posted.";
    // This workstation pays P1 (300.00), and P2 (80.00) unless the other workstation pays it.
    const bool paysP2 = meanwhile != Meanwhile::AnotherInvoice;
    ui::ScriptedResponder responder;
    responder.thenButton(l10n::MsgButton::Ok).thenButton(l10n::MsgButton::Ok);
    run(disbursements, [&](QWidget* form) {
        typeKeys("S1");
        pressKey(Qt::Key_Return);
        typeInto(child<QWidget>(form, "DebCreRef"), "2001");
        QAbstractItemView* invoices = grid(form, "DBGrid1");
        doubleClick(invoices, 0, "Invoice");
        if (paysP2)
            doubleClick(invoices, 1, "Invoice");
        QAbstractItemView* distribution = grid(form, "DBGrid2");
        ASSERT_EQ(cell(distribution, 1, "Credit"), paysP2 ? "380.00" : "300.00");
        if (loss == Loss::Ended)
            companydb::test::endWorkstationSessions();
        if (loss == Loss::Restarted)
            companydb::test::ServerOutage().end();
        if (loss == Loss::Stopped) {
            companydb::test::ServerOutage outage;
            child<QPushButton>(form, "PostBtn")->click();
            settle();
            EXPECT_TRUE(form->isVisible()) << "the module stays open";
            EXPECT_EQ(cell(distribution, 1, "Credit"), paysP2 ? "380.00" : "300.00") << "the payments stay";
        }
        if (meanwhile == Meanwhile::TheSameInvoice)
            anotherWorkstationPays("P1", "300.00", distribution);
        if (meanwhile == Meanwhile::AnotherInvoice)
            anotherWorkstationPays("P2", "80.00", distribution);
        QTest::qWait(1500);
        child<QPushButton>(form, "PostBtn")->click();
        settle();
        if (meanwhile == Meanwhile::TheSameInvoice) {
            EXPECT_TRUE(form->isVisible()) << "the module stays open";
            EXPECT_EQ(child<QLineEdit>(form, "DebCreRef")->text(), "2001");
            EXPECT_EQ(cell(invoices, 0, "Invoice"), "P1");
            EXPECT_EQ(cell(invoices, 0, "Amount"), "0.00") << "its balance now";
            EXPECT_EQ(cell(invoices, 0, "Payment"), "0.00");
            EXPECT_EQ(cell(invoices, 1, "Payment"), "80.00") << "the payment on the other invoice stays";
            EXPECT_EQ(cell(distribution, 1, "Credit"), "80.00");
            EXPECT_EQ(table("concil").size(), 1u) << "only the other workstation's cheque";
            // What stands is posted.
            child<QPushButton>(form, "PostBtn")->click();
            settle();
        }
        EXPECT_EQ(focused(), "Client_code_edit") << "posted: the entry starts afresh";
    });
    std::vector<QString> told;
    if (loss == Loss::Stopped)
        told.push_back(offline);
    if (meanwhile == Meanwhile::TheSameInvoice)
        told.push_back(paidMeanwhile);
    EXPECT_EQ(texts(responder), told);
    db::Money posted;
    for (const auto& item : table("concil"))
        posted += item.at("Concil_montant").toMoney();
    EXPECT_EQ(posted, money("-380.00")) << "each invoice paid once";
    std::map<std::string, db::Money> balances;
    for (const auto& row : table("cap"))
        balances[row.at("Cap_invoice").toText()] += row.at("Cap_amount").toMoney();
    EXPECT_EQ(balances, (std::map<std::string, db::Money>{{"P1", db::Money()}, {"P2", db::Money()}}));
}

INSTANTIATE_TEST_SUITE_P(ConnectionEndedServerStoppedOrRestarted, ServerLossTest,
                         ::testing::Combine(::testing::Values(Loss::Ended, Loss::Stopped, Loss::Restarted),
                                            ::testing::Values(Meanwhile::Nothing, Meanwhile::TheSameInvoice,
                                                              Meanwhile::AnotherInvoice)),
                         caseName);

// An invoice paid by a cheque of another workstation while the disbursement was being typed: the
// posting is refused naming it, and the window lists the invoices again with their balances now,
// keeping the payment typed on the invoice that did not change.
TEST_F(ReceiptFormTest, AnInvoicePaidMeanwhileIsListedAgainWithItsBalanceNow)
{
    ui::ScriptedResponder responder;
    run(disbursements, [&](QWidget* form) {
        typeKeys("S1");
        pressKey(Qt::Key_Return);
        typeInto(child<QWidget>(form, "DebCreRef"), "D9");
        QAbstractItemView* invoices = grid(form, "DBGrid1");
        QAbstractItemView* distribution = grid(form, "DBGrid2");
        doubleClick(invoices, 0, "Invoice");
        typeCell(invoices, 1, "Payment", "50");
        sale("cap", "S1", "P1", "903", "2024-12-19", "2", "-100.00", "");
        child<QPushButton>(form, "PostBtn")->click();
        settle();
        EXPECT_EQ(cell(invoices, 0, "Invoice"), "P1");
        EXPECT_EQ(cell(invoices, 0, "Amount"), "200.00");
        EXPECT_EQ(cell(invoices, 0, "Payment"), "0.00");
        EXPECT_EQ(cell(invoices, 1, "Amount"), "80.00");
        EXPECT_EQ(cell(invoices, 1, "Payment"), "50.00");
        EXPECT_EQ(cell(distribution, 0, "Debit"), "50.00");
        EXPECT_EQ(cell(distribution, 1, "Credit"), "50.00");
        EXPECT_EQ(focused(), "DBGrid1");
        EXPECT_EQ(invoices->currentIndex().row(), 0);
        EXPECT_EQ(child<QLineEdit>(form, "DebCreRef")->text(), "D9");
        EXPECT_TRUE(table("gla").empty());

        // Paid again as it stands now, it is posted.
        doubleClick(invoices, 0, "Invoice");
        child<QPushButton>(form, "PostBtn")->click();
        settle();
        EXPECT_EQ(focused(), "Client_code_edit");
    });
    EXPECT_EQ(texts(responder), std::vector<QString>{"Invoice P1 of supplier S1 no longer has the balance that was "
                                                      "shown: another entry changed it meanwhile. Nothing was posted."});
    db::Money p1;
    for (const auto& row : table("cap"))
        if (row.at("Cap_invoice").toText() == "P1")
            p1 += row.at("Cap_amount").toMoney();
    EXPECT_EQ(p1, db::Money());
}

TEST_F(ReceiptFormTest, EscapeNeverCancelsARowABadDateBecomesTodayAndABadPaymentIsRefused)
{
    ui::ScriptedResponder responder;
    run(receipts, [&](QWidget* form) {
        typeKeys("C1");
        pressKey(Qt::Key_Return);
        typeInto(child<QWidget>(form, "TransDate"), "31022024");
        pressKey(Qt::Key_Return);
        EXPECT_EQ(child<QLineEdit>(form, "TransDate")->text(), "20/12/2024");

        QAbstractItemView* invoices = grid(form, "DBGrid1");
        invoices->setFocus();
        invoices->setCurrentIndex(invoices->model()->index(1, columnOf(invoices, "Payment")));
        settle();
        typeKeys("7");
        pressKey(Qt::Key_Escape);
        pressKey(Qt::Key_Return);
        EXPECT_EQ(cell(invoices, 1, "Payment"), "7.00");
        EXPECT_TRUE(form->isVisible());
        QAbstractItemView* distribution = grid(form, "DBGrid2");
        EXPECT_EQ(cell(distribution, 0, "Credit"), "7.00");
        // Rows of the invoices are neither added nor taken away.
        pressKey(Qt::Key_Down);
        pressKey(Qt::Key_Down);
        pressKey(Qt::Key_Down);
        EXPECT_EQ(invoices->model()->rowCount(), 3);

        // A payment the field cannot hold is refused once; the row and the distribution keep theirs.
        typeCell(invoices, 0, "Payment", "12x");
        settle();
        EXPECT_EQ(responder.requests().size(), 1u);
        EXPECT_EQ(cell(invoices, 0, "Payment"), "0.00");
        EXPECT_EQ(cell(distribution, 0, "Credit"), "7.00");
        EXPECT_TRUE(form->isVisible());
    });
}

// A payment typed after a click into the open cell, where the caret lands after its 0.00, is no
// amount of cents: it is refused once, with the cell open, its text selected, and what is typed
// next is the payment.
TEST_F(ReceiptFormTest, APaymentOfMoreDecimalsThanItShowsIsRefusedInItsCell)
{
    ui::ScriptedResponder responder;
    run(receipts, [&](QWidget* form) {
        typeKeys("C1");
        pressKey(Qt::Key_Return);
        typeInto(child<QWidget>(form, "TransMemo"), "Cheque");
        pressKey(Qt::Key_Return);
        auto* invoices = child<kit::TTamborelDBGrid>(form, "DBGrid1");
        ASSERT_EQ(focused(), "DBGrid1");
        const QPoint payment = invoices->visualRect(invoices->model()->index(0, columnOf(invoices, "Payment"))).center();
        // A click into the current cell opens it (a first click chooses its row); one more goes into
        // the cell being typed, as the mouse would, and places the caret.
        const auto editor = [&] {
            QWidget* focus = QApplication::focusWidget();
            return focus != invoices && invoices->isAncestorOf(focus) ? qobject_cast<QLineEdit*>(focus) : nullptr;
        };
        for (int click = 0; click < 2 && !editor(); ++click) {
            QTest::mouseClick(invoices->viewport(), Qt::LeftButton, {}, payment);
            (void)QTest::qWaitFor([&] { return editor() != nullptr; }, QApplication::doubleClickInterval() + 300);
        }
        ASSERT_NE(editor(), nullptr);
        QLineEdit* open = editor();
        QTest::mouseClick(open, Qt::LeftButton, {}, open->mapFrom(invoices->viewport(), payment));
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        typeKeys("120");
        EXPECT_EQ(open->text(), "0.00120");
        pressKey(Qt::Key_Return);
        settle();
        EXPECT_EQ(texts(responder), std::vector<QString>{"'0.00120' has too many decimals: this field holds 2."});
        ASSERT_EQ(editor(), open) << "the cell stays open with the focus";
        EXPECT_EQ(open->selectedText(), "0.00120");
        EXPECT_EQ(cell(invoices, 0, "Payment"), "0.00");
        typeKeys("120");
        pressKey(Qt::Key_Return);
        settle();
        EXPECT_EQ(cell(invoices, 0, "Payment"), "120.00");
        EXPECT_EQ(cell(grid(form, "DBGrid2"), 0, "Credit"), "120.00");
        EXPECT_EQ(responder.requests().size(), 1u);
    });
}

TEST_F(ReceiptFormTest, AnUnknownCodeIsRefusedOnceAndAnEmptyOneDoesNothing)
{
    for (const Module& module : {receipts, disbursements}) {
        ui::ScriptedResponder responder;
        run(module, [&](QWidget* form) {
            pressKey(Qt::Key_Return);
            EXPECT_EQ(focused(), "Client_code_edit");
            typeKeys("NOPE");
            pressKey(Qt::Key_Return);
            settle();
            EXPECT_EQ(focused(), "Client_code_edit");
            EXPECT_EQ(child<QLineEdit>(form, "Client_code_edit")->text(), "");
            EXPECT_FALSE(child<QWidget>(form, "TransDate")->isEnabled());
        });
        const QString message =
            module.code == receipts.code ? "The client entered does not exist." : "Supplier does not exist.";
        EXPECT_EQ(texts(responder), std::vector<QString>{message}) << module.code;
    }
}

TEST_F(ReceiptFormTest, AControlAccountMissingFromTheChartSaysInvalidAccountAndSeedsNoFurther)
{
    setControl({{"Ctrl_ar_accnt", 1999}});
    ui::ScriptedResponder responder;
    run(receipts, [&](QWidget* form) {
        typeKeys("C1");
        pressKey(Qt::Key_Return);
        settle();
        EXPECT_EQ(grid(form, "DBGrid2")->model()->rowCount(), 0);
        EXPECT_EQ(grid(form, "DBGrid1")->model()->rowCount(), 3);
    });
    EXPECT_EQ(texts(responder), std::vector<QString>{"Invalid account"});
}

TEST_F(ReceiptFormTest, ADisbursementNotToASupplierIsDistributedOnlyAndCancelKeepsToday)
{
    ui::ScriptedResponder responder;
    run(disbursements, [&](QWidget* form) {
        EXPECT_EQ(form->windowTitle(), "Cash disbursements current period is 1 : January");
        EXPECT_EQ(child<QLineEdit>(form, "TransDate")->text(), "20/12/2024");
        EXPECT_EQ(form->findChild<QCheckBox*>("CheckBox1")->text(), "Disbursement not to a supplier");
        QTest::mouseClick(child<QCheckBox>(form, "CheckBox1"), Qt::LeftButton);
        settle();
        EXPECT_EQ(focused(), "TransDate");
        EXPECT_FALSE(grid(form, "DBGrid1")->isEnabled());
        QAbstractItemView* distribution = grid(form, "DBGrid2");
        EXPECT_EQ(cell(distribution, 0, "Account"), "2100");
        child<QPushButton>(form, "CancelBtn")->click();
        settle();
        EXPECT_EQ(child<QLineEdit>(form, "TransDate")->text(), "20/12/2024");
        EXPECT_FALSE(child<QCheckBox>(form, "CheckBox1")->isChecked());
        EXPECT_EQ(focused(), "Client_code_edit");
    });
    EXPECT_TRUE(responder.requests().empty());
}

// The lists of the outside lookups: `typed` goes into the search and Enter chooses the row found.
std::unique_ptr<ui::WindowShownHook> pickFromList(const QString& typed)
{
    return std::make_unique<ui::WindowShownHook>("PickRowDialog", [typed](QWidget* dialog) {
        tamdesk::test::activate(dialog);
        typeInto(child<QWidget>(dialog, "Search_edit"), typed);
        pressKey(Qt::Key_Return);
    });
}

TEST_F(ReceiptFormTest, TheAccountLookupAppendsARowReadyForItsAmount)
{
    ui::ScriptedResponder responder;
    run(receipts, [&](QWidget* form) {
        typeKeys("C1");
        pressKey(Qt::Key_Return);
        QAbstractItemView* distribution = grid(form, "DBGrid2");
        distribution->setFocus();
        distribution->setCurrentIndex(distribution->model()->index(0, columnOf(distribution, "Account")));
        settle();
        const auto list = pickFromList("1030");
        pressKey(Qt::Key_F2);
        tamdesk::test::activate(form); // the list closed: the form has the keyboard again
        EXPECT_EQ(list->timesRun(), 1);
        ASSERT_EQ(distribution->model()->rowCount(), 6);
        EXPECT_EQ(cell(distribution, 5, "Account"), "1030");
        EXPECT_EQ(cell(distribution, 5, "Account description"), "Savings account");
        EXPECT_EQ(focused(), "DBGrid2");
        EXPECT_EQ(distribution->currentIndex().row(), 5);
        EXPECT_EQ(distribution->currentIndex().column(), columnOf(distribution, "Debit"));
        // An account the chart does not hold is refused, and the row keeps its own.
        typeCell(distribution, 5, "Account", "1999");
        settle();
        EXPECT_EQ(cell(distribution, 5, "Account"), "1030");
    });
    EXPECT_EQ(texts(responder), std::vector<QString>{"Invalid account"});
}

// F2 on an invoice pays it in full on the receipts; on the disbursements it does nothing.
TEST_F(ReceiptFormTest, F2OnAnInvoicePaysInFullOnTheReceiptsOnly)
{
    for (const Module& module : {receipts, disbursements}) {
        ui::ScriptedResponder responder;
        run(module, [&](QWidget* form) {
            typeKeys(QString::fromUtf8(module.party));
            pressKey(Qt::Key_Return);
            QAbstractItemView* invoices = grid(form, "DBGrid1");
            invoices->setFocus();
            invoices->setCurrentIndex(invoices->model()->index(0, columnOf(invoices, "Invoice")));
            settle();
            pressKey(Qt::Key_F2);
            const bool paid = module.code == receipts.code;
            EXPECT_EQ(cell(invoices, 0, "Payment"), paid ? cell(invoices, 0, "Amount") : "0.00") << module.code;
        });
        EXPECT_TRUE(responder.requests().empty()) << module.code;
    }
}

// The supplier chosen from the list is accepted at once; the client chosen from it waits until the
// code is left.
TEST_F(ReceiptFormTest, TheSupplierLookupAcceptsAtOnceAndTheClientLookupWaitsForTheExit)
{
    for (const Module& module : {receipts, disbursements}) {
        ui::ScriptedResponder responder;
        run(module, [&](QWidget* form) {
            const auto list = pickFromList(QString::fromUtf8(module.party));
            pressKey(Qt::Key_F2);
            tamdesk::test::activate(form); // the list closed: the form has the keyboard again
            EXPECT_EQ(list->timesRun(), 1) << module.code;
            EXPECT_EQ(child<QLineEdit>(form, "Client_code_edit")->text(), module.party);
            const bool atOnce = module.code == disbursements.code;
            EXPECT_EQ(child<QWidget>(form, "TransDate")->isEnabled(), atOnce) << module.code;
            if (!atOnce) {
                EXPECT_EQ(focused(), "Client_code_edit");
                pressKey(Qt::Key_Return);
                EXPECT_TRUE(child<QWidget>(form, "TransDate")->isEnabled());
            }
        });
        EXPECT_TRUE(responder.requests().empty()) << module.code;
    }
}

TEST_F(ReceiptFormTest, TenThousandOpenInvoicesAreListedFromOneRead)
{
    breaksBooksOnPurpose("lays out ten thousand open rows alone, for the list to read; nothing is posted");
    {
        db::Owner owner;
        db::Database books(owner, company());
        books.open();
        db::Table car(books, "car");
        db::Transaction writing(books);
        books.lockTableWrite("car");
        for (int n = 0; n < 10'000; ++n) {
            const std::string invoice = "N" + std::to_string(100'000 + n);
            car.insert({db::Value("C2"), db::Value(invoice), db::Value(), db::Value(db::Date(2024, 11, 1)),
                        db::Value("1"), db::Value(), db::Value(db::Date(2024, 12, 1)), db::Value(money("12.50"))});
        }
        writing.commit();
        books.unlockTableWrite("car");
    }
    ui::ScriptedResponder responder;
    run(receipts, [&](QWidget* form) {
        typeKeys("C2");
        pressKey(Qt::Key_Return);
        QAbstractItemView* invoices = grid(form, "DBGrid1");
        while (invoices->model()->canFetchMore({}))
            invoices->model()->fetchMore({});
        EXPECT_EQ(invoices->model()->rowCount(), 10'001);
        EXPECT_EQ(cell(invoices, 0, "Invoice"), "C7");
        EXPECT_EQ(cell(invoices, 10'000, "Invoice"), "N109999");
        EXPECT_EQ(cell(invoices, 10'000, "Amount"), "12.50");
    });
    EXPECT_TRUE(responder.requests().empty());
}

// Typed with Tab alone: Tab from the code accepts the client or supplier as Enter does, so the date,
// the reference and the memo, which open only then, come next in their order and keep what is typed.
// The date reached by Tab from the code shows today selected whole: the date typed replaces it and
// is the date posted.
TEST_F(ReceiptFormTest, ADateTypedAfterTabFromTheCodeIsTheDatePosted)
{
    for (const Module& module : {receipts, disbursements}) {
        const std::size_t before = table("gla").size();
        ui::ScriptedResponder responder;
        run(module, [&](QWidget* form) {
            typeKeys(module.party);
            pressKey(Qt::Key_Tab);
            auto* date = child<QLineEdit>(form, "TransDate");
            ASSERT_EQ(focused(), "TransDate") << module.code;
            EXPECT_EQ(date->selectedText(), "20/12/2024") << module.code;
            typeKeys("15/12/2024");
            pressKey(Qt::Key_Tab);
            EXPECT_EQ(date->text(), "15/12/2024") << module.code;
            typeKeys("R1");
            doubleClick(grid(form, "DBGrid1"), 0, "Invoice");
            child<QPushButton>(form, "PostBtn")->click();
            settle();
        });
        EXPECT_TRUE(responder.requests().empty()) << module.code << " " << texts(responder).front().toStdString();
        const auto lines = table("gla");
        ASSERT_GT(lines.size(), before) << module.code;
        for (std::size_t line = before; line < lines.size(); ++line)
            EXPECT_EQ(lines[line].at("Gla_date").toDate(), db::Date(2024, 12, 15)) << module.code;
    }
}

// The payment and the distribution's amounts reached by Tab, as a person types along the grids:
// each cell takes what is typed in place of the 0.00 it showed, and the rows hold what was typed.
TEST_F(ReceiptFormTest, AnAmountReachedByTabTakesWhatIsTypedInPlaceOfWhatItShowed)
{
    ui::ScriptedResponder responder;
    run(receipts, [&](QWidget* form) {
        typeKeys("C1");
        pressKey(Qt::Key_Return);
        typeInto(child<QWidget>(form, "DebCreRef"), "CHQ 7");
        auto* invoices = child<kit::TTamborelDBGrid>(form, "DBGrid1");
        auto* distribution = child<kit::TTamborelDBGrid>(form, "DBGrid2");
        // From the first cell named, typed into once it is chosen, each next one reached by Tab.
        const auto walk = [](kit::TTamborelDBGrid* view, int row, const std::vector<std::pair<QString, QString>>& typed) {
            view->setFocus(Qt::MouseFocusReason);
            view->setCurrentIndex(view->model()->index(row, columnOf(view, typed.front().first)));
            settle();
            for (const auto& [heading, text] : typed) {
                if (&text != &typed.front().second)
                    pressKey(Qt::Key_Tab);
                EXPECT_EQ(view->model()->headerData(view->currentIndex().column(), Qt::Horizontal).toString(), heading);
                typeKeys(text);
            }
            pressKey(Qt::Key_Tab);
        };
        walk(invoices, 0, {{"Amount", ""}, {"Payment", "60"}});
        walk(distribution, 2, {{"Debit", "5"}, {"Credit", "8"}});
        typeCell(distribution, 3, "Debit", "8");
        const auto stored = [](kit::TTamborelDBGrid* view, int row, const char* field) {
            db::Dataset& rows = *view->DataSource()->dataset();
            rows.moveToPosition(row);
            return rows.field(field).asMoney();
        };
        EXPECT_EQ(stored(invoices, 0, "Car_Payment"), money("60.00"));
        EXPECT_EQ(stored(distribution, 2, "Tmp_credit"), money("8.00"));
        EXPECT_EQ(stored(distribution, 2, "Tmp_debit"), money("0.00")) << "the credit typed clears the debit";
        child<QPushButton>(form, "PostBtn")->click();
        settle();
    });
    EXPECT_TRUE(responder.requests().empty()) << texts(responder).front().toStdString();
    std::map<std::int64_t, db::Money> posted;
    for (const auto& line : table("gla"))
        posted[line.at("Gla_accnt").toInt()] = line.at("Gla_amount").toMoney();
    EXPECT_EQ(posted, (std::map<std::int64_t, db::Money>{{1200, money("-60.00")}, {1010, money("60.00")},
                                                         {4100, money("-8.00")}, {4200, money("8.00")}}));
}

TEST_F(ReceiptFormTest, TabFromTheCodeReachesTheFieldsInTheirOrder)
{
    struct Case {
        Module module;
        std::vector<const char*> order;
    };
    const Case cases[] = {{receipts, {"TransDate", "DebCreRef", "CheckBox1", "TransMemo", "DBGrid1"}},
                          {disbursements, {"TransDate", "DebCreRef", "TransMemo", "DBGrid1"}}};
    for (const Case& c : cases) {
        ui::ScriptedResponder responder;
        run(c.module, [&](QWidget* form) {
            typeKeys(c.module.party);
            for (const char* field : c.order) {
                pressKey(Qt::Key_Tab);
                EXPECT_EQ(focused(), field) << c.module.code;
                if (focused() == "DebCreRef")
                    typeKeys("R9");
                if (focused() == "TransMemo")
                    typeKeys("Paid");
            }
            EXPECT_EQ(child<QLineEdit>(form, "DebCreRef")->text(), "R9") << c.module.code;
            EXPECT_EQ(child<QPlainTextEdit>(form, "TransMemo")->toPlainText(), "Paid") << c.module.code;
        });
        EXPECT_TRUE(responder.requests().empty()) << c.module.code;
    }
}

} // namespace
} // namespace tamdesk::arap::test
