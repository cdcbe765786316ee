#pragma once
// The aging of client and supplier rows as of a report date, shared by the aging reports and the
// statements: each row's age in whole days, the period column its amount goes to, the rows an
// "older than" choice leaves out, and the memory that lets an invoice's later rows (payments,
// memos) age from its first reported row.
#include "subledger/Side.h"

#include <QDate>
#include <QString>

#include <array>
#include <map>
#include <optional>

namespace tamdesk::arap {

// The company's five aging periods of one ledger. The limits 1 to 4 bound the columns; the fifth
// serves only the "older than" choice.
struct AgingPeriods {
    std::array<int, 5> limits{};
    std::array<QString, 5> names;
};

enum class AgingReport { Detailed, Summary };

struct AgingOptions {
    subledger::Side side = subledger::Side::Receivables;
    AgingReport report = AgingReport::Detailed;
    QDate reportDate;
    std::optional<int> olderThan; // a period from 0 to 4; none for "All"
    bool useDueDate = false;
    bool includeSubsequent = false;
};

// A row as stored: a null date is an empty one.
struct AgingRow {
    QString invoice;
    QDate date;
    QDate dueDate;
};

struct AgedRow {
    int days;
    int column; // 0 to 4
};

// An empty date counts as day zero of the day count.
inline const QDate EmptyDate{1899, 12, 30};

// `reportDate` − `baseDate` in whole days, an empty base date being 30 December 1899.
int ageInDays(const QDate& reportDate, const QDate& baseDate);

// The column of an age: the first of the limits 1 to 4 the age does not exceed, else the fifth.
int agingColumn(const AgingPeriods& periods, int days);

// Whether the "older than" choice keeps a row of this age; each ledger's report compares as its
// users know it (receivables detailed: at least the limit; summary: above it, at least for the
// fifth; payables detailed: above the limit; summary: at least).
bool olderThanKeeps(const AgingOptions& options, const AgingPeriods& periods, int days);

// "IV" / "FA" and the others for a stored type; empty for any other text.
QString typeAbbreviationOf(const QString& typeCode, int languageId);

// Ages the rows of one run, party by party. Each party starts with an empty memory, so a client's
// payment never ages from another client's invoice of the same number, and each run starts fresh.
class InvoiceAging {
public:
    InvoiceAging(const AgingPeriods& periods, const AgingOptions& options);

    // Forgets what the previous client or supplier remembered.
    void startParty();
    // The row's age and column, or nothing when the options leave it out. A kept row whose invoice
    // is new remembers its dates for the invoice's later rows; a row left out changes nothing.
    std::optional<AgedRow> age(const AgingRow& row);

private:
    struct Remembered {
        QDate date;
        QDate dueDate;
    };

    AgingPeriods periods_;
    AgingOptions options_;
    std::map<QString, Remembered> invoices_;
};

} // namespace tamdesk::arap
