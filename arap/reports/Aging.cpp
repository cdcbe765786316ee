/*
 * Works out a row's age from the report date, its period column, and whether the "older than"
 * choice keeps it. InvoiceAging applies these to each row and remembers the party's invoices, so
 * later rows age from the dates of the invoice's first kept row.
 */
#include "Aging.h"

#include "subledger/RowType.h"

namespace tamdesk::arap {

int ageInDays(const QDate& reportDate, const QDate& baseDate)
{
    // A base 10 days before the report date gives 10; a base after it gives a negative age.
    const QDate& base = baseDate.isNull() ? EmptyDate : baseDate;
    return int(base.daysTo(reportDate));
}

int agingColumn(const AgingPeriods& periods, int days)
{
    // With limits 30, 60, 90 and 120, an age of 45 goes to column 1 and an age of 200 to column 4;
    // the fifth limit is not read here.
    for (int column = 0; column < 4; ++column)
        if (days <= periods.limits[std::size_t(column)])
            return column;
    return 4;
}

bool olderThanKeeps(const AgingOptions& options, const AgingPeriods& periods, int days)
{
    if (!options.olderThan)
        return true;
    const int choice = *options.olderThan;
    const int limit = periods.limits[std::size_t(choice)];
    const bool detailed = options.report == AgingReport::Detailed;
    const bool atLeast = options.side == subledger::Side::Receivables ? detailed || choice == 4 : !detailed;
    // With a limit of 60, an age of exactly 60 is kept only when atLeast holds.
    return atLeast ? days >= limit : days > limit;
}

QString typeAbbreviationOf(const QString& typeCode, int languageId)
{
    const auto type = subledger::typeOfCode(typeCode.toStdString());
    return type ? subledger::typeAbbreviation(*type, languageId) : QString();
}

InvoiceAging::InvoiceAging(const AgingPeriods& periods, const AgingOptions& options)
    : periods_(periods), options_(options)
{
}

void InvoiceAging::startParty()
{
    invoices_.clear();
}

std::optional<AgedRow> InvoiceAging::age(const AgingRow& row)
{
    // A row with no date is never left out as subsequent.
    if (!options_.includeSubsequent && !row.date.isNull() && row.date > options_.reportDate)
        return std::nullopt;
    const auto remembered = invoices_.find(row.invoice);
    const Remembered own{row.date, row.dueDate};
    const Remembered& base = remembered == invoices_.end() ? own : remembered->second;
    const int days = ageInDays(options_.reportDate, options_.useDueDate ? base.dueDate : base.date);
    if (!olderThanKeeps(options_, periods_, days))
        return std::nullopt;
    if (remembered == invoices_.end()) {
        // A purchase without due date lends its own date to its later rows.
        const bool payables = options_.side == subledger::Side::Payables;
        invoices_.emplace(row.invoice, Remembered{row.date, payables && row.dueDate.isNull() ? row.date : row.dueDate});
    }
    return AgedRow{days, agingColumn(periods_, days)};
}

} // namespace tamdesk::arap
