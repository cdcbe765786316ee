#pragma once
// The transaction journals without widgets: one journal's posted lines of a period and a date range,
// selected through the index on journal and period, each amount in the column of its account when
// the account heads one of six columns (from the control record, or the first payroll department
// for the salaries journals), otherwise in the "Account #" and "Amount" pair; column totals, and on
// a new page the debits and credits by account, added up in memory, private to the run.
#include "reportform/ReportFrame.h"

#include "l10n/Text.h"

#include <QDate>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

namespace tamdesk::db {
class Database;
}

namespace tamdesk::gl {

// The journals by number (1 sales ... 6 salaries disbursements).
l10n::Text journalName(int journal);
inline constexpr int PayrollJournals = 6;
inline constexpr int LedgerJournals = 4;

// The account heading each of the six columns; nothing where the column stays empty.
using JournalColumns = std::array<std::optional<std::int64_t>, 6>;
JournalColumns journalColumns(db::Database& company, int journal);
// The column (0 to 5) a line of `account` prints in, the first that matches; nothing for the pair.
std::optional<int> columnOf(const JournalColumns& columns, std::int64_t account);

struct JournalSelection {
    int journal = 1;
    std::int64_t period = 0;
    QDate from;
    QDate to;
};

// The selection as typed, or the message that says what is wrong with it: a period that is not a
// whole number, a date that is not a date.
struct TypedJournalSelection {
    std::optional<JournalSelection> selection;
    QString refusal;
};
TypedJournalSelection readJournalSelection(int journal, const QString& period, const QString& from, const QString& to);

std::unique_ptr<reportform::ReportDocument> buildTransactionJournal(db::Database& company, const JournalSelection& selection,
                                                                   const reportform::ReportHeading& heading);

} // namespace tamdesk::gl
