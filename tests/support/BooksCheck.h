#pragma once
// What a company's books hold after any posting, whatever the test expected of it, read with plain
// queries through the engine on either storage:
// - every client's (supplier's) balance is the sum of its rows;
// - the receivables (payables) control account of the control record moved as its rows did;
// - the lines of every batch (journal, period, date and reference) balance;
// - every account's columns of periods 1 to 13 are the sums of its lines of those periods, and
//   the opening column, which also holds the balances brought forward by a year end whose lines are
//   gone, is so across the chart;
// - the bank lines of every cheque (cash disbursements journal, on the first bank account) are its
//   bank items, so a cheque with no bank item has no bank line; money leaves another bank account of
//   the control record only beside a cheque's own bank item;
// - every supplier payment row pays an invoice the books hold or is, or takes, a cheque's advance;
//   no payment pays a supplier's invoices beyond what the supplier owed before it, its credits
//   taken (the payments of the same day left out).
#include <string>
#include <vector>

namespace tamdesk::db {
class Database;
}

namespace tamdesk::test {

// One sentence per broken invariant, naming the party, account, batch or cheque; none in sound books.
std::vector<std::string> booksFaults(db::Database& company);

} // namespace tamdesk::test
