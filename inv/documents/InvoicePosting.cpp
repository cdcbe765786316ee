/*
 * Builds the ledger posting of an invoice: salesByAccount groups the lines' totals per sales
 * account, then invoicePosting turns each sales group, payment and tax into one line of a single
 * entry. All the lines share the control period, the sales journal, the header's date and number,
 * and the client's name.
 */
#include "InvoicePosting.h"

#include <algorithm>

namespace tamdesk::inv {

bool creditsSalesAccount(const DocumentLine& line)
{
    // Only a line with both account 0 and a zero total is left out; a zero total on an account
    // still counts.
    return line.salesAccnt != 0 || line.total != db::Money();
}

std::vector<std::pair<std::int64_t, db::Money>> salesByAccount(const std::vector<DocumentLine>& lines)
{
    std::vector<std::pair<std::int64_t, db::Money>> sales;
    for (const DocumentLine& line : lines) {
        if (!creditsSalesAccount(line))
            continue;
        // A linear search keeps first-seen order: lines on 4100, 4000, 4100 give 4100 with its two
        // totals summed, then 4000.
        const auto slot = std::ranges::find(sales, std::int64_t{line.salesAccnt}, &std::pair<std::int64_t, db::Money>::first);
        if (slot == sales.end())
            sales.emplace_back(line.salesAccnt, line.total);
        else
            slot->second += line.total;
    }
    return sales;
}

ledger::Posting invoicePosting(const DocumentHeader& header, const std::vector<DocumentLine>& lines,
                               const InvoicingControl& control, const std::string& clientName)
{
    ledger::Posting posting;
    ledger::Entry& entry = posting.entries.emplace_back();
    const auto sales = salesByAccount(lines);
    entry.lines.reserve(sales.size() + header.pmt.size() + 2); // the sales, the payments, the two taxes
    const auto add = [&](std::int64_t account, db::Money amount) {
        ledger::Line line;
        line.account = account;
        line.period = control.period;
        line.journal = ledger::SalesJournal;
        line.date = header.date;
        line.reference = header.invoice;
        line.amount = amount;
        line.description = clientName;
        entry.lines.push_back(std::move(line));
    };
    // Credits are negative: sales and taxes are negated, while payments go in as debits as they
    // stand.
    for (const auto& [account, amount] : sales)
        add(account, -amount);
    // Payment k is paired with payment kind k; a kind with account 0 or an amount of 0 adds no
    // line.
    for (size_t k = 0; k < header.pmt.size(); ++k)
        if (control.paymentKinds[k].account != 0 && header.pmt[k] != db::Money())
            add(control.paymentKinds[k].account, header.pmt[k]);
    if (header.tax1 != db::Money())
        add(control.federalTaxAccount, -header.tax1);
    if (header.tax2 != db::Money())
        add(control.provincialTaxAccount, -header.tax2);
    return posting;
}

} // namespace tamdesk::inv
