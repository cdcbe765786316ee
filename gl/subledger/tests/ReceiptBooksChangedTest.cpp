// A receipt or disbursement typed while another workstation changed the books: an invoice paid
// meanwhile (by a cheque run, here its payment row and bank item written as the run writes them),
// or the cheque number of a disbursement issued meanwhile. Refused before the locks and under them,
// with nothing written.
#include "subledger/PartyRecord.h"
#include "subledger/ReceiptPosting.h"
#include "subledger/SaleRules.h"

#include "SubledgerFixture.h"
#include "TableRows.h"

#include "kit/core/LockWait.h"

#include "db/Table.h"
#include "l10n/Language.h"

#include <QString>

namespace tamdesk::subledger::test {
namespace {

using l10n::English;
using l10n::French;

const db::Date ChequeDate{2025, 2, 3};

// What the cheque run writes for cheque `number` paying `amount` on NORTH's `invoice`: the
// supplier's payment row (none when `invoice` is empty) and the cheque's bank item; neither its
// ledger lines nor the supplier's balance, which these tests do not look at.
void writeCheque(db::Database& books, const char* number, const char* invoice, const char* amount)
{
    if (*invoice)
        tamdesk::test::insertRow(books, "cap",
                                 RowValues{{"Cap_supplier", "NORTH"}, {"Cap_invoice", invoice}, {"Cap_ref", number},
                                           {"Cap_date", ChequeDate}, {"Cap_type", "2"}, {"Cap_amount", -money(amount)}});
    tamdesk::test::insertRow(books, "concil",
                             RowValues{{"Concil_type", 2}, {"Concil_reference", number}, {"Concil_fou_cli_emp", "NORTH"},
                                       {"Concil_nom", "North Supply"}, {"Concil_date", ChequeDate},
                                       {"Concil_montant", -money(amount)}, {"Concil_tag", false}});
}

// A payment of 300.00 on NORTH's P1 (ABC's A1 on receivables) typed against the balance `shown`.
ReceiptEntry payment(Side side, const char* reference, const char* shown = "300.00")
{
    const bool receipt = side == Side::Receivables;
    const db::Money amount = money("300.00");
    ReceiptEntry entry;
    entry.side = side;
    entry.code = receipt ? "ABC" : "NORTH";
    entry.reference = reference;
    entry.date = ChequeDate;
    entry.memo = "Paid by hand";
    entry.payments = {{receipt ? "A1" : "P1", "", amount, money(shown)}};
    entry.rows = receipt ? std::vector<DistributionRow>{{Receivables, {}, amount}, {Bank, amount, {}}}
                         : std::vector<DistributionRow>{{Payables, amount, {}}, {Bank, {}, amount}};
    return entry;
}

// The same amount not from (to) a party: only distributed to accounts.
ReceiptEntry notToParty(Side side, const char* reference)
{
    const db::Money amount = money("300.00");
    ReceiptEntry entry = payment(side, reference);
    entry.notFromParty = true;
    entry.payments.clear();
    entry.rows = side == Side::Receivables ? std::vector<DistributionRow>{{Bank, amount, {}}, {Sales, {}, amount}}
                                           : std::vector<DistributionRow>{{Purchases, amount, {}}, {Bank, {}, amount}};
    return entry;
}

class ReceiptBooksChangedTest : public SubledgerFixture {
protected:
    void SetUp() override
    {
        SubledgerFixture::SetUp();
        if (IsSkipped())
            return;
        layOutOpenRow("car",
                  {{"Car_client", "ABC"}, {"Car_invoice", "A1"}, {"Car_date", db::Date(2025, 1, 10)}, {"Car_type", "1"},
                   {"Car_amount", money("300.00")}});
        layOutOpenRow("cap",
                  {{"Cap_supplier", "NORTH"}, {"Cap_invoice", "P1"}, {"Cap_date", db::Date(2025, 1, 10)},
                   {"Cap_type", "1"}, {"Cap_amount", money("300.00")}});
    }

    // The refusal of the posting, or nothing when it was posted.
    template <class Refusal = SaleRefused>
    std::optional<Refusal> post(const ReceiptEntry& entry, int language, kitcore::LockWait& wait)
    {
        return withBooks([&](db::Database& books) -> std::optional<Refusal> {
            try {
                postReceipt(books, entry, language, wait);
            } catch (const Refusal& refused) {
                return refused;
            }
            return std::nullopt;
        });
    }
    template <class Refusal = SaleRefused>
    std::optional<Refusal> post(const ReceiptEntry& entry, int language = English)
    {
        kitcore::ScriptedLockWait wait;
        return post<Refusal>(entry, language, wait);
    }
};

TEST_F(ReceiptBooksChangedTest, ADisbursementTypedBeforeAChequeRunPaidItsInvoiceIsRefusedNamingIt)
{
    breaksBooksOnPurpose("writes only the row and bank item of another workstation's cheque");
    const db::Money shown =
        withBooks([](db::Database& books) { return invoiceBalance(books, Side::Payables, "NORTH", "P1"); });
    ASSERT_EQ(shown, money("300.00"));
    withBooks([](db::Database& books) {
        writeCheque(books, "903", "P1", "300.00");
        return 0;
    });
    const auto before = everything();
    struct Case {
        int language;
        const char* message;
    };
    for (const Case& c :
         {Case{English, "Invoice P1 of supplier NORTH no longer has the balance that was shown: another entry changed "
                        "it meanwhile. Nothing was posted."},
          Case{French, "La facture P1 du fournisseur NORTH n'a plus le solde affiché : une autre entrée l'a modifiée "
                       "entre-temps. Rien n'a été reporté."}}) {
        const auto refused = post<InvoiceChanged>(payment(Side::Payables, "D1"), c.language);
        ASSERT_TRUE(refused) << "the invoice was paid twice";
        EXPECT_EQ(refused->message(), QString::fromUtf8(c.message));
        EXPECT_EQ(refused->invoice(), "P1");
        EXPECT_EQ(refused->field(), EntryField::Invoice);
        EXPECT_EQ(refused->row(), 1);
        EXPECT_EQ(everything(), before); // gla, glm, concil, cap and sup among them
    }
    expectOnServer("cap", "Cap_amount", "Cap_supplier", "NORTH", {"3000000", "-3000000"});
    expectOnServer("concil", "Concil_reference", "Concil_type", "2", {"903"});
}

TEST_F(ReceiptBooksChangedTest, AReferenceThatIsAChequeNumberAlreadyIssuedRefusesADisbursementOnly)
{
    breaksBooksOnPurpose("writes only the bank item of another workstation's cheque");
    withBooks([](db::Database& books) {
        writeCheque(books, "903", "", "125.00");
        return 0;
    });
    const char* issued = "Cheque number 903 has already been issued: the books hold its bank item, its ledger lines "
                         "or its supplier rows. Type another reference.";
    struct Case {
        const char* what;
        ReceiptEntry entry;
        int language;
        const char* refusal; // nothing: posted
    };
    const Case cases[] = {
        {"a disbursement to a supplier", payment(Side::Payables, "903"), English, issued},
        {"a disbursement not to a supplier, the number with a zero before it", notToParty(Side::Payables, " 0903"),
         French,
         "Le chèque numéro 903 a déjà été émis : les livres en gardent l'article bancaire, les lignes du grand livre "
         "ou les écritures du fournisseur. Entrez une autre référence."},
        // A client's cheque carries the client's own number.
        {"a receipt from a client", payment(Side::Receivables, "903"), English, nullptr},
        {"a receipt not from a client", notToParty(Side::Receivables, "903"), English, nullptr},
        {"a disbursement whose reference is no whole number", payment(Side::Payables, "903A"), English, nullptr},
        // Its own bank item, written in the same transaction, is no cheque issued before.
        {"a disbursement of a number not issued", notToParty(Side::Payables, "905"), English, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto before = everything();
        const auto refused = post(c.entry, c.language);
        if (!c.refusal) {
            EXPECT_FALSE(refused) << refused->message().toStdString();
            EXPECT_NE(everything(), before);
            continue;
        }
        ASSERT_TRUE(refused) << "posted";
        EXPECT_EQ(refused->message(), QString::fromUtf8(c.refusal));
        EXPECT_EQ(refused->field(), EntryField::Reference);
        EXPECT_EQ(everything(), before);
    }
    expectOnServer("concil", "Concil_reference", "Concil_type", "2", {"903", "903A", "905"});
}

// Another workstation holds a row the posting locks, writes a cheque, and lets the row go at the
// posting's first pause: what the posting checked before its locks is then out of date.
class ChequeWrittenWhileWaiting : public kitcore::LockWait {
public:
    ChequeWrittenWhileWaiting(db::Database& other, db::RecordLock held, const char* number, const char* invoice)
        : other_(other), held_(std::move(held)), number_(number), invoice_(invoice)
    {
    }
    int pauses = 0;

protected:
    std::int64_t nowMs() override { return clockMs_; }
    void pause(int milliseconds) override
    {
        clockMs_ += milliseconds;
        if (++pauses == 1) {
            writeCheque(other_, number_, invoice_, "300.00");
            held_.release();
        }
    }
    bool keepWaiting() override { return true; }

private:
    db::Database& other_;
    db::RecordLock held_;
    const char* number_;
    const char* invoice_;
    std::int64_t clockMs_ = 0;
};

TEST_F(ReceiptBooksChangedTest, WhatAnotherWorkstationWroteWhileThePostingWaitedIsCheckedUnderTheLocks)
{
    breaksBooksOnPurpose("writes only the row and bank item of another workstation's cheque");
    struct Case {
        const char* what;
        const char* table; // of the row the other workstation holds
        ReceiptEntry entry;
        const char* number;  // of the cheque it writes
        const char* invoice; // that its cheque pays
        const char* message;
    };
    const Case cases[] = {
        {"the invoice paid by a cheque", "sup", payment(Side::Payables, "D2"), "903", "P1",
         "Invoice P1 of supplier NORTH no longer has the balance that was shown: another entry changed it meanwhile. "
         "Nothing was posted."},
        {"the disbursement's number issued", "glm", notToParty(Side::Payables, "904"), "904", "",
         "Cheque number 904 has already been issued: the books hold its bank item, its ledger lines or its supplier "
         "rows. Type another reference."},
    };
    db::Owner otherOwner;
    db::Database other(otherOwner, company());
    other.open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string held = c.table;
        const std::int64_t id = held == "sup" ? findParty(other, Side::Payables, "NORTH")->id
                                              : *db::Table(other, "glm").idByKey({db::Value(Bank)});
        auto before = everything();
        ChequeWrittenWhileWaiting wait(other, other.lockRecord(held, id), c.number, c.invoice);
        const auto refused = post(c.entry, English, wait);
        EXPECT_GE(wait.pauses, 1) << "the posting did not wait";
        ASSERT_TRUE(refused) << "posted";
        EXPECT_EQ(refused->message().toStdString(), c.message);
        // The books hold the other workstation's cheque, and nothing of the posting.
        for (const char* name : {"gla", "glm", "sup", "car", "cli"})
            EXPECT_EQ(table(name), before[name]) << name;
        const auto items = table("concil");
        ASSERT_EQ(items.size(), before["concil"].size() + 1);
        EXPECT_EQ(items.back().at("Concil_reference").toText(), c.number);
        EXPECT_EQ(table("cap").size(), before["cap"].size() + (*c.invoice ? 1 : 0));
    }
    expectOnServer("cap", "Cap_ref", "Cap_supplier", "NORTH", {"", "903"});
}

} // namespace
} // namespace tamdesk::subledger::test
