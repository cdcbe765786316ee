// The printing run on a company's books, read back on both storages: numbering, the posting of the
// list (ledger lines, balances, bank items, suppliers, payment rows, the next number, the tables
// emptied), the refusals that name their cheque and write nothing, and a run stopped part-way.
#include "cheques/ChequeEditing.h"
#include "cheques/ChequeList.h"
#include "cheques/ChequeNumbering.h"
#include "cheques/ChequeRun.h"
#include "cheques/ChequeRunStart.h"
#include "cheques/ChequeTables.h"

#include "PeerProcess.h"
#include "ServerProbe.h"
#include "SubledgerFixture.h"
#include "WaitWhile.h"

#include "kit/core/LockSet.h"
#include "kit/core/LockWait.h"
#include "subledger/IssuedCheques.h"
#include "subledger/MonthEnd.h"
#include "subledger/SaleRules.h"
#include "subledger/PartyRecord.h"
#include "l10n/Language.h"

#include "db/Catalogue.h"
#include "db/Table.h"

#include <QProcess>

#include <algorithm>
#include <cctype>
#include <functional>
#include <initializer_list>
#include <optional>
#include <map>
#include <set>
#include <tuple>
#include <utility>

namespace tamdesk::cheques::test {
namespace {

using subledger::test::Bank;
using subledger::test::money;
using subledger::test::Payables;
using subledger::test::Purchases;
using tamdesk::test::RowValues;

constexpr std::int64_t Discounts = 5020;
const db::Date March10(2026, 3, 10);

struct ChequeSpec {
    const char* supplier;
    const char* name;
    const char* amount;
    std::vector<std::pair<std::int64_t, const char*>> distribution;
    std::vector<std::pair<const char*, const char*>> invoices; // invoice, amount owed
};

class ChequeRunTest : public subledger::test::SubledgerFixture {
protected:
    void SetUp() override
    {
        SubledgerFixture::SetUp();
        if (IsSkipped())
            return;
        withBooks([](db::Database& books) {
            createChequeTablesIfMissing(books);
            return 0;
        });
    }

    // Adds the cheques to the list; each invoice they pay that the supplier has no row for yet is
    // owed what they pay on it (a purchase, or a credit note for a credit taken).
    void addCheques(const std::vector<ChequeSpec>& specs)
    {
        std::map<std::pair<std::string, std::string>, db::Money> owed;
        for (const ChequeSpec& spec : specs)
            if (*spec.supplier)
                for (const auto& [invoice, amount] : spec.invoices)
                    owed[{spec.supplier, invoice}] += money(amount);
        for (const auto& row : table("cap"))
            owed.erase({row.at("Cap_supplier").toText(), row.at("Cap_invoice").toText()});
        for (const auto& [key, amount] : owed)
            layOutOpenRow("cap",
                      {{"Cap_supplier", key.first}, {"Cap_invoice", key.second}, {"Cap_date", db::Date(2026, 2, 1)},
                       {"Cap_type", amount < db::Money() ? "5" : "1"}, {"Cap_du_date", db::Date(2026, 3, 1)},
                       {"Cap_amount", amount}});
        withBooks([&](db::Database& books) {
            db::Table headers(books, "apchqh");
            db::Table lines(books, "apchqd");
            std::int64_t seq = highestSequence(books);
            for (const ChequeSpec& spec : specs) {
                ChequeHeader header;
                header.seq = ++seq;
                header.supplier = spec.supplier;
                header.name = spec.name;
                header.date = March10;
                header.amount = money(spec.amount);
                for (std::size_t i = 0; i < spec.distribution.size(); ++i)
                    header.distribution.at(i) = {spec.distribution[i].first, money(spec.distribution[i].second)};
                headers.insert(headerValues(header));
                for (const auto& [invoice, owed] : spec.invoices) {
                    ChequeLine line;
                    line.seq = header.seq;
                    line.supplier = spec.supplier;
                    line.invoice = invoice;
                    line.amount = money(owed);
                    line.payment = line.amount;
                    lines.insert(lineValues(line));
                }
            }
            return 0;
        });
    }

    std::optional<ChequeNumbers> number(const std::string& typed)
    {
        return withBooks([&](db::Database& books) {
            kitcore::ScriptedLockWait wait;
            return numberCheques(books, typed, wait);
        });
    }
    // Posts the list; whatever it writes keeps the payables books' invariants.
    int run(int language = l10n::English)
    {
        const PayablesBooks before = payablesBooks();
        const int posted = withBooks([&](db::Database& books) {
            kitcore::ScriptedLockWait wait;
            return postChequeRun(books, language, wait);
        });
        expectBooksAgree(before);
        return posted;
    }

    // What the payables invariants compare: each supplier's balance and the sum of its rows, and
    // the payables account's posted lines.
    struct PayablesBooks {
        std::map<std::string, db::Money> balances, rows;
        db::Money payablesLines;
    };
    PayablesBooks payablesBooks() const
    {
        PayablesBooks books;
        for (const auto& row : table("sup"))
            books.balances[row.at("Sup_code").toText()] = row.at("Sup_current_bal").toMoney();
        for (const auto& row : table("cap"))
            books.rows[row.at("Cap_supplier").toText()] += row.at("Cap_amount").toMoney();
        for (const auto& line : table("gla"))
            if (line.at("Gla_accnt").toInt() == Payables)
                books.payablesLines += line.at("Gla_amount").toMoney();
        return books;
    }
    // Since `before`: each supplier's balance moved as its rows did, and the payables account as all
    // rows did (a credit on it is owed); every bank item equals its cheque's bank lines, and every
    // cheque's bank line has its bank item.
    void expectBooksAgree(const PayablesBooks& before) const
    {
        const PayablesBooks after = payablesBooks();
        db::Money rowsMoved;
        for (const auto& [code, balance] : after.balances) {
            const auto was = [&](const std::map<std::string, db::Money>& figures, const std::string& key) {
                const auto found = figures.find(key);
                return found == figures.end() ? db::Money() : found->second;
            };
            const db::Money moved = was(after.rows, code) - was(before.rows, code);
            EXPECT_EQ(balance - was(before.balances, code), moved) << code << ": its balance and its rows";
            rowsMoved += moved;
        }
        EXPECT_EQ(after.payablesLines - before.payablesLines, -rowsMoved) << "the payables account and the rows";
        std::map<std::string, db::Money> items, bankLines;
        for (const auto& item : table("concil"))
            items[item.at("Concil_reference").toText()] += item.at("Concil_montant").toMoney();
        for (const auto& line : table("gla"))
            if (line.at("Gla_accnt").toInt() == Bank && line.at("Gla_jrnl").toInt() == 4)
                bankLines[line.at("Gla_reference").toText()] += line.at("Gla_amount").toMoney();
        for (const auto& [reference, amount] : bankLines)
            EXPECT_EQ(items[reference], amount) << "the bank item of " << reference;
        for (const auto& [reference, amount] : items)
            EXPECT_EQ(bankLines[reference], amount) << "the bank lines of " << reference;
    }
    std::optional<QString> refusal(int language = l10n::English)
    {
        try {
            run(language);
        } catch (const ChequeRunRefused& refused) {
            return refused.message();
        }
        return std::nullopt;
    }

    std::map<std::string, std::vector<RowValues>> everythingWithCheques() const
    {
        auto tables = everything();
        for (const char* name : {"apchqh", "apchqd"})
            tables[name] = table(name);
        return tables;
    }
    std::vector<RowValues> postedLines(const char* reference) const
    {
        std::vector<RowValues> found;
        for (const auto& row : table("gla"))
            if (row.at("Gla_reference").toText() == reference)
                found.push_back(row);
        return found;
    }
    std::int64_t nextNumber() const { return table("ctrl").at(0).at("Ctrl_ap_chqno1").toInt(); }

    // Print's first steps from the number typed, the form having offered `offered`.
    std::optional<ChequeNumbers> start(const std::string& typed, std::int64_t offered, int language = l10n::English)
    {
        return withBooks([&](db::Database& books) {
            kitcore::ScriptedLockWait wait;
            return startChequeRun(books, typed, offered, language, wait);
        });
    }
    // The refusal of those steps; nothing when the list was numbered.
    std::optional<QString> startRefusal(const std::string& typed, std::int64_t offered, int language = l10n::English)
    {
        try {
            start(typed, offered, language);
        } catch (const ChequeRunRefused& refused) {
            return refused.message();
        }
        return std::nullopt;
    }
    void emptyTables(std::initializer_list<const char*> names)
    {
        withBooks([&](db::Database& books) {
            kitcore::LockSet locks(books);
            for (const char* name : names)
                locks.addTableWrite(name);
            kitcore::ScriptedLockWait wait;
            locks.acquire(wait);
            db::Catalogue catalogue(books);
            for (const char* name : names)
                catalogue.empty(name);
            return 0;
        });
    }
    void emptyList() { emptyTables({"apchqh", "apchqd"}); }
    // The list from cheque 100 is refused with `message` both before printing and at posting, and
    // neither writes a thing.
    void expectRefusedBeforePrintingAndAtPosting(const std::string& message)
    {
        const auto listed = everythingWithCheques();
        EXPECT_EQ(startRefusal("100", nextNumber()).value_or("started").toStdString(), message) << "before printing";
        EXPECT_EQ(everythingWithCheques(), listed) << "nothing numbered";
        number("100");
        const auto numbered = everythingWithCheques();
        EXPECT_EQ(refusal().value_or("posted").toStdString(), message) << "at posting";
        EXPECT_EQ(everythingWithCheques(), numbered) << "nothing posted";
    }
    std::vector<std::string> bankReferences() const
    {
        std::vector<std::string> references;
        for (const auto& row : table("concil"))
            references.push_back(row.at("Concil_reference").toText());
        std::sort(references.begin(), references.end());
        return references;
    }
    QString folder() const { return QString::fromStdString(company().string()); }
    // The editor's save of cheque `seq` of the list as it stands, from its distribution page: its
    // refusal, or nothing when it would save. Nothing is written.
    std::optional<QString> editorRefusal(std::int64_t seq, ChequeHeader* saved = nullptr)
    {
        return withBooks([&](db::Database& books) -> std::optional<QString> {
            ChequeEdit edit{readCheque(books, seq).value(), false};
            const SaveLookups lookups{[](const std::string&) { return true; }, [](std::int64_t) { return true; },
                                      [&](const ChequeHeader& header) {
                                          return readChequeBooks(books, header.supplier, header.seq);
                                      }};
            const auto refused = prepareSave(edit, true, lookups, l10n::English, {"Dollars", "Cents"});
            if (saved)
                *saved = edit.cheque.header;
            if (!refused)
                return std::nullopt;
            return refused->message ? chequeMessage(*refused->message, l10n::English) : refused->text;
        });
    }
};

// The three cheques of the list in the numbering cases.
const std::vector<ChequeSpec> ThreeCheques{
    {"NORTH", "North Supply", "100.00", {{Payables, "100.00"}, {Bank, "-100.00"}}, {{"A1", "100.00"}}},
    {"NORTH", "North Supply", "50.00", {{Payables, "50.00"}, {Bank, "-50.00"}}, {{"A2", "50.00"}}},
    {"", "Hydro", "20.00", {{Purchases, "20.00"}, {Bank, "-20.00"}}, {}},
};

TEST_F(ChequeRunTest, TheListIsNumberedFromTheTypedTextAndTheNextNumberStoredOnPosting)
{
    addCheques(ThreeCheques);
    const std::int64_t storedBefore = nextNumber();
    const auto numbers = number("0100");
    ASSERT_TRUE(numbers);
    EXPECT_EQ(numbers->next, 103);
    std::vector<std::string> stored;
    for (const auto& row : table("apchqh"))
        stored.push_back(row.at("Apchqh_cheque").toText());
    EXPECT_EQ(stored, (std::vector<std::string>{"0100", "101", "102"}));
    EXPECT_EQ(nextNumber(), storedBefore) << "numbering alone keeps the stored number (a cancelled run)";

    EXPECT_FALSE(number("1x")) << "refused silently";
    EXPECT_EQ(table("apchqh").at(0).at("Apchqh_cheque").toText(), "0100") << "a refused text numbers nothing";

    EXPECT_EQ(run(), 3);
    EXPECT_EQ(nextNumber(), 103);
    EXPECT_TRUE(table("apchqh").empty());
    EXPECT_TRUE(table("apchqd").empty());
    EXPECT_FALSE(number("200")) << "an empty list is not numbered";
    EXPECT_EQ(run(), 0) << "nothing left to post";
}

TEST_F(ChequeRunTest, EachChequeReachesTheBooksTheBankAndItsSupplier)
{
    addCheques({
        // An expense on lines 4 and 5: one posted line of their sum.
        {"NORTH", "North Supply", "130.00",
         {{Payables, "100.00"}, {Bank, "-130.00"}, {Discounts, "0.00"}, {Purchases, "10.00"}, {Purchases, "20.00"}},
         {{"A1", "60.00"}, {"A2", "40.00"}}},
        // Without supplier: the bank item and the distribution only.
        {"", "Hydro", "25.00", {{Purchases, "25.00"}, {Bank, "-25.00"}}, {}},
        // A credit taken on a cheque that still pays.
        {"NORTH", "North Supply", "5.00", {{Payables, "5.00"}, {Bank, "-5.00"}}, {{"C1", "-15.00"}, {"C2", "20.00"}}},
        // A credit netted exactly: a cheque of 0 that settles both and moves no money.
        {"NORTH", "North Supply", "0.00", {{Payables, "0.00"}, {Bank, "0.00"}}, {{"B1", "50.00"}, {"B2", "-50.00"}}},
    });
    number("100");
    const auto before = table("glm");
    ASSERT_EQ(run(), 4);

    struct Posted {
        const char* reference;
        std::vector<std::pair<std::int64_t, const char*>> lines; // in the order of the account index
    } posted[] = {
        {"100", {{Bank, "-130.00"}, {Payables, "100.00"}, {Purchases, "30.00"}}},
        {"101", {{Bank, "-25.00"}, {Purchases, "25.00"}}},
        {"102", {{Bank, "-5.00"}, {Payables, "5.00"}}},
        {"103", {}},
    };
    for (const Posted& cheque : posted) {
        const auto lines = postedLines(cheque.reference);
        std::vector<std::pair<std::int64_t, db::Money>> found, expected;
        for (const auto& line : lines) {
            found.emplace_back(line.at("Gla_accnt").toInt(), line.at("Gla_amount").toMoney());
            EXPECT_EQ(line.at("Gla_jrnl").toInt(), 4);
            EXPECT_EQ(line.at("Gla_period").toInt(), 3) << "March";
            EXPECT_EQ(line.at("Gla_date").toDate(), March10);
        }
        for (const auto& [account, amount] : cheque.lines)
            expected.emplace_back(account, money(amount));
        std::sort(found.begin(), found.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(found, expected) << cheque.reference;
    }
    EXPECT_EQ(postedLines("101").at(0).at("Gla_desc").toText(), "Hydro");

    // Every line reaches its account's balance.
    const auto moved = [&](std::int64_t number) {
        db::Money was;
        for (const auto& row : before)
            if (row.at("Glm_account").toInt() == number)
                was = row.at("Glm_current3").toMoney();
        return account(number).at("Glm_current3").toMoney() - was;
    };
    EXPECT_EQ(moved(Bank), money("-160.00"));
    EXPECT_EQ(moved(Payables), money("105.00"));
    EXPECT_EQ(moved(Purchases), money("55.00"));

    std::vector<std::tuple<std::string, std::string, db::Money>> items;
    for (const auto& row : table("concil"))
        items.emplace_back(row.at("Concil_reference").toText(), row.at("Concil_fou_cli_emp").toText(),
                           row.at("Concil_montant").toMoney());
    EXPECT_EQ(items, (std::vector<std::tuple<std::string, std::string, db::Money>>{
                         {"100", "NORTH", money("-130.00")},
                         {"101", "", money("-25.00")},
                         {"102", "NORTH", money("-5.00")}}))
        << "a cheque of 0 moves no money: no bank item";

    std::vector<std::tuple<std::string, std::string, std::string, db::Money>> payments;
    for (const auto& row : table("cap"))
        if (row.at("Cap_type").toText() == "2")
            payments.emplace_back(row.at("Cap_invoice").toText(), row.at("Cap_ref").toText(),
                                  row.at("Cap_type").toText(), row.at("Cap_amount").toMoney());
    std::sort(payments.begin(), payments.end());
    EXPECT_EQ(payments, (std::vector<std::tuple<std::string, std::string, std::string, db::Money>>{
                            {"A1", "100", "2", money("-60.00")},
                            {"A2", "100", "2", money("-40.00")},
                            {"B1", "103", "2", money("-50.00")},
                            {"B2", "103", "2", money("50.00")},
                            {"C1", "102", "2", money("15.00")},
                            {"C2", "102", "2", money("-20.00")}}));
    const auto north = supplier("NORTH");
    EXPECT_EQ(figure(north, "Sup_current_bal"), money("0.00")) << "105.00 owed, 105.00 paid";
    EXPECT_EQ(north.at("Sup_date_last_pmt").toDate(), March10);
    EXPECT_TRUE(table("apchqh").empty());
    EXPECT_TRUE(table("apchqd").empty());
    EXPECT_EQ(nextNumber(), 104);
    // The invoices it paid, then the payments.
    expectOnServer("cap", "Cap_amount", "Cap_supplier", "NORTH",
                   {"600000", "400000", "500000", "-500000", "-150000", "200000", "-600000", "-400000", "-500000",
                    "500000", "150000", "-200000"});
}

TEST_F(ChequeRunTest, ARefusalNamesItsChequeAndWritesNothing)
{
    struct Case {
        const char* what;
        ChequeSpec second;
        const char* message;
        std::function<void()> before;
    } cases[] = {
        {"an account not in the chart",
         {"NORTH", "North Supply", "10.00",
          {{Payables, "10.00"}, {Bank, "-10.00"}, {Purchases, "0.00"}, {9999, "5.00"}, {Purchases, "-5.00"}}, {}},
         "Cheque 101 (North Supply): line 4 of the distribution: the account 9999 does not exist.", {}},
        {"unbalanced",
         {"NORTH", "North Supply", "10.00", {{Payables, "11.00"}, {Bank, "-10.00"}}, {}},
         "Cheque 101 (North Supply): the lines are out of balance by 1.00.", {}},
        // The bank item is the cheque's amount: it must be what the bank line pays.
        {"an amount that is not its bank line",
         {"NORTH", "North Supply", "10.00", {{Payables, "12.00"}, {Bank, "-12.00"}}, {}},
         "Cheque 101 (North Supply): its amount is not what its bank line pays; open it in the cheque editor and "
         "save it again.",
         {}},
        {"an amount without account",
         {"NORTH", "North Supply", "10.00", {{Payables, "20.00"}, {Bank, "-10.00"}, {0, "-10.00"}}, {}},
         "Cheque 101 (North Supply): the lines are out of balance by 10.00.", {}},
        {"a supplier not on file",
         {"GHOST", "Ghost Ltd", "10.00", {{Payables, "10.00"}, {Bank, "-10.00"}}, {}},
         "Cheque 101 (Ghost Ltd): supplier GHOST is not on file.", {}},
        {"ten million",
         {"", "Big", "10000000.00", {{Purchases, "10000000.00"}, {Bank, "-10000000.00"}}, {}},
         "Cheque 101 (Big): its amount is 10,000,000 or more.", {}},
        {"a payment row taken",
         {"NORTH", "North Supply", "10.00", {{Payables, "10.00"}, {Bank, "-10.00"}}, {{"D1", "10.00"}}},
         "Cheque 101 (North Supply): a payment of invoice D1 with this cheque's number and date is already recorded.",
         [this] {
             layOutOpenRow("cap",
                       {{"Cap_supplier", "NORTH"}, {"Cap_invoice", "D1"}, {"Cap_ref", "101"}, {"Cap_date", March10},
                        {"Cap_type", "2"}, {"Cap_amount", money("-1.00")}});
         }},
        {"one invoice twice on one cheque",
         {"NORTH", "North Supply", "10.00", {{Payables, "10.00"}, {Bank, "-10.00"}}, {{"E1", "5.00"}, {"E1", "5.00"}}},
         "Cheque 101 (North Supply): a payment of invoice E1 with this cheque's number and date is already recorded.", {}},
    };
    for (const Case& c : cases) {
        emptyList();
        addCheques({ThreeCheques[0], c.second});
        number("100");
        if (c.before)
            c.before();
        const auto before = everythingWithCheques();
        const auto message = refusal();
        if (!message) {
            ADD_FAILURE() << c.what << ": posted";
            continue;
        }
        EXPECT_EQ(message->toStdString(), c.message) << c.what;
        EXPECT_EQ(everythingWithCheques(), before) << c.what;
    }
    const auto french = refusal(l10n::French);
    ASSERT_TRUE(french);
    EXPECT_EQ(french->toStdString(), "Le chèque 101 (North Supply) : un paiement de la facture E1 portant le numéro et la "
                                     "date de ce chèque est déjà inscrit.");
}

TEST_F(ChequeRunTest, ARunStoppedAfterItsFirstWritePostsNothingAndARerunPostsEachChequeOnce)
{
    addCheques(ThreeCheques);
    number("100");
    const auto before = everythingWithCheques();
    ledger::setAfterWriteHook([](int written) {
        if (written == 1)
            throw std::runtime_error("stopped after the first write");
    });
    EXPECT_THROW(run(), std::runtime_error);
    ledger::setAfterWriteHook({});
    EXPECT_EQ(everythingWithCheques(), before);
    EXPECT_EQ(run(), 3);
    EXPECT_EQ(postedLines("100").size(), 2u);
    EXPECT_EQ(table("cap").size() - before.at("cap").size(), 2u);
    EXPECT_EQ(table("concil").size() - before.at("concil").size(), 3u);
    EXPECT_EQ(run(), 0);
}

// Another workstation holds an account of the list in edit: the run waits for it; abandoning the
// wait posts nothing, and once the account is let go the run posts the list.
TEST_F(ChequeRunTest, ARunWaitsForAnotherWorkstationAndAbandoningPostsNothing)
{
    addCheques(ThreeCheques);
    number("100");
    const auto before = everythingWithCheques();
    {
        gl::test::LedgerPeer peer({"edit", QString::fromStdString(company().string()), "glm", QString::number(Payables)});
        ASSERT_TRUE(peer.ready());
        kitcore::ScriptedLockWait wait({true});
        EXPECT_ANY_THROW(withBooks([&](db::Database& books) { return postChequeRun(books, l10n::English, wait); }));
        EXPECT_GE(wait.questionsAsked(), 1) << "the run waited";
        EXPECT_EQ(everythingWithCheques(), before);
    }
    EXPECT_EQ(run(), 3);
    EXPECT_EQ(postedLines("101").size(), 2u);
}

// Another workstation's run: its exit code, or -1 when it was killed.
int helperRun(const QStringList& arguments)
{
    QProcess helper;
    helper.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    helper.start(QStringLiteral(CHEQUE_RUN_HELPER), arguments);
    EXPECT_TRUE(helper.waitForFinished(60000));
    return helper.exitStatus() == QProcess::NormalExit ? helper.exitCode() : -1;
}

TEST_F(ChequeRunTest, AWorkstationKilledAfterTheFirstWriteLeavesTheListToPostOnce)
{
    addCheques(ThreeCheques);
    number("100");
    const auto before = everythingWithCheques();
    EXPECT_EQ(helperRun({QString::fromStdString(company().string()), "die"}), -1);
    EXPECT_EQ(everythingWithCheques(), before);
    EXPECT_EQ(helperRun({QString::fromStdString(company().string())}), 0);
    EXPECT_EQ(table("concil").size() - before.at("concil").size(), 3u);
    EXPECT_EQ(table("cap").size() - before.at("cap").size(), 2u);
    EXPECT_EQ(postedLines("100").size(), 2u);
    EXPECT_EQ(nextNumber(), 103);
    EXPECT_EQ(run(), 0);
}

// Two workstations start a run on one list: the first posts it; the second, meeting the first's
// locks, waits, and abandoning the wait posts nothing.
TEST_F(ChequeRunTest, OfTwoRunsOnOneListOnePostsAndTheOtherAbandonedPostsNothing)
{
    addCheques(ThreeCheques);
    number("100");
    const auto before = everythingWithCheques();
    tamdesk::test::PeerProcess first(QStringLiteral(CHEQUE_RUN_HELPER), {QString::fromStdString(company().string()), "hold"});
    ASSERT_EQ(first.readLine(), "writing");

    kitcore::ScriptedLockWait wait({true});
    EXPECT_ANY_THROW(withBooks([&](db::Database& books) { return postChequeRun(books, l10n::English, wait); }));
    EXPECT_GE(wait.questionsAsked(), 1) << "the second run waited";

    ASSERT_TRUE(first.letGo(60000));
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_EQ(first.unread().trimmed().toStdString(), "posted 3");
    EXPECT_EQ(table("concil").size() - before.at("concil").size(), 3u) << "each cheque posted once";
    EXPECT_EQ(table("cap").size() - before.at("cap").size(), 2u);
    EXPECT_EQ(figure(supplier("NORTH"), "Sup_current_bal"), money("0")) << "what the list pays was owed";
    EXPECT_TRUE(table("apchqh").empty());
}

// A cheque to the supplier NORTH paying one invoice.
ChequeSpec paying(const char* invoice, const char* amount, const char* minusAmount)
{
    return {"NORTH", "North Supply", amount, {{Payables, amount}, {Bank, minusAmount}}, {{invoice, amount}}};
}

// The run's refusal of cheque `number` to `name`, whose line pays `paid` on an invoice of `supplier`
// that stands at `balance`.
std::string paysBeyondBalance(const std::string& number, const std::string& name, const char* paid,
                              const std::string& invoice, const std::string& supplier, const char* balance)
{
    return "Cheque " + number + " (" + name + "): it pays " + paid + " on invoice " + invoice + " of supplier "
           + supplier + ", which stands at " + balance
           + ": a line pays no more than its invoice owes and takes no more than its credit.";
}

// An invoice of the list paid by a disbursement that another workstation posted after the list was
// built is no longer owed what the list pays on it: the run refuses before numbering and again at
// posting, naming the invoice and its supplier, and writes nothing; the list must be built again.
TEST_F(ChequeRunTest, AnInvoicePaidSinceTheListWasBuiltRefusesTheRun)
{
    struct Case {
        const char* what;
        const char* invoice;
        const char* paidElsewhere; // by the other workstation's disbursement; nothing when empty
        bool secondCheque;         // another cheque of the list pays the same invoice 1.00
        const char* alsoPaid;      // another invoice of the supplier that the list pays, still owed
        const char* refused;       // the cheque refused, what it pays and what the invoice stands at
        const char* pays;
        const char* stands;
    } cases[] = {
        {"paid in full elsewhere", "F1", "100.00", false, "", "100", "100.00", "0.00"},
        {"paid a cent elsewhere", "F2", "0.01", false, "", "100", "100.00", "99.99"},
        {"the supplier's other invoice is still owed", "F4", "0.01", false, "E4", "101", "100.00", "99.99"},
        {"two cheques of the list pay more than it owes", "F3", "", true, "", "101", "1.00", "0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        emptyList();
        std::vector<ChequeSpec> list{paying(c.invoice, "100.00", "-100.00")};
        if (*c.alsoPaid)
            list.insert(list.begin(), paying(c.alsoPaid, "50.00", "-50.00"));
        if (c.secondCheque) {
            list.push_back(paying(c.invoice, "1.00", "-1.00"));
            layOutOpenRow("cap", // owed only the first cheque's 100.00
                      {{"Cap_supplier", "NORTH"}, {"Cap_invoice", c.invoice}, {"Cap_date", db::Date(2026, 2, 1)},
                       {"Cap_type", "1"}, {"Cap_amount", money("100.00")}});
        }
        addCheques(list);
        if (*c.paidElsewhere) {
            EXPECT_EQ(helperRun({"disburse", folder(), "NORTH", c.invoice, c.paidElsewhere}), 0);
        }
        const std::string message = paysBeyondBalance(c.refused, "North Supply", c.pays, c.invoice, "NORTH", c.stands);
        expectRefusedBeforePrintingAndAtPosting(message);
    }
    EXPECT_EQ(refusal(l10n::French).value_or("posted").toStdString(),
              "Le chèque 101 (North Supply) : il paie 1.00 sur la facture F3 du fournisseur NORTH, qui est à 0.00 : une "
              "ligne ne paie pas plus que ce que doit sa facture et ne prend pas plus que son crédit.");
    // Built again, the list pays what is owed and posts.
    emptyList();
    addCheques({paying("F2", "99.99", "-99.99")});
    ASSERT_TRUE(start("100", nextNumber()));
    EXPECT_EQ(run(), 1);
}

using tamdesk::test::WaitWhile;

// Another workstation holds the supplier while the run waits for it. Meanwhile an invoice of the
// list is paid a cent, by that workstation or by the run's own, or another supplier is paid by a
// cheque of the run's number, and the supplier let go: the run, the books written since its
// checks, checks them again, refuses and writes nothing. A row written meanwhile for another
// supplier changes nothing that was checked: the run posts.
TEST_F(ChequeRunTest, WhatIsWrittenWhileTheRunWaitsForItsLocksIsCheckedAgain)
{
    breaksBooksOnPurpose("another workstation's supplier rows are written alone while the run waits");
    const std::string owedNoMore = " "; // the invoice paid a cent: the run refuses the cheque paying it in full
    const struct {
        const char* what;
        const char* supplier; // of the row written meanwhile
        bool ofTheRunsNumber; // the row is a payment by a cheque of the number the run gives
        bool byTheRunsWorkstation;
        std::string refusal; // owedNoMore, or the refusal; none when the run posts
    } cases[] = {
        {"another workstation pays the invoice", "NORTH", false, false, owedNoMore},
        {"the run's workstation pays the invoice", "NORTH", false, true, owedNoMore},
        {"another workstation writes another supplier's row", "SOUTH", false, false, ""},
        {"another workstation pays another supplier by a cheque of the run's number", "SOUTH", true, false,
         "Cheque 400 (North Supply): its number has already been issued: the books hold its bank item, its ledger "
         "lines or its supplier rows."},
    };
    int invoice = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        emptyList();
        const std::string paid = "W" + std::to_string(++invoice);
        addCheques({paying(paid.c_str(), "100.00", "-100.00")});
        const std::string chequeNumber = std::to_string(100 * invoice); // none issued yet
        number(chequeNumber);
        const auto before = everythingWithCheques();

        db::Owner other;
        db::Database theirs(other, company());
        theirs.open();
        std::optional<db::RecordLock> held =
            theirs.lockRecord("sup", subledger::Parties(theirs, subledger::Side::Payables).find("NORTH")->id);
        const auto refused = withBooks([&](db::Database& books) -> std::optional<QString> {
            WaitWhile wait([&] {
                const std::string reference = c.ofTheRunsNumber ? chequeNumber : "X" + std::to_string(invoice);
                db::Table(c.byTheRunsWorkstation ? books : theirs, "cap")
                    .insert({c.supplier, paid, reference, db::Date(2026, 3, 1), "2", db::Value(), db::Value(),
                             money("-0.01"), ""});
                held.reset();
            });
            try {
                EXPECT_EQ(postChequeRun(books, l10n::English, wait), 1);
            } catch (const ChequeRunRefused& refusal) {
                return refusal.message();
            }
            return std::nullopt;
        });
        // The row written meanwhile, and the run's payment when it posted.
        EXPECT_EQ(table("cap").size(), before.at("cap").size() + (c.refusal.empty() ? 2 : 1));
        if (c.refusal.empty()) {
            EXPECT_FALSE(refused) << refused->toStdString();
            EXPECT_TRUE(table("apchqh").empty());
            continue;
        }
        EXPECT_EQ(refused.value_or("posted").toStdString(),
                  c.refusal == owedNoMore
                      ? paysBeyondBalance(chequeNumber, "North Supply", "100.00", paid, "NORTH", "99.99")
                      : c.refusal);
        for (const char* name : {"gla", "glm", "concil", "sup", "ctrl", "apchqh", "apchqd"})
            EXPECT_EQ(table(name), before.at(name)) << name;
    }
}

// Another workstation issued the cheques 700 to 702 (bank items and supplier rows), and a supplier
// row alone holds 705 (a cheque of a negative amount has no bank item), another 706 written with a
// blank and a zero before it: a list numbered over any of them is refused before numbering, naming
// the number, and again at posting; one clear of them posts.
TEST_F(ChequeRunTest, ANumberTheBooksHoldAsIssuedIsRefused)
{
    addCheques(ThreeCheques);
    ASSERT_EQ(helperRun({folder(), "from", "700"}), 0);
    EXPECT_EQ(bankReferences(), (std::vector<std::string>{"700", "701", "702"}));
    // The credit notes those rows took.
    for (const auto& [invoice, amount] : {std::pair{"C9", "-15.00"}, std::pair{"C10", "-16.00"}})
        layOutOpenRow("cap", {{"Cap_supplier", "NORTH"}, {"Cap_invoice", invoice}, {"Cap_date", db::Date(2026, 3, 1)},
                              {"Cap_type", "5"}, {"Cap_amount", money(amount)}});
    layOutOpenRow("cap",
              {{"Cap_supplier", "NORTH"}, {"Cap_invoice", "C9"}, {"Cap_ref", "705"}, {"Cap_date", March10},
               {"Cap_type", "2"}, {"Cap_amount", money("15.00")}});
    layOutOpenRow("cap",
              {{"Cap_supplier", "NORTH"}, {"Cap_invoice", "C10"}, {"Cap_ref", " 0706"}, {"Cap_date", March10},
               {"Cap_type", "2"}, {"Cap_amount", money("16.00")}});
    addCheques({paying("B7", "30.00", "-30.00"), ThreeCheques[2]});
    const std::int64_t offered = nextNumber();
    EXPECT_EQ(offered, 703);
    const auto before = everythingWithCheques();
    const struct {
        const char* typed;
        const char* issued;
    } cases[] = {{"700", "700"}, {"0699", "700"}, {"702", "702"}, {"0704", "705"}, {" 705", "705"}, {"706", "706"}};
    for (const auto& c : cases) {
        EXPECT_EQ(startRefusal(c.typed, offered).value_or("numbered").toStdString(),
                  std::string("Cheque number ") + c.issued
                      + " has already been issued: the books hold its bank item, its ledger lines or its supplier "
                        "rows. Type another first number.")
            << c.typed;
        EXPECT_EQ(everythingWithCheques(), before) << c.typed;
    }
    EXPECT_EQ(startRefusal("701", offered, l10n::French).value_or("numbered").toStdString(),
              "Le chèque numéro 701 a déjà été émis : les livres en gardent l'article bancaire, les lignes du grand "
              "livre ou les écritures du fournisseur. Entrez un autre premier numéro.");

    number("701"); // a list numbered without those steps is refused by the run itself
    const auto numbered = everythingWithCheques();
    EXPECT_EQ(refusal().value_or("posted").toStdString(),
              "Cheque 701 (North Supply): its number has already been issued: the books hold its bank item, its ledger "
              "lines or its supplier rows.");
    EXPECT_EQ(everythingWithCheques(), numbered);

    ASSERT_TRUE(start("703", offered));
    EXPECT_EQ(run(), 2);
    EXPECT_EQ(bankReferences(), (std::vector<std::string>{"700", "701", "702", "703", "704"}));
}

// Two workstations are offered the same first number; the first prints and posts from it, and a
// new list is built. The second's run then hears that the number was used meanwhile and is offered
// the control record's next number; nothing is numbered. From that number it posts.
TEST_F(ChequeRunTest, AFirstNumberAnotherRunUsedMeanwhileIsRefusedWithTheNextNumber)
{
    insertRow(company(), "sup", {{"Sup_code", "SOUTH"}, {"Sup_name", "South Supply"}});
    const std::int64_t offered = nextNumber();
    addCheques(ThreeCheques);
    ASSERT_EQ(helperRun({folder(), "from", QString::number(offered)}), 0);
    addCheques({{"SOUTH", "South Supply", "40.00", {{Payables, "40.00"}, {Bank, "-40.00"}}, {{"S1", "40.00"}}}});
    const auto before = everythingWithCheques();
    const std::string typed = std::to_string(offered);
    const struct {
        int language;
        std::string message;
    } cases[] = {
        {l10n::English, "Cheque number " + typed + " was given by another run meanwhile. The next cheque number is now "
                            + std::to_string(offered + 3) + "."},
        {l10n::French, "Le numéro de chèque " + typed
                           + " a été donné entre-temps par une autre impression. Le prochain numéro de chèque est "
                             "maintenant "
                           + std::to_string(offered + 3) + "."},
    };
    for (const auto& c : cases) {
        try {
            start(typed, offered, c.language);
            ADD_FAILURE() << "numbered";
        } catch (const FirstNumberUsed& used) {
            EXPECT_EQ(used.message().toStdString(), c.message);
            EXPECT_EQ(used.next(), offered + 3);
        }
        EXPECT_EQ(everythingWithCheques(), before);
    }
    ASSERT_TRUE(start(std::to_string(offered + 3), offered + 3));
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(bankReferences().size(), 4u);
    EXPECT_EQ(bankReferences().back(), std::to_string(offered + 3));
}

// A cheque to a supplier that pays no invoice (an advance) posts its bank item, its distribution
// and the supplier's balance, from Print's first steps to the posting, and a payment row of its own,
// numbered by the cheque, which the month end keeps while it is open. The next list nets it against
// the supplier's next invoice: a cheque of 0, which settles both and moves no money; the month end
// then removes both.
TEST_F(ChequeRunTest, AnAdvanceIsARowOfItsOwnUntilTheNextInvoicesTakeIt)
{
    addCheques({{"NORTH", "North Supply", "200.00", {{Payables, "200.00"}, {Bank, "-200.00"}}, {}}});
    ASSERT_TRUE(start("100", nextNumber()));
    ASSERT_EQ(run(), 1);
    EXPECT_EQ(bankReferences(), (std::vector<std::string>{"100"}));
    EXPECT_EQ(table("concil").at(0).at("Concil_montant").toMoney(), money("-200.00"));
    std::vector<std::pair<std::int64_t, db::Money>> lines;
    for (const auto& line : postedLines("100"))
        lines.emplace_back(line.at("Gla_accnt").toInt(), line.at("Gla_amount").toMoney());
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<std::pair<std::int64_t, db::Money>>{{Bank, money("-200.00")},
                                                                       {Payables, money("200.00")}}));
    EXPECT_EQ(figure(supplier("NORTH"), "Sup_current_bal"), money("-200.00"));
    EXPECT_TRUE(table("apchqh").empty());
    const auto rows = [this] {
        std::vector<std::tuple<std::string, std::string, std::string, bool, db::Money>> found;
        for (const auto& row : table("cap"))
            found.emplace_back(row.at("Cap_invoice").toText(), row.at("Cap_ref").toText(), row.at("Cap_type").toText(),
                               row.at("Cap_du_date").isNull(), row.at("Cap_amount").toMoney());
        std::sort(found.begin(), found.end());
        return found;
    };
    using Row = std::tuple<std::string, std::string, std::string, bool, db::Money>;
    const Row advance{"100", "100", "2", false, money("-200.00")};
    EXPECT_EQ(rows(), std::vector<Row>{advance});
    expectOnServer("cap", "Cap_amount", "Cap_supplier", "NORTH", {"-2000000"});

    const auto monthEnd = [this] {
        withBooks([](db::Database& books) {
            kitcore::ScriptedLockWait wait;
            return subledger::runMonthEnd(books, subledger::Side::Payables, db::Date(2026, 3, 31),
                                          subledger::sidePeriod(books, subledger::Side::Payables), wait);
        });
    };
    monthEnd();
    EXPECT_EQ(rows(), std::vector<Row>{advance}) << "open: kept";

    layOutOpenRow("cap",
                  {{"Cap_supplier", "NORTH"}, {"Cap_invoice", "P9"}, {"Cap_date", March10}, {"Cap_type", "1"},
                   {"Cap_du_date", db::Date(2026, 3, 20)}, {"Cap_amount", money("200.00")}});
    withBooks([](db::Database& books) {
        kitcore::ScriptedLockWait wait;
        return buildChequeList(books, {March10, db::Date(2026, 3, 31), "", "", l10n::English}, wait).cheques;
    });
    const auto list = withBooks([](db::Database& books) { return readCheques(books); });
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].header.amount, money("0.00"));
    EXPECT_EQ(list[0].header.words, "Non Negociable");
    std::vector<std::pair<std::string, db::Money>> listed;
    for (const ChequeLine& line : list[0].lines)
        listed.emplace_back(line.invoice, line.amount);
    EXPECT_EQ(listed, (std::vector<std::pair<std::string, db::Money>>{{"100", money("-200.00")}, {"P9", money("200.00")}}));

    ASSERT_TRUE(start("101", nextNumber()));
    ASSERT_EQ(run(), 1);
    EXPECT_EQ(bankReferences(), (std::vector<std::string>{"100"})) << "no money moved: no bank item";
    EXPECT_TRUE(postedLines("101").empty()) << "no money moved";
    EXPECT_EQ(figure(supplier("NORTH"), "Sup_current_bal"), money("0.00")) << "the advance took the purchase";
    EXPECT_EQ(rows(), (std::vector<Row>{advance,
                                        {"100", "101", "2", true, money("200.00")},
                                        {"P9", "", "1", false, money("200.00")},
                                        {"P9", "101", "2", true, money("-200.00")}}));
    monthEnd();
    EXPECT_TRUE(table("cap").empty()) << "both settled";
}

// A cheque below zero would debit the bank with money that never came in: Print refuses the list
// before it numbers or prints anything, and the posting refuses it too, naming the supplier and
// the amount; nothing is written.
TEST_F(ChequeRunTest, ANegativeChequeRefusesTheRunBeforePrintingAndAtPosting)
{
    addCheques({ThreeCheques[0],
                {"NORTH", "North Supply", "-1030.00", {{Payables, "-1030.00"}, {Bank, "1030.00"}},
                 {{"Q1", "50.00"}, {"P1", "-1080.00"}}}});
    const struct {
        int language;
        const char* message;
    } cases[] = {
        {l10n::English, "The cheque to NORTH (North Supply) is of -1,030.00: a cheque cannot be below zero. Change or "
                        "delete it in the cheque editor, then print again."},
        {l10n::French, "Le chèque à NORTH (North Supply) est de -1,030.00 : un chèque ne peut être sous zéro. "
                       "Modifiez-le ou supprimez-le dans la modification des chèques, puis imprimez de nouveau."},
    };
    const auto before = everythingWithCheques();
    for (const auto& c : cases) {
        EXPECT_EQ(startRefusal("100", nextNumber(), c.language).value_or("started").toStdString(), c.message);
        EXPECT_EQ(everythingWithCheques(), before) << "nothing numbered";
    }
    ASSERT_TRUE(number("100"));
    const auto numbered = everythingWithCheques();
    for (const auto& c : cases) {
        EXPECT_EQ(refusal(c.language).value_or("posted").toStdString(), c.message);
        EXPECT_EQ(everythingWithCheques(), numbered) << "nothing posted";
    }
}

// A payment on account is numbered by its cheque: a number that is already an invoice of the
// supplier refuses the run, before printing and at posting, which would count the advance as paying
// that invoice.
TEST_F(ChequeRunTest, AnAdvanceNumberedAsAnInvoiceOfItsSupplierIsRefused)
{
    layOutOpenRow("cap",
                  {{"Cap_supplier", "NORTH"}, {"Cap_invoice", "100"}, {"Cap_date", March10}, {"Cap_type", "1"},
                   {"Cap_du_date", db::Date(2026, 4, 30)}, {"Cap_amount", money("75.00")}});
    addCheques({{"NORTH", "North Supply", "200.00", {{Payables, "200.00"}, {Bank, "-200.00"}}, {}}});
    const std::string refused = "Cheque 100 (North Supply): it pays 200.00 on account, which would be written as "
                                "invoice 100, and the supplier already has an invoice 100. Print the list from "
                                "another first number.";
    expectRefusedBeforePrintingAndAtPosting(refused);
    ASSERT_TRUE(start("101", nextNumber()));
    EXPECT_EQ(run(), 1);
}

// The list keeps an invoice's rows together: an invoice not yet due stays off the list with the
// payment made on it, and the supplier's due invoice is paid alone.
TEST_F(ChequeRunTest, AnInvoiceNotYetDueStaysOffTheListWithItsPayment)
{
    const struct {
        const char* invoice;
        const char* reference;
        const char* type;
        std::optional<db::Date> due;
        const char* amount;
    } rows[] = {
        {"P1", "", "1", db::Date(2026, 4, 30), "100.00"},
        {"P1", "D1", "2", std::nullopt, "-80.00"},
        {"Q1", "", "1", db::Date(2026, 3, 20), "50.00"},
    };
    for (const auto& row : rows)
        layOutOpenRow("cap",
                  {{"Cap_supplier", "NORTH"}, {"Cap_invoice", row.invoice}, {"Cap_ref", row.reference},
                   {"Cap_date", db::Date(2026, 3, 1)}, {"Cap_type", row.type},
                   {"Cap_du_date", row.due ? db::Value(*row.due) : db::Value()}, {"Cap_amount", money(row.amount)}});
    withBooks([](db::Database& books) {
        kitcore::ScriptedLockWait wait;
        return buildChequeList(books, {March10, db::Date(2026, 3, 31), "", "", l10n::English}, wait).cheques;
    });
    std::vector<std::pair<std::string, db::Money>> listed;
    for (const auto& line : table("apchqd"))
        listed.emplace_back(line.at("Apchqd_invoice").toText(), line.at("Apchqd_montant").toMoney());
    ASSERT_EQ(listed, (std::vector<std::pair<std::string, db::Money>>{{"Q1", money("50.00")}}));

    ASSERT_TRUE(start("100", nextNumber()));
    ASSERT_EQ(run(), 1);
    EXPECT_EQ(table("concil").at(0).at("Concil_montant").toMoney(), money("-50.00"));
    EXPECT_EQ(figure(supplier("NORTH"), "Sup_current_bal"), money("20.00")) << "70.00 owed, 50.00 paid";
    const auto balances = withBooks([](db::Database& books) {
        return subledger::invoiceBalances(books, subledger::Side::Payables, "NORTH");
    });
    EXPECT_EQ(balances, (std::map<std::string, db::Money>{{"P1", money("20.00")}, {"Q1", money("0.00")}}));
    expectOnServer("cap", "Cap_amount", "Cap_ref", "100", {"-500000"});
}

// What the editor leaves on the list posts as long as each line stays within its invoice's
// balance: a part of an invoice, a credit note's credit taken. A line that gives back a payment (on
// a settled invoice), pays on an invoice in credit or takes more credit than is left is refused
// before printing and at posting, and nothing is written.
TEST_F(ChequeRunTest, TheRunRefusesALineBeyondItsInvoicesBalance)
{
    const struct {
        const char* what;
        const char* owed;  // the invoice's balance in the books
        ChequeSpec cheque; // paying it
        const char* pays;  // what the refused line pays; none when the cheque posts
    } cases[] = {
        {"a part of an invoice", "100.00",
         {"NORTH", "North Supply", "40.00", {{Payables, "40.00"}, {Bank, "-40.00"}}, {{"K1", "40.00"}}}, nullptr},
        {"a credit note's credit taken", "-50.00",
         {"NORTH", "North Supply", "50.00", {{Payables, "50.00"}, {Bank, "-50.00"}}, {{"K2", "-50.00"}, {"K3", "100.00"}}},
         nullptr},
        {"a negative line on a settled invoice", "0.00",
         {"NORTH", "North Supply", "70.00", {{Payables, "70.00"}, {Bank, "-70.00"}}, {{"K6", "-30.00"}, {"K7", "100.00"}}},
         "-30.00"},
        {"a payment on an invoice in credit", "-50.00",
         {"NORTH", "North Supply", "40.00", {{Payables, "40.00"}, {Bank, "-40.00"}}, {{"K8", "40.00"}}}, "40.00"},
        {"more credit taken than is left", "-50.00",
         {"NORTH", "North Supply", "40.00", {{Payables, "40.00"}, {Bank, "-40.00"}}, {{"K4", "-60.00"}, {"K5", "100.00"}}},
         "-60.00"},
    };
    int first = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        emptyList();
        const char* invoice = c.cheque.invoices.front().first;
        layOutOpenRow("cap",
                  {{"Cap_supplier", "NORTH"}, {"Cap_invoice", invoice}, {"Cap_date", db::Date(2026, 2, 1)},
                   {"Cap_type", *c.owed == '-' ? "5" : "1"}, {"Cap_amount", money(c.owed)}});
        addCheques({c.cheque});
        const std::string typed = std::to_string(first);
        if (!c.pays) {
            ASSERT_TRUE(start(typed, nextNumber()));
            EXPECT_EQ(run(), 1);
            EXPECT_TRUE(table("apchqh").empty());
            ++first;
            continue;
        }
        const std::string refused = paysBeyondBalance(typed, "North Supply", c.pays, invoice, "NORTH", c.owed);
        const auto before = everythingWithCheques();
        EXPECT_EQ(startRefusal(typed, nextNumber()).value_or("numbered").toStdString(), refused);
        EXPECT_EQ(everythingWithCheques(), before);
        number(typed);
        const auto numbered = everythingWithCheques();
        EXPECT_EQ(refusal().value_or("posted").toStdString(), refused);
        EXPECT_EQ(everythingWithCheques(), numbered);
    }
}

// A supplier's code or an invoice that the list writes once composed and once with its accent
// apart (as another program may have written it) is one supplier, one invoice: an invoice paid by
// two cheques is refused when it is not owed both, and the supplier's balance takes each cheque.
// So it is whether the run posts as it checked, or checks again under its locks because another
// workstation, holding the supplier while the run waits for it, wrote to the books meanwhile.
TEST_F(ChequeRunTest, ASupplierOrAnInvoiceWrittenTwoWaysOnTheListIsOne)
{
    breaksBooksOnPurpose("another workstation's supplier rows are written alone while the run waits");
    const std::string cafe = "CAF\u00c9", cafeApart = "CAFE\u0301", e1 = "\u00c91", e1Apart = "E\u03011";
    insertRow(company(), "sup", {{"Sup_code", cafe}, {"Sup_name", "Caf\u00e9 Plus"}, {"Sup_current_bal", money("500.00")}});
    // The second cheque's supplier, and its line's invoice, written as they are given, past the
    // engine (which would store them composed).
    const auto writeSecondAsIs = [&](const std::string& supplier, const std::string& invoice) {
        if (onServer()) {
            const std::string schema = "\"" + company().filename().string() + "\".";
            companydb::test::serverColumn("UPDATE " + schema + "apchqh SET apchqh_fou = $1 WHERE apchqh_seq = 2 "
                                          "RETURNING apchqh_seq", {supplier});
            companydb::test::serverColumn("UPDATE " + schema + "apchqd SET apchqd_invoice = $1 WHERE apchqd_seq = 2 "
                                          "RETURNING apchqd_seq", {invoice});
            return;
        }
        QProcess sqlite;
        sqlite.start("sqlite3", {QString::fromStdString((company() / db::Database::FileName).string()),
                                 QString::fromStdString("UPDATE apchqh SET Apchqh_fou = '" + supplier
                                                        + "' WHERE Apchqh_seq = 2; UPDATE apchqd SET Apchqd_invoice = '"
                                                        + invoice + "' WHERE Apchqd_seq = 2;")});
        ASSERT_TRUE(sqlite.waitForFinished(30000));
        ASSERT_EQ(sqlite.exitCode(), 0) << sqlite.readAllStandardError().toStdString();
    };
    const auto paying = [&](const std::string& invoice, const char* amount, const char* minusAmount) {
        return ChequeSpec{cafe.c_str(), "Caf\u00e9 Plus", amount, {{Payables, amount}, {Bank, minusAmount}},
                          {{invoice.c_str(), amount}}};
    };
    // The run; with `meanwhile`, while another workstation holds the supplier until, at the run's
    // first wait, it writes `meanwhile` to the books. The refusal, or nothing when it posted.
    const auto post = [&](const std::function<void(db::Database&)>& meanwhile) -> std::optional<QString> {
        if (!meanwhile)
            return refusal();
        db::Owner other;
        db::Database theirs(other, company());
        theirs.open();
        std::optional<db::RecordLock> held =
            theirs.lockRecord("sup", subledger::Parties(theirs, subledger::Side::Payables).find(cafe)->id);
        return withBooks([&](db::Database& books) -> std::optional<QString> {
            WaitWhile wait([&] {
                meanwhile(theirs);
                held.reset();
            });
            try {
                postChequeRun(books, l10n::English, wait);
            } catch (const ChequeRunRefused& refused) {
                return refused.message();
            }
            return std::nullopt;
        });
    };
    const auto row = [](const std::string& supplier, const std::string& invoice, const char* type,
                        const char* amount) -> std::function<void(db::Database&)> {
        return [=](db::Database& books) {
            db::Table(books, "cap").insert({supplier, invoice, "X", db::Date(2026, 3, 1), type, db::Value(), db::Value(),
                                            money(amount), ""});
        };
    };

    const std::function<void(db::Database&)> Unchanged;
    int first = 100;
    for (const bool meanwhile : {false, true}) {
        SCOPED_TRACE(meanwhile ? "checked again under the locks" : "posted as checked");
        // One invoice owed 150.00 (or 200.00 until a payment of 50.00 meanwhile), paid 100.00 by
        // each cheque.
        const std::string owed = std::string(meanwhile ? "\u00c8" : "\u00c9") + "1";
        const std::string owedApart = std::string(meanwhile ? "E\u0300" : "E\u0301") + "1";
        layOutOpenRow("cap", {{"Cap_supplier", cafe}, {"Cap_invoice", owed}, {"Cap_date", db::Date(2026, 2, 1)},
                                     {"Cap_type", "1"}, {"Cap_amount", money(meanwhile ? "200.00" : "150.00")}});
        emptyList();
        addCheques({paying(owed, "100.00", "-100.00"), paying(owed, "100.00", "-100.00")});
        writeSecondAsIs(cafeApart, owedApart);
        number(std::to_string(first));
        const auto numbered = everythingWithCheques();
        EXPECT_EQ(post(meanwhile ? row(cafe, owed, "2", "-50.00") : Unchanged).value_or("posted").toStdString(),
                  paysBeyondBalance(std::to_string(first + 1), "Caf\u00e9 Plus", "100.00", owed, cafe, "50.00"));
        for (const char* name : {"gla", "glm", "concil", "sup", "ctrl", "apchqh", "apchqd"})
            EXPECT_EQ(table(name), numbered.at(name)) << name;

        // Two invoices, each paid by a cheque: the balance falls by both.
        emptyList();
        const std::string second = meanwhile ? "H" : "G";
        addCheques({paying(second + "1", "100.00", "-100.00"), paying(second + "2", "80.00", "-80.00")});
        writeSecondAsIs(cafeApart, second + "2");
        first += 100;
        number(std::to_string(first));
        const db::Money balance = figure(partyRow("sup", "Sup_code", cafe.c_str()), "Sup_current_bal");
        EXPECT_FALSE(post(meanwhile ? row("NORTH", "Z1", "1", "1.00") : Unchanged));
        EXPECT_EQ(figure(partyRow("sup", "Sup_code", cafe.c_str()), "Sup_current_bal"), balance - money("180.00"));
        first += 100;
    }
}

// Lists the builder and the editor never make, written straight into the list tables: the editor's
// save refuses each cheque, and the run refuses it the same way, before printing and at posting,
// saying why; nothing is written.
TEST_F(ChequeRunTest, ACraftedListIsRefusedByTheEditorsSaveAndByTheRun)
{
    constexpr std::int64_t PettyCash = 1020, Savings = 1030;
    const struct {
        const char* invoice;
        const char* type;
        const char* amount;
        std::optional<db::Date> due;
    } rows[] = {
        {"Q1", "1", "100.00", db::Date(2026, 2, 4)},
        {"P1", "1", "100.00", db::Date(2026, 4, 30)}, // not due, paid 80.00 of it
        {"P1", "2", "-80.00", std::nullopt},
        {"S1", "1", "100.00", db::Date(2026, 2, 4)}, // settled
        {"S1", "2", "-100.00", std::nullopt},
    };
    for (const auto& row : rows)
        layOutOpenRow("cap", {{"Cap_supplier", "NORTH"}, {"Cap_invoice", row.invoice}, {"Cap_ref", "D1"},
                              {"Cap_date", db::Date(2026, 2, 1)}, {"Cap_type", row.type},
                              {"Cap_du_date", row.due ? db::Value(*row.due) : db::Value()},
                              {"Cap_amount", money(row.amount)}});
    const struct {
        const char* what;
        ChequeSpec cheque;
        const char* why;            // after "Cheque 100 (name): "
        const char* editor = nullptr; // the editor's message when it is not `why` as a sentence
    } cases[] = {
        {"the payables account on a free line of a cheque without supplier",
         {"", "Hydro", "0.00", {{0, "0.00"}, {Bank, "0.00"}, {0, "0.00"}, {Purchases, "50.00"}, {Payables, "-50.00"}}, {}},
         "line 5 is on the payables account 2100, which only a supplier's first line may use.",
         "You cannot use this control account."},
        {"a supplier's first line not on the payables account",
         {"NORTH", "North Supply", "100.00", {{Purchases, "100.00"}, {Bank, "-100.00"}}, {{"Q1", "100.00"}}},
         "its first line is on account 5010, not on the payables account 2100, which a supplier's cheque pays its "
         "invoices on."},
        {"a payment row alone netted into the cheque",
         {"NORTH", "North Supply", "20.00", {{Payables, "20.00"}, {Bank, "-20.00"}}, {{"Q1", "100.00"}, {"P1", "-80.00"}}},
         "it pays -80.00 on invoice P1 of supplier NORTH, which stands at 20.00: a line pays no more than its invoice "
         "owes and takes no more than its credit."},
        {"a negative line beyond what was paid",
         {"NORTH", "North Supply", "0.00", {{Payables, "0.00"}, {Bank, "0.00"}}, {{"Q1", "100.00"}, {"S1", "-100.00"}}},
         "it pays -100.00 on invoice S1 of supplier NORTH, which stands at 0.00: a line pays no more than its invoice "
         "owes and takes no more than its credit."},
        {"lines paying more than the payables line",
         {"NORTH", "North Supply", "50.00", {{Payables, "50.00"}, {Bank, "-50.00"}}, {{"Q1", "100.00"}}},
         "its lines pay 100.00 on invoices and its payables line only 50.00."},
        {"a cheque of 0.00 paying out of the second bank account",
         {"NORTH", "North Supply", "0.00", {{Payables, "100.00"}, {Bank, "0.00"}, {0, "0.00"}, {Savings, "-100.00"}},
          {{"Q1", "100.00"}}},
         "line 4 is on the bank account 1030: a cheque pays out of its bank line alone.",
         "You cannot use this control account."},
        {"a cheque of 0.00 paying out of petty cash",
         {"NORTH", "North Supply", "0.00", {{Payables, "100.00"}, {Bank, "0.00"}, {0, "0.00"}, {PettyCash, "-100.00"}},
          {{"Q1", "100.00"}}},
         "its lines 4 to 10 come to -100.00: what a cheque settles leaves through its bank line, not through other "
         "accounts."},
        {"a cheque of 0.00 without supplier moving money",
         {"", "Hydro", "0.00", {{0, "0.00"}, {Bank, "0.00"}, {0, "0.00"}, {PettyCash, "-100.00"}, {Purchases, "100.00"}},
          {}},
         "it pays nothing out of the bank, yet its lines move money: a cheque to a payee who is not a supplier pays "
         "through the bank."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        emptyList();
        addCheques({c.cheque});
        const std::string why = c.why;
        const std::string editor = c.editor ? c.editor : std::string(1, char(std::toupper(why[0]))) + why.substr(1);
        EXPECT_EQ(editorRefusal(1).value_or("saved").toStdString(), editor) << "the editor's save";
        expectRefusedBeforePrintingAndAtPosting(std::string("Cheque 100 (") + c.cheque.name + "): " + why);
    }
}

// An advance of the supplier, dated after the list's "due before" date, is netted by the list all
// the same: the supplier is paid what it is owed, its credits taken. A list that leaves the credit
// out is refused by the editor's save and by the run.
TEST_F(ChequeRunTest, AnAdvanceIsNettedByAListOfAnEarlierDate)
{
    layOutOpenRow("cap", {{"Cap_supplier", "NORTH"}, {"Cap_invoice", "Q1"}, {"Cap_date", db::Date(2026, 1, 5)},
                          {"Cap_type", "1"}, {"Cap_du_date", db::Date(2026, 2, 4)}, {"Cap_amount", money("300.00")}});
    layOutOpenRow("cap", {{"Cap_supplier", "NORTH"}, {"Cap_invoice", "90"}, {"Cap_ref", "90"}, {"Cap_date", March10},
                          {"Cap_type", "2"}, {"Cap_du_date", March10}, {"Cap_amount", money("-200.00")}});
    addCheques({paying("Q1", "300.00", "-300.00")});
    const std::string why = "its lines pay 300.00 and supplier NORTH owes 100.00 in all, its credits taken: put its "
                            "credits on the cheque.";
    EXPECT_EQ(editorRefusal(1).value_or("saved").toStdString(), "I" + why.substr(1));
    const auto listed = everythingWithCheques();
    EXPECT_EQ(startRefusal("100", nextNumber()).value_or("started").toStdString(), "Cheque 100 (North Supply): " + why);
    EXPECT_EQ(everythingWithCheques(), listed);
    number("100");
    const auto numbered = everythingWithCheques();
    EXPECT_EQ(refusal().value_or("posted").toStdString(), "Cheque 100 (North Supply): " + why) << "at posting";
    EXPECT_EQ(everythingWithCheques(), numbered);

    withBooks([](db::Database& books) {
        kitcore::ScriptedLockWait wait;
        return buildChequeList(books, {db::Date(2026, 3, 1), db::Date(2026, 3, 1), "", "", l10n::English}, wait).cheques;
    });
    const auto list = withBooks([](db::Database& books) { return readCheques(books); });
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].header.amount, money("100.00"));
    std::vector<std::pair<std::string, db::Money>> listed2;
    for (const ChequeLine& line : list[0].lines)
        listed2.emplace_back(line.invoice, line.amount);
    EXPECT_EQ(listed2, (std::vector<std::pair<std::string, db::Money>>{{"90", money("-200.00")}, {"Q1", money("300.00")}}));
    ASSERT_TRUE(start("100", nextNumber()));
    ASSERT_EQ(run(), 1);
    EXPECT_EQ(figure(supplier("NORTH"), "Sup_current_bal"), money("0.00"));
}

// The year's cheque ledger lines (the cash disbursements journal's) hold a cheque's number when
// the month end has removed its payment rows and the reconciliation its bank item: such a number
// is issued, however its reference writes it; another journal's reference, or a longer number, is
// not.
TEST_F(ChequeRunTest, ANumberTheLedgerLinesAloneHoldIsIssued)
{
    breaksBooksOnPurpose("lays out bank lines of cheques alone, and empties the bank items and supplier rows of a "
                         "posted run, as the reconciliation and the month end leave them");
    const struct {
        const char* reference;
        int journal;
    } lines[] = {{"810", 4}, {" 811", 4}, {"0812", 4}, {"813 ", 4}, {"814", 1}, {"8150", 4}, {"-816", 4}, {"X817", 4}};
    for (const auto& line : lines)
        insertRow(company(), "gla",
                  {{"Gla_accnt", Bank}, {"Gla_period", 3}, {"Gla_jrnl", line.journal}, {"Gla_date", March10},
                   {"Gla_reference", line.reference}, {"Gla_amount", money("-1.00")}});
    const std::set<std::int64_t> issued = withBooks([](db::Database& books) {
        return subledger::issuedChequeNumbers(books, {-816, 809, 810, 811, 812, 813, 814, 815, 817, 8150});
    });
    EXPECT_EQ(issued, (std::set<std::int64_t>{-816, 810, 811, 812, 813, 8150}));

    // A run from 800, its bank items and payment rows then removed: a new list from 800 is refused.
    addCheques(ThreeCheques);
    ASSERT_EQ(helperRun({folder(), "from", "800"}), 0);
    emptyTables({"concil", "cap"});
    addCheques({paying("H1", "10.00", "-10.00")});
    EXPECT_EQ(startRefusal("800", nextNumber()).value_or("numbered").toStdString(),
              "Cheque number 800 has already been issued: the books hold its bank item, its ledger lines or its "
              "supplier rows. Type another first number.");
    number("802");
    EXPECT_EQ(refusal().value_or("posted").toStdString(),
              "Cheque 802 (North Supply): its number has already been issued: the books hold its bank item, its "
              "ledger lines or its supplier rows.");
}

} // namespace
} // namespace tamdesk::cheques::test
