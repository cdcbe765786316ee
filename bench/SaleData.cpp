/*
 * Generates subledger sales, purchases and their memos for benchmarks, and posts them. fillParties
 * tops up the clients or suppliers, sideAccounts reads each side's control account and first
 * distribution account from ctrl, and freshInvoice finds a number above every generated invoice.
 * randomSaleEntries builds two-row entries from these, and postEntries sends them one by one
 * through subledger::postSale. Each memo points at a sale generated earlier in the same call, on
 * the same side.
 */
#include "SaleData.h"

#include "subledger/SalePosting.h"
#include "subledger/Side.h"

#include "kit/core/LockWait.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Table.h"
#include "db/Transaction.h"
#include "l10n/Language.h"

#include <QDate>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace tamdesk::bench {

using subledger::RowType;
using subledger::Side;

namespace {

std::string partyCode(Side side, std::int64_t number)
{
    char code[24];
    // A letter and seven digits, C for clients and S for suppliers: number 42 on payables gives
    // S0000042.
    std::snprintf(code, sizeof code, "%c%07lld", side == Side::Receivables ? 'C' : 'S',
                  static_cast<long long>(number));
    return code;
}

// The number of an invoice "G<number>"; 0 for any other invoice.
std::int64_t generatedNumber(const std::string& invoice)
{
    // Accepts only G followed by digits: G17 gives 17, while GX1 and a bare G give 0. A digit
    // string too long for long long makes stoll throw.
    if (invoice.size() < 2 || invoice[0] != 'G' || invoice.find_first_not_of("0123456789", 1) != std::string::npos)
        return 0;
    return std::stoll(invoice.substr(1));
}

bool controlDebitedBy(Side side, RowType type, bool adjustmentDebited)
{
    // A sale debits the control account on receivables and credits it on payables. Debit and
    // credit memos are fixed, and adjustments follow the caller's flag.
    switch (type) {
    case RowType::Sale: return side == Side::Receivables;
    case RowType::Debit: return true;
    case RowType::Credit: return false;
    default: return adjustmentDebited;
    }
}

} // namespace

std::vector<std::string> fillParties(db::Database& company, Side side, int count)
{
    const char* table = subledger::tablesOf(side).parties;
    const std::string codeField = std::string(subledger::tablesOf(side).partyPrefix) + "code";
    std::vector<std::string> codes;
    {
        db::Dataset parties(company);
        parties.setTableName(table);
        parties.open();
        for (parties.first(); !parties.eof(); parties.next())
            codes.push_back(parties[codeField].asText());
    }
    // All new parties are written under one transaction.
    db::Transaction transaction(company);
    db::Table parties(company, table);
    // Numbering starts one past the number of parties already read, and a code already in the
    // table is skipped. The loop ends once `count` codes are listed.
    for (std::int64_t number = std::int64_t(codes.size()) + 1; int(codes.size()) < count; ++number) {
        const std::string code = partyCode(side, number);
        if (parties.readByKey({code}))
            continue;
        parties.insert({code, (side == Side::Receivables ? "Client " : "Supplier ") + code});
        codes.push_back(code);
    }
    transaction.commit();
    return codes;
}

SideAccounts sideAccounts(db::Database& company, Side side)
{
    db::Dataset ctrl(company);
    ctrl.setTableName("ctrl");
    ctrl.open();
    ctrl.first();
    const auto& tables = subledger::tablesOf(side);
    // The distribution account comes from the first numbered distribution field, its name with 1
    // appended.
    return {ctrl.field(tables.controlAccountField).asInteger(),
            ctrl.field(std::string(tables.distributionField) + "1").asInteger()};
}

subledger::SaleEntry twoLineEntry(Side side, RowType type, const SideAccounts& accounts, std::string code,
                                  std::string invoice, std::string reference, db::Date date, db::Money amount,
                                  bool controlDebited)
{
    subledger::SaleEntry entry;
    entry.side = side;
    entry.type = type;
    entry.code = std::move(code);
    entry.invoice = std::move(invoice);
    entry.reference = std::move(reference);
    entry.date = date;
    // Due thirty days after the entry's date.
    entry.dueDate = db::Date::fromQDate(date.toQDate().addDays(30));
    entry.memo = "Generated entry";
    // Both rows carry the same amount on opposite sides, so the entry balances.
    const subledger::SaleRow control{accounts.control, "Control", amount, {}};
    const subledger::SaleRow distribution{accounts.distribution, "Distribution", {}, amount};
    // When the control account is credited, the rows are swapped: the distribution row comes first
    // and takes the debit.
    if (controlDebitedBy(side, type, controlDebited))
        entry.rows = {control, distribution};
    else
        entry.rows = {{accounts.distribution, "Distribution", amount, {}}, {accounts.control, "Control", {}, amount}};
    return entry;
}

std::int64_t freshInvoice(db::Database& company)
{
    // Starts at 0, so a company with no generated invoices gets 1.
    std::int64_t highest = 0;
    for (const Side side : {Side::Receivables, Side::Payables}) {
        const std::string invoiceField = std::string(subledger::tablesOf(side).rowPrefix) + "invoice";
        db::Dataset invoices(company);
        // LIKE 'G%' narrows the rows read, and generatedNumber still turns matches such as GX1
        // into 0.
        invoices.setSql("SELECT " + invoiceField + " FROM " + subledger::tablesOf(side).rows + " WHERE " + invoiceField
                        + " LIKE 'G%'");
        invoices.open();
        for (invoices.first(); !invoices.eof(); invoices.next())
            highest = std::max(highest, generatedNumber(invoices.fields().front()->asText()));
    }
    return highest + 1;
}

std::vector<subledger::SaleEntry> randomSaleEntries(std::mt19937_64& random, db::Database& company,
                                                    const Parties& parties, int count, std::int64_t firstInvoice)
{
    std::vector<Side> sides;
    if (!parties.clients.empty())
        sides.push_back(Side::Receivables);
    if (!parties.suppliers.empty())
        sides.push_back(Side::Payables);
    if (sides.empty())
        throw std::invalid_argument("sales need clients or suppliers");
    // Both sides' accounts are read even when only one side has parties.
    const SideAccounts receivables = sideAccounts(company, Side::Receivables);
    const SideAccounts payables = sideAccounts(company, Side::Payables);

    std::uniform_int_distribution<size_t> side(0, sides.size() - 1);
    std::uniform_int_distribution<std::int64_t> cents(100, 500'000);
    std::uniform_int_distribution day(0, 364);
    // About three draws in ten ask for a memo. With no earlier sale on the chosen side, the draw
    // falls through to a sale.
    std::uniform_int_distribution kind(0, 9); // 0: debit, 1: credit, 2: adjustment, else a sale
    std::vector<subledger::SaleEntry> entries;
    std::vector<size_t> sales; // the entries that are sales or purchases
    entries.reserve(size_t(count));
    for (int e = 0; e < count; ++e) {
        const Side chosen = sides[side(random)];
        const auto& codes = chosen == Side::Receivables ? parties.clients : parties.suppliers;
        const SideAccounts& accounts = chosen == Side::Receivables ? receivables : payables;
        const db::Money amount = db::Money::fromRaw(cents(random) * 100);
        const auto date = db::Date::fromQDate(QDate(2026, 1, 1).addDays(day(random)));
        const int memo = kind(random);
        // Rebuilt for each entry by scanning every earlier sale and keeping those on the chosen
        // side.
        std::vector<size_t> sameSide;
        for (size_t sale : sales)
            if (entries[sale].side == chosen)
                sameSide.push_back(sale);
        if (memo <= 2 && !sameSide.empty()) {
            const auto& sale = entries[sameSide[std::uniform_int_distribution<size_t>(0, sameSide.size() - 1)(random)]];
            const RowType type = memo == 0 ? RowType::Debit : memo == 1 ? RowType::Credit : RowType::Adjustment;
            entries.push_back(twoLineEntry(chosen, type, accounts, sale.code, sale.invoice,
                                           "M" + std::to_string(firstInvoice + e), date, amount, memo == 2 && e % 2 == 0));
            continue;
        }
        // codes is not empty here, because a side is offered only when its list has codes.
        const auto& code = codes[std::uniform_int_distribution<size_t>(0, codes.size() - 1)(random)];
        sales.push_back(entries.size());
        // The invoice is G<firstInvoice + e>: with firstInvoice 5, the entry at index 3 is G8.
        // Indexes taken by memos leave gaps in the numbers.
        entries.push_back(twoLineEntry(chosen, RowType::Sale, accounts, code, "G" + std::to_string(firstInvoice + e), "",
                                       date, amount));
    }
    return entries;
}

void postEntries(db::Database& company, const std::vector<subledger::SaleEntry>& entries)
{
    kitcore::ScriptedLockWait noWait; // nothing else writes: a lock met would be a fault
    // Posted one at a time in the order built, so every memo is posted after the sale it refers
    // to.
    for (const auto& entry : entries)
        subledger::postSale(company, entry, l10n::English, noWait);
}

} // namespace tamdesk::bench
