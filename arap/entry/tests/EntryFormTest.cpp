// The sales and purchases entries driven through their loaded libraries, typed into key by key with
// the window shown and painted between keys: a typed sale and a typed purchase reach the books and
// the subledger and leave a fresh screen; a debit typed over a credit clears it; what is refused
// says why once, with the focus back where the user corrects it, and writes nothing.
#include "LedgerFixture.h"
#include "Typing.h"

#include "kit/ModuleForm.h"
#include "kit/ModuleInstance.h"
#include "ledger/PostingWriter.h"

#include "ui/Clock.h"
#include "ui/DialogResponder.h"
#include "ui/WindowShownHook.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace tamdesk::arap::test {
namespace {

using gl::test::money;
using kit::test::pressKey;
using kit::test::settle;
using kit::test::typeKeys;
using tamdesk::test::child;
using tamdesk::test::RowValues;
using tamdesk::test::typeInto;

struct Module {
    const char* code;
    const char* form;
};
constexpr Module sales{"dw45", "Tdw45_frm"};
constexpr Module purchases{"kv44", "Tkv44_frm"};

class EntryFormTest : public gl::test::LedgerFixture {
protected:
    void SetUp() override
    {
        LedgerFixture::SetUp();
        if (IsSkipped())
            return;
        ui::Clock::set(QDateTime(QDate(2024, 12, 20), QTime(9, 0)));
        insertRow(company(), "cli", {{"Cli_code", "C1"}, {"Cli_name", "Client One"}, {"Cli_adr1", "1 Main St"},
                                     {"Cli_du_days", 915}, {"Cli_salesrep", "R1"}});
        insertRow(company(), "sup", {{"Sup_code", "S1"}, {"Sup_name", "Supplier One"}, {"Sup_du_days", 30}});
    }
    void TearDown() override { ui::Clock::release(); }

    void run(const Module& module, const std::function<void(QWidget*)>& act)
    {
        ASSERT_EQ(runMaintenanceForm(module.code, module.form, act), 1);
    }

    static QString focused()
    {
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    }
    static QString textOf(QWidget* form, const char* name) { return child<QLineEdit>(form, name)->text(); }
    // Types into a field as a click into it does, then leaves it with Enter.
    static void enter(QWidget* form, const char* field, const QString& text)
    {
        typeInto(child<QWidget>(form, field), text);
        pressKey(Qt::Key_Return);
    }
    static std::vector<QString> texts(const ui::ScriptedResponder& responder)
    {
        std::vector<QString> shown;
        for (const auto& request : responder.requests())
            shown.push_back(request.text);
        return shown;
    }
};

TEST_F(EntryFormTest, ATypedSaleReachesTheBooksAndTheClientAndLeavesAFreshScreen)
{
    ui::ScriptedResponder responder;
    run(sales, [&](QWidget* form) {
        EXPECT_EQ(form->windowTitle(), "Sales and adjustments current period is 1 : January");
        EXPECT_EQ(focused(), "Tamboreldbedit1");
        EXPECT_FALSE(child<QLabel>(form, "PartyName")->isVisible());
        typeKeys("C1");
        pressKey(Qt::Key_Return);
        EXPECT_TRUE(child<QLabel>(form, "PartyName")->isVisible());
        EXPECT_EQ(child<QLabel>(form, "PartyName")->text(), "Client One");
        EXPECT_EQ(textOf(form, "TransDate"), "20/12/2024");
        EXPECT_EQ(textOf(form, "DueDate"), "15/01/2025"); // 915: the 15th of the next month
        // The memo comes third; Enter leaves it without a new line, and Down leaves the type as it is.
        EXPECT_EQ(focused(), "Memo");
        typeKeys("Spring order");
        pressKey(Qt::Key_Return);
        EXPECT_EQ(child<QPlainTextEdit>(form, "Memo")->toPlainText(), "Spring order");
        EXPECT_EQ(focused(), "TransType");
        pressKey(Qt::Key_Down);
        EXPECT_EQ(child<QComboBox>(form, "TransType")->currentIndex(), 0);
        EXPECT_EQ(focused(), "InvoiceNum");
        typeKeys("inv100");
        pressKey(Qt::Key_Return);
        EXPECT_EQ(textOf(form, "InvoiceNum"), "INV100");
        EXPECT_EQ(focused(), "TransDate");
        pressKey(Qt::Key_Up);
        EXPECT_EQ(focused(), "InvoiceNum");

        EXPECT_EQ(textOf(form, "Account1"), "1200");
        EXPECT_EQ(textOf(form, "Desc1"), "Accounts receivable");
        EXPECT_EQ(textOf(form, "Account2"), "4000");
        enter(form, "Debit1", "115");
        enter(form, "Credit2", "115.00");
        EXPECT_EQ(textOf(form, "TotalDebit"), "115.00");
        EXPECT_EQ(textOf(form, "TotalCredit"), "115.00");
        child<QPushButton>(form, "Post_btn")->click();
        settle();
        // A fresh screen for the next entry.
        EXPECT_EQ(focused(), "Tamboreldbedit1");
        EXPECT_EQ(textOf(form, "Tamboreldbedit1"), "");
        EXPECT_EQ(textOf(form, "InvoiceNum"), "");
        EXPECT_EQ(textOf(form, "TotalDebit"), "0.00");
        EXPECT_FALSE(child<QLabel>(form, "PartyName")->isVisible());
    });
    EXPECT_TRUE(responder.requests().empty()) << responder.requests().front().text.toStdString();

    const auto lines = table("gla");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].at("Gla_accnt").toInt(), 1200);
    EXPECT_EQ(lines[0].at("Gla_amount").toMoney(), money("115.00"));
    EXPECT_EQ(lines[1].at("Gla_amount").toMoney(), money("-115.00"));
    for (const auto& line : lines) {
        EXPECT_EQ(line.at("Gla_jrnl").toInt(), 1);
        EXPECT_EQ(line.at("Gla_period").toInt(), 1);
        EXPECT_EQ(line.at("Gla_reference").toText(), "INV100");
        EXPECT_EQ(line.at("Gla_desc").toText(), "Spring order");
    }
    const auto rows = table("car");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("Car_client").toText(), "C1");
    EXPECT_EQ(rows[0].at("Car_type").toText(), "1");
    EXPECT_EQ(rows[0].at("Car_amount").toMoney(), money("115.00"));
    EXPECT_EQ(rows[0].at("Car_ref").toText(), "");
    EXPECT_EQ(rows[0].at("Car_du_date").toDate(), db::Date(2025, 1, 15));
    const auto client = table("cli");
    EXPECT_EQ(client[0].at("Cli_current_bal").toMoney(), money("115.00"));
    EXPECT_EQ(client[0].at("Cli_last_sale").toMoney(), money("115.00"));
}

TEST_F(EntryFormTest, ATypedPurchaseFollowsItsOwnTabOrderAndLocksTheSupplier)
{
    ui::ScriptedResponder responder;
    run(purchases, [&](QWidget* form) {
        EXPECT_EQ(form->windowTitle(), "Purchases current period is 1 : January");
        typeKeys("S1");
        pressKey(Qt::Key_Return);
        EXPECT_EQ(textOf(form, "DueDate"), "19/01/2025"); // 30 days
        EXPECT_EQ(focused(), "TransType");
        pressKey(Qt::Key_Return);
        typeKeys("p-9");
        pressKey(Qt::Key_Return);
        EXPECT_EQ(textOf(form, "InvoiceNum"), "P-9");
        // The supplier no longer changes once an invoice number is accepted.
        EXPECT_FALSE(child<QWidget>(form, "Tamboreldbedit1")->isEnabled());
        EXPECT_FALSE(child<QWidget>(form, "SearchCode_btn")->isEnabled());
        pressKey(Qt::Key_Return); // date
        pressKey(Qt::Key_Return); // due date
        pressKey(Qt::Key_Return); // reference
        EXPECT_EQ(focused(), "Memo");
        pressKey(Qt::Key_Return);
        EXPECT_EQ(focused(), "Account1");
        enter(form, "Credit1", "230");
        enter(form, "Debit2", "230");
        // Enter on the focused Accept button presses it, as a click does.
        typeInto(child<QWidget>(form, "Post_btn"), "");
        pressKey(Qt::Key_Return);
        EXPECT_TRUE(child<QWidget>(form, "Tamboreldbedit1")->isEnabled());
    });
    EXPECT_TRUE(responder.requests().empty()) << responder.requests().front().text.toStdString();
    const auto rows = table("cap");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("Cap_type").toText(), "1");
    EXPECT_EQ(rows[0].at("Cap_amount").toMoney(), money("230.00"));
    const auto lines = table("gla");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].at("Gla_jrnl").toInt(), 3);
    const auto supplier = table("sup");
    EXPECT_EQ(supplier[0].at("Sup_current_bal").toMoney(), money("230.00"));
    EXPECT_EQ(supplier[0].at("Sup_purch_ytd").toMoney(), money("230.00"));
}

// Typed with Tab alone, as a person does: the fields come in the ledger's order, every character
// lands in the field it was typed into (a Tab in the memo goes on, it is not typed), and confirming
// the client or supplier moves no field, so a click aimed at one still lands in it.
TEST_F(EntryFormTest, TabFollowsTheLedgersOrderOfFieldsThatKeepTheirPlaces)
{
    struct Case {
        Module module;
        const char* party;
        std::vector<const char*> order;
    };
    const Case cases[] = {
        {sales, "C1", {"Memo", "TransType", "InvoiceNum", "TransDate", "DueDate", "DebCreRef", "Account1"}},
        {purchases, "S1", {"TransType", "InvoiceNum", "TransDate", "DueDate", "DebCreRef", "Memo", "Account1"}},
    };
    const std::map<QString, QString> typed{{"Memo", "Spring order"}, {"InvoiceNum", "a7"}, {"DebCreRef", "R1"}};
    for (const Case& c : cases) {
        ui::ScriptedResponder responder;
        run(c.module, [&](QWidget* form) {
            std::map<QString, QPoint> places;
            for (const char* field : c.order)
                places[field] = child<QWidget>(form, field)->mapTo(form, QPoint());
            typeKeys(c.party);
            for (const char* field : c.order) {
                pressKey(Qt::Key_Tab);
                EXPECT_EQ(focused(), field) << c.module.code;
                if (const auto text = typed.find(field); text != typed.end())
                    typeKeys(text->second);
            }
            EXPECT_TRUE(child<QLabel>(form, "PartyName")->isVisible());
            for (const char* field : c.order)
                EXPECT_EQ(child<QWidget>(form, field)->mapTo(form, QPoint()), places[field]) << c.module.code << " " << field;
            EXPECT_EQ(child<QPlainTextEdit>(form, "Memo")->toPlainText(), "Spring order") << c.module.code;
            EXPECT_EQ(textOf(form, "InvoiceNum"), "A7") << c.module.code;
            EXPECT_EQ(textOf(form, "DebCreRef"), "R1") << c.module.code;
        });
        EXPECT_TRUE(responder.requests().empty()) << c.module.code << " " << responder.requests().front().text.toStdString();
    }
}

TEST_F(EntryFormTest, CancelGivesTheSupplierBack)
{
    ui::ScriptedResponder responder;
    run(purchases, [&](QWidget* form) {
        enter(form, "Tamboreldbedit1", "S1");
        enter(form, "InvoiceNum", "A1");
        EXPECT_FALSE(child<QWidget>(form, "Tamboreldbedit1")->isEnabled());
        child<QPushButton>(form, "Cancel_btn")->click();
        settle();
        EXPECT_TRUE(child<QWidget>(form, "Tamboreldbedit1")->isEnabled());
        EXPECT_EQ(focused(), "Tamboreldbedit1");
    });
}

TEST_F(EntryFormTest, ADebitTypedOverACreditClearsItAndTheTotalsFollow)
{
    ui::ScriptedResponder responder;
    run(sales, [&](QWidget* form) {
        enter(form, "Tamboreldbedit1", "C1");
        enter(form, "Credit2", "50");
        EXPECT_EQ(textOf(form, "TotalCredit"), "50.00");
        enter(form, "Debit2", "50.00");
        EXPECT_EQ(textOf(form, "Credit2"), "0.00");
        EXPECT_EQ(textOf(form, "Debit2"), "50.00");
        EXPECT_EQ(textOf(form, "TotalDebit"), "50.00");
        EXPECT_EQ(textOf(form, "TotalCredit"), "0.00");
    });
    EXPECT_TRUE(responder.requests().empty());
}

// The distribution typed along its rows with Tab, as a person types: each amount reached by Tab
// takes what is typed in place of the 0.00 it showed (the row's other amount shown again as the
// first is left), and the entry posts what was typed.
TEST_F(EntryFormTest, AnAmountReachedByTabTakesWhatIsTypedInPlaceOfWhatItShowed)
{
    struct Case {
        Module module;
        const char* party;
        const char* amounts[2][2]; // debit and credit of the first two rows; empty: passed over
        const char* posted[2];
    };
    const Case cases[] = {
        {sales, "C1", {{"115", ""}, {"", "115"}}, {"115.00", "-115.00"}},
        {purchases, "S1", {{"", "5"}, {"5", ""}}, {"-5.00", "5.00"}},
    };
    for (const Case& c : cases) {
        const std::size_t before = table("gla").size();
        ui::ScriptedResponder responder;
        run(c.module, [&](QWidget* form) {
            enter(form, "Tamboreldbedit1", c.party);
            enter(form, "InvoiceNum", "A7");
            typeInto(child<QWidget>(form, "Debit1"), "");
            for (int row = 0; row < 2; ++row) {
                EXPECT_EQ(focused(), QStringLiteral("Debit%1").arg(row + 1)) << c.module.code;
                typeKeys(c.amounts[row][0]);
                pressKey(Qt::Key_Tab);
                EXPECT_EQ(focused(), QStringLiteral("Credit%1").arg(row + 1)) << c.module.code;
                typeKeys(c.amounts[row][1]);
                for (int tab = 0; tab < 3; ++tab) // to the next row's debit, past its account and description
                    pressKey(Qt::Key_Tab);
            }
            child<QPushButton>(form, "Post_btn")->click();
            settle();
        });
        EXPECT_TRUE(responder.requests().empty()) << c.module.code << " " << responder.requests().front().text.toStdString();
        const auto lines = table("gla");
        ASSERT_EQ(lines.size(), before + 2) << c.module.code;
        for (std::size_t row = 0; row < 2; ++row)
            EXPECT_EQ(lines[before + row].at("Gla_amount").toMoney(), money(c.posted[row])) << c.module.code;
    }
}

TEST_F(EntryFormTest, LeavingAnEmptyCodeForAnyFieldSaysTheClientDoesNotExist)
{
    ui::ScriptedResponder responder;
    run(sales, [&](QWidget* form) {
        typeInto(child<QWidget>(form, "Debit3"), "5");
        EXPECT_EQ(focused(), "Tamboreldbedit1");
    });
    EXPECT_EQ(texts(responder), std::vector<QString>{"The client does not exist."});
}

// A value a field cannot hold is refused once, with the focus back in it; the amounts stay as they were.
TEST_F(EntryFormTest, WhatAFieldCannotHoldIsRefusedOnceWithTheFocusBack)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Debit3", "12x"}, {"Credit4", "1.2.3"}, {"TransDate", "31022025"}, {"DueDate", "32132025"},
    };
    for (const auto& [field, typed] : cases) {
        ui::ScriptedResponder responder;
        run(sales, [&](QWidget* form) {
            enter(form, "Tamboreldbedit1", "C1");
            enter(form, field, typed);
            EXPECT_EQ(focused(), field);
            EXPECT_EQ(textOf(form, "TotalDebit"), "0.00");
            EXPECT_EQ(textOf(form, "TotalCredit"), "0.00");
        });
        EXPECT_EQ(responder.requests().size(), 1u) << field;
    }
}

// Letters typed into a date go nowhere (the date takes digits): the date left blank is asked for,
// never told by its separators.
TEST_F(EntryFormTest, ADateTypedAsLettersIsAskedFor)
{
    ui::ScriptedResponder responder;
    run(sales, [&](QWidget* form) {
        enter(form, "Tamboreldbedit1", "C1");
        enter(form, "TransDate", "abc");
        EXPECT_EQ(focused(), "TransDate");
    });
    EXPECT_EQ(texts(responder), std::vector<QString>{"Please enter a date."});
}

// After a known client with terms, an unknown code leaves both dates today: the due date does not
// keep the terms of the client confirmed before.
TEST_F(EntryFormTest, AnUnknownCodeSaysSoAndResetsTheScreen)
{
    struct Case {
        Module module;
        const char* known;
        const char* knownDueDate;
        const char* message;
    };
    const Case cases[] = {{sales, "C1", "15/01/2025", "The client does not exist."},
                          {purchases, "S1", "19/01/2025", "Supplier does not exist."}};
    for (const auto& [module, known, knownDueDate, message] : cases) {
        ui::ScriptedResponder responder;
        run(module, [&](QWidget* form) {
            enter(form, "Tamboreldbedit1", known);
            EXPECT_EQ(textOf(form, "DueDate"), knownDueDate);
            enter(form, "Tamboreldbedit1", "ZZZ");
            EXPECT_EQ(focused(), "Tamboreldbedit1");
            EXPECT_EQ(textOf(form, "Tamboreldbedit1"), "");
            EXPECT_EQ(textOf(form, "TransDate"), "20/12/2024");
            EXPECT_EQ(textOf(form, "DueDate"), "20/12/2024");
        });
        EXPECT_EQ(texts(responder), std::vector<QString>{message});
    }
}

TEST_F(EntryFormTest, AnUnknownAccountSilentlyBecomesZeroAndKeepsTheFocus)
{
    ui::ScriptedResponder responder;
    run(sales, [&](QWidget* form) {
        enter(form, "Tamboreldbedit1", "C1");
        enter(form, "Account7", "9999");
        EXPECT_EQ(textOf(form, "Account7"), "0");
        EXPECT_EQ(focused(), "Account7");
        enter(form, "Account7", "1010");
        EXPECT_EQ(textOf(form, "Desc7"), "Bank - operating account");
    });
    EXPECT_TRUE(responder.requests().empty());
}

// An account left for its description by Tab gives the description its name, selected, so that
// what is typed replaces it; passing back through the account leaves a description typed by hand,
// and only another account writes its name over it.
TEST_F(EntryFormTest, TheDescriptionTakesTheNameOfAChangedAccountSelectedAndKeepsATypedOne)
{
    for (const Module& module : {sales, purchases}) {
        SCOPED_TRACE(module.code);
        ui::ScriptedResponder responder;
        run(module, [&](QWidget* form) {
            enter(form, "Tamboreldbedit1", module.code == sales.code ? "C1" : "S1");
            typeInto(child<QWidget>(form, "Account7"), "1010");
            pressKey(Qt::Key_Tab);
            auto* description = child<QLineEdit>(form, "Desc7");
            EXPECT_EQ(focused(), "Desc7");
            EXPECT_EQ(description->text(), "Bank - operating account");
            EXPECT_EQ(description->selectedText(), description->text());
            typeKeys("Q");
            EXPECT_EQ(description->text(), "Q");
            pressKey(Qt::Key_Backtab, Qt::ShiftModifier);
            EXPECT_EQ(focused(), "Account7");
            pressKey(Qt::Key_Tab);
            EXPECT_EQ(description->text(), "Q") << "the same account";
            pressKey(Qt::Key_Backtab, Qt::ShiftModifier);
            typeKeys("1200");
            pressKey(Qt::Key_Tab);
            EXPECT_EQ(description->text(), "Accounts receivable") << "another account";
            EXPECT_EQ(description->selectedText(), description->text());
        });
        EXPECT_TRUE(responder.requests().empty());
    }
}

TEST_F(EntryFormTest, ARefusedInvoiceIsSelectedForSalesAndEmptiedForPurchases)
{
    const std::tuple<Module, const char*, const char*, const char*> cases[] = {
        {sales, "C1", "Invoice number not found.", "X1"},
        {purchases, "S1", "Invoice number not found.", ""},
    };
    for (const auto& [module, code, message, left] : cases) {
        ui::ScriptedResponder responder;
        run(module, [&](QWidget* form) {
            enter(form, "Tamboreldbedit1", code);
            child<QComboBox>(form, "TransType")->setCurrentIndex(1); // Debit
            enter(form, "InvoiceNum", "x1");
            EXPECT_EQ(focused(), "InvoiceNum");
            EXPECT_EQ(textOf(form, "InvoiceNum"), left);
        });
        EXPECT_EQ(texts(responder), std::vector<QString>{message});
    }
}

TEST_F(EntryFormTest, AnEntryOutOfBalanceIsRefusedAndWritesNothing)
{
    const std::pair<Module, const char*> cases[] = {{sales, "Transaction is out of balance."},
                                                    {purchases, "Invoice is out of balance."}};
    for (const auto& [module, message] : cases) {
        const auto before = books();
        ui::ScriptedResponder responder;
        run(module, [&](QWidget* form) {
            enter(form, "Tamboreldbedit1", module.code == sales.code ? "C1" : "S1");
            enter(form, "InvoiceNum", "B1");
            enter(form, "Debit1", "100.00");
            enter(form, "Credit2", "99.99");
            child<QPushButton>(form, "Post_btn")->click();
            settle();
            EXPECT_EQ(focused(), "Account1");
            EXPECT_EQ(textOf(form, "InvoiceNum"), "B1");
        });
        EXPECT_EQ(texts(responder), std::vector<QString>{message});
        EXPECT_EQ(books(), before);
        EXPECT_TRUE(table(module.code == sales.code ? "car" : "cap").empty());
    }
}

// F2 in the code and account fields, and a double click on an account, open their lists; the row
// chosen fills the field (and the account's description) of the row the user is on.
TEST_F(EntryFormTest, F2AndADoubleClickOpenTheLists)
{
    ui::ScriptedResponder responder;
    QString typedSearch = "C1";
    ui::WindowShownHook list("PickRowDialog", [&](QWidget* dialog) {
        auto* search = child<QLineEdit>(dialog, "Search_edit");
        search->setText(typedSearch);
        settle();
        child<QPushButton>(dialog, "Ok_btn")->click();
    });
    run(sales, [&](QWidget* form) {
        pressKey(Qt::Key_F2);
        EXPECT_EQ(textOf(form, "Tamboreldbedit1"), "C1");
        EXPECT_EQ(textOf(form, "DueDate"), "15/01/2025");
        EXPECT_EQ(form->focusWidget()->objectName(), "Tamboreldbedit1");
        tamdesk::test::activate(form);
        typedSearch = "1010";
        typeInto(child<QWidget>(form, "Account6"), "");
        pressKey(Qt::Key_F2);
        EXPECT_EQ(textOf(form, "Account6"), "1010");
        EXPECT_EQ(textOf(form, "Desc6"), "Bank - operating account");
        typedSearch = "2100";
        auto* account7 = child<QWidget>(form, "Account7");
        typeInto(account7, "");
        QTest::mouseDClick(account7, Qt::LeftButton);
        settle();
        EXPECT_EQ(textOf(form, "Account7"), "2100");
        EXPECT_EQ(textOf(form, "Desc7"), "Accounts payable");
    });
    EXPECT_EQ(list.timesRun(), 3);
    EXPECT_TRUE(responder.requests().empty());
}

// A memo needs its reference: the sales entry says so, the purchases entry only keeps the focus there.
TEST_F(EntryFormTest, AMemoWithoutItsReferenceKeepsTheFocusOnIt)
{
    const std::tuple<Module, const char*, std::vector<QString>, const char*> cases[] = {
        {sales, "C1", {"Please enter a reference."}, "Account1"},
        {purchases, "S1", {}, "Memo"}, // the memo follows the reference here
    };
    for (const auto& [module, code, messages, next] : cases) {
        ui::ScriptedResponder responder;
        run(module, [&](QWidget* form) {
            enter(form, "Tamboreldbedit1", code);
            child<QComboBox>(form, "TransType")->setCurrentIndex(3); // Adjustment
            enter(form, "InvoiceNum", "J1");
            typeInto(child<QWidget>(form, "DebCreRef"), "");
            pressKey(Qt::Key_Return);
            EXPECT_EQ(focused(), "DebCreRef") << module.code;
            typeKeys("ADJ-1");
            pressKey(Qt::Key_Return);
            EXPECT_EQ(focused(), next) << module.code;
        });
        EXPECT_EQ(texts(responder), messages) << module.code;
    }
}

// Leaving the transaction date computes the due date from it with the client's terms.
TEST_F(EntryFormTest, LeavingTheDateComputesTheDueDateFromIt)
{
    const std::pair<int, const char*> cases[] = {{915, "15/02/2025"}, {931, "28/02/2025"}, {900, "01/02/2025"}, {30, "09/02/2025"}};
    for (const auto& [terms, due] : cases) {
        setRow(company(), "cli", "Cli_code", "C1", {{"Cli_du_days", terms}});
        ui::ScriptedResponder responder;
        run(sales, [&](QWidget* form) {
            enter(form, "Tamboreldbedit1", "C1");
            enter(form, "TransDate", "10/01/2025");
            EXPECT_EQ(textOf(form, "DueDate"), due) << terms;
        });
        EXPECT_TRUE(responder.requests().empty());
    }
}

// A row with an amount and no account is refused before anything is written, with the focus on it.
TEST_F(EntryFormTest, AnAmountWithoutAnAccountWritesNothing)
{
    const auto before = books();
    ui::ScriptedResponder responder;
    run(sales, [&](QWidget* form) {
        enter(form, "Tamboreldbedit1", "C1");
        enter(form, "InvoiceNum", "Z1");
        enter(form, "Debit1", "10");
        enter(form, "Credit7", "10");
        child<QPushButton>(form, "Post_btn")->click();
        settle();
        EXPECT_EQ(form->focusWidget()->objectName(), "Account7");
    });
    EXPECT_EQ(texts(responder), std::vector<QString>{"Row 7 carries an amount but no account."});
    EXPECT_EQ(books(), before);
    EXPECT_TRUE(table("car").empty());
}

// The invoice rule is the field's when it is left, and the posting's again: a type changed after the
// number was accepted cannot write a second sale. A credit memo on the sale is written with its
// reference and lowers the client's balance.
TEST_F(EntryFormTest, AnInvoiceTypeChangedAfterItsNumberIsCheckedAgainAtAccept)
{
    layOutOpenRow("car", {{"Car_client", "C1"}, {"Car_invoice", "100"}, {"Car_ref", ""},
                          {"Car_date", db::Date(2024, 12, 1)}, {"Car_type", "1"}, {"Car_amount", money("100.00")}});
    ui::ScriptedResponder responder;
    run(sales, [&](QWidget* form) {
        enter(form, "Tamboreldbedit1", "C1");
        child<QComboBox>(form, "TransType")->setCurrentIndex(3); // Adjustment: any number
        enter(form, "InvoiceNum", "100");
        child<QComboBox>(form, "TransType")->setCurrentIndex(0); // then Sale
        enter(form, "Debit1", "5");
        enter(form, "Credit2", "5");
        child<QPushButton>(form, "Post_btn")->click();
        settle();
        EXPECT_EQ(form->focusWidget()->objectName(), "InvoiceNum");

        child<QComboBox>(form, "TransType")->setCurrentIndex(2); // Credit
        enter(form, "InvoiceNum", "100");
        enter(form, "DebCreRef", "CM-1");
        enter(form, "Debit1", "0");
        enter(form, "Credit1", "20");
        enter(form, "Credit2", "0");
        enter(form, "Debit2", "20");
        child<QPushButton>(form, "Post_btn")->click();
        settle();
        EXPECT_EQ(textOf(form, "InvoiceNum"), "");
    });
    EXPECT_EQ(texts(responder), std::vector<QString>{"Invoice number already in database."});
    const auto rows = table("car");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].at("Car_type").toText(), "5");
    EXPECT_EQ(rows[1].at("Car_ref").toText(), "CM-1");
    EXPECT_EQ(rows[1].at("Car_amount").toMoney(), money("-20.00"));
    EXPECT_EQ(table("cli")[0].at("Cli_current_bal").toMoney(), money("80.00")) << "100.00 owed, less the memo";
    EXPECT_EQ(table("cli")[0].at("Cli_sales_ytd").toMoney(), money("0"));
}

// The module's context says "Y" while a posting writes and "N" once it is done; a check that stops
// Accept after the mark leaves it "Y", one before it (the purchases entry's invoice) leaves it as it was.
TEST_F(EntryFormTest, TheParameterSaysYWhileAPostingWrites)
{
    const std::tuple<Module, const char*, std::string> cases[] = {
        {sales, "C1", "Y"},     // stopped by the balance, after the mark
        {purchases, "S1", "N"}, // stopped by the missing invoice number, before it
    };
    for (const auto& [module, code, afterStop] : cases) {
        std::vector<std::string> whileWriting;
        ui::ScriptedResponder responder;
        run(module, [&](QWidget* form) {
            kit::TLinkSection& context = qobject_cast<kit::TModuleForm*>(form)->module().link();
            EXPECT_EQ(context.Link_parameter, "N");
            ledger::setAfterWriteHook([&](int) { whileWriting.push_back(context.Link_parameter); });
            enter(form, "Tamboreldbedit1", code);
            enter(form, "InvoiceNum", "L1");
            enter(form, "Debit1", "10");
            enter(form, "Credit2", "10");
            child<QPushButton>(form, "Post_btn")->click();
            settle();
            ledger::setAfterWriteHook({});
            EXPECT_EQ(context.Link_parameter, "N");

            enter(form, "Tamboreldbedit1", code);
            enter(form, "Debit1", "5");
            child<QPushButton>(form, "Post_btn")->click();
            settle();
            EXPECT_EQ(context.Link_parameter, afterStop) << module.code;
        });
        ASSERT_FALSE(whileWriting.empty()) << module.code;
        for (const std::string& parameter : whileWriting)
            EXPECT_EQ(parameter, "Y") << module.code;
    }
}

// The caption names the ledger's own period and its month; the opening period 0 has no month.
TEST_F(EntryFormTest, TheCaptionNamesTheLedgersPeriodInTheUsersLanguage)
{
    setControl({{"Ctrl_ar_period", 0}, {"Ctrl_ap_period", 3}});
    const std::tuple<Module, int, const char*> cases[] = {
        {sales, 10, "Sales and adjustments current period is 0 : "},
        {sales, 21062, "Ventes et ajustements période courante est 0 : "},
        {purchases, 10, "Purchases current period is 3 : March"},
        {purchases, 21062, "Achats période courante est 3 : March"},
    };
    for (const auto& [module, language, caption] : cases) {
        link.Link_language = language;
        run(module, [&](QWidget* form) { EXPECT_EQ(form->windowTitle(), QString::fromUtf8(caption)); });
    }
}

TEST_F(EntryFormTest, TheCashBoxSetsBothDatesToToday)
{
    ui::ScriptedResponder responder;
    run(sales, [&](QWidget* form) {
        enter(form, "Tamboreldbedit1", "C1");
        EXPECT_EQ(textOf(form, "DueDate"), "15/01/2025");
        child<QWidget>(form, "CashSale")->setFocus();
        pressKey(Qt::Key_Space);
        EXPECT_EQ(textOf(form, "DueDate"), "20/12/2024");
    });
}

TEST_F(EntryFormTest, AtTheYearEndTheDialogShowsAndTheModuleCloses)
{
    const std::tuple<Module, const char*, const char*> cases[] = {{sales, "Ctrl_eom_ar", "Dialog"},
                                                                  {purchases, "Ctrl_eom_ap", "Dialog"}};
    for (const auto& [module, flag, caption] : cases) {
        setControl({{flag, true}});
        QString shownText;
        QString shownCaption;
        ui::WindowShownHook dialog("TEoy_dlg", [&](QWidget* box) {
            shownCaption = box->windowTitle();
            shownText = child<QLabel>(box, "Label1")->text();
            child<QPushButton>(box, "OKBtn")->click();
        });
        runModule(module.code);
        EXPECT_EQ(dialog.timesRun(), 1) << module.code;
        EXPECT_EQ(shownCaption, caption);
        EXPECT_EQ(shownText, "The end of year procedure for the G/L \nmodule has not been performed.  ");
        setControl({{flag, false}});
    }
}

} // namespace
} // namespace tamdesk::arap::test
