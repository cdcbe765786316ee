/*
 * Closes an invoicing month. After taking the control record's lock and the write locks on the
 * four document tables, runClosing runs one transaction. It rereads the period and lists the
 * invoices to move, refusing the run if any of their keys is already in history. Then it advances
 * the period, copies each moving header and line into the history tables and deletes them from the
 * current ones. Fields are matched by name after the table prefix.
 */
#include "MonthEndTransfer.h"

#include "DocumentRows.h"

#include "inv/documents/DocumentRecords.h"
#include "kit/core/LockSet.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Table.h"

#include <algorithm>
#include <optional>

namespace tamdesk::inv {

namespace {

const std::string Invoice = documentTypeCode(DocumentType::Invoice);

// The fields of `from` that fill the history table `to`, in its field order: a history field takes
// the current field of the same name after the prefix ("Fahdra_date" takes "Fahdr_date").
std::vector<const db::Field*> sourceFields(const db::Dataset& from, const char* fromPrefix, const db::Table& to,
                                           const char* toPrefix)
{
    const std::string historyPrefix = toPrefix;
    std::vector<const db::Field*> sources;
    for (const db::FieldDef& field : to.definition().fields)
        sources.push_back(from.findField(fromPrefix + field.name.substr(historyPrefix.size())));
    return sources;
}

void copyRow(const std::vector<const db::Field*>& sources, db::Table& to, RunWrites& writes)
{
    std::vector<db::Value> values;
    values.reserve(sources.size());
    for (const db::Field* source : sources)
        values.push_back(source ? source->value() : db::Value());
    // The values follow the history table's field order, as sourceFields built them.
    to.insert(values);
    writes.wrote();
}

// Whether an invoice moves: dated up to the transfer date, or not dated at all.
bool moves(const db::Dataset& header, db::Date transferDate)
{
    const db::Field& date = header.field("Fahdr_date");
    return date.isNull() || date.asDate() <= transferDate;
}

std::vector<StoredDocument> invoicesToMove(db::Database& company, db::Date transferDate)
{
    std::vector<StoredDocument> invoices;
    forEachHeader(company, currentDocuments(), Invoice, [&](db::Dataset& header, const DocumentKey& key) {
        if (moves(header, transferDate))
            invoices.push_back({key, header.bookmark()});
    });
    return invoices;
}

std::optional<std::string> oneAlreadyInHistory(db::Database& company, const std::vector<StoredDocument>& invoices)
{
    // This runs before any write. Only the number of the first clash is returned, e.g. "1002".
    db::Table history(company, historyDocuments().headers);
    for (const StoredDocument& invoice : invoices)
        if (history.readByKey({invoice.key.doc, invoice.key.invoice}))
            return invoice.key.invoice;
    return std::nullopt;
}

// The control record's identity, when the company has one.
std::optional<std::int64_t> controlRecord(db::Database& company)
{
    db::Dataset ctrl(company);
    ctrl.setTableName("ctrl");
    ctrl.open();
    ctrl.first();
    if (ctrl.isEmpty())
        return std::nullopt;
    return ctrl.bookmark();
}

// The control record's period as it stands, read again under its lock; 0 without the record.
int periodUnderLock(db::Database& company, std::optional<std::int64_t> control)
{
    if (!control)
        return 0;
    db::Table ctrl(company, "ctrl");
    // The row is reread by identity after the lock is held, so a change made earlier by another
    // workstation shows here. A missing row counts as 0.
    const std::optional<db::Row> row = ctrl.readById(*control);
    return row ? int(row->values[size_t(ctrl.fieldIndex("Ctrl_fa_period"))].toInt()) : 0;
}

void advancePeriod(db::Database& company, std::int64_t control, RunWrites& writes)
{
    db::Table ctrl(company, "ctrl");
    const std::optional<db::Row> row = ctrl.readById(control);
    if (!row)
        return;
    const int periodField = ctrl.fieldIndex("Ctrl_fa_period");
    const int period = int(row->values[size_t(periodField)].toInt());
    const int periods = int(row->values[size_t(ctrl.fieldIndex("Ctrl_periods"))].toInt());
    // E.g. period 5 of 12 becomes 6, and 12 of 12 stays 12.
    ctrl.update(control, {{periodField, invoicingPeriodAfterMonthEnd(period, periods)}});
    writes.wrote();
}

void moveInvoices(db::Database& company, db::Date transferDate, const std::vector<StoredDocument>& invoices,
                  RunWrites& writes)
{
    const DocumentTables& current = currentDocuments();
    const DocumentTables& history = historyDocuments();
    db::Table historyHeaders(company, history.headers);
    db::Table historyLines(company, history.lines);
    {
        // The header dataset lives only in this block, so it is gone before deleteDocuments
        // removes the rows it read. Headers are picked again with moves() over the invoice range,
        // in the same transaction as invoicesToMove.
        db::Dataset headers(company);
        headers.setTableName(current.headers);
        headers.setRange({Invoice}, {Invoice});
        headers.open();
        const auto sources = sourceFields(headers, current.headerPrefix, historyHeaders, history.headerPrefix);
        for (headers.first(); !headers.eof(); headers.next())
            if (moves(headers, transferDate))
                copyRow(sources, historyHeaders, writes);
    }
    std::vector<const db::Field*> lineSources;
    forEachLineOf(company, current, invoices, [&](db::Dataset& line) {
        // The field mapping needs the line dataset, which exists only inside the pass, so it is
        // built on the first line.
        if (lineSources.empty())
            lineSources = sourceFields(line, current.linePrefix, historyLines, history.linePrefix);
        copyRow(lineSources, historyLines, writes);
    });
    // Current rows are removed only after their copies are written.
    deleteDocuments(company, current, invoices, writes);
}

} // namespace

int invoicingPeriodAfterMonthEnd(int period, int periods)
{
    // E.g. 13 of 12 gives 12, and 0 of 12 gives 1.
    return std::min(period + 1, periods);
}

int invoicingPeriod(db::Database& company)
{
    db::Dataset ctrl(company);
    ctrl.setTableName("ctrl");
    ctrl.open();
    ctrl.first();
    return ctrl.isEmpty() ? 0 : int(ctrl.field("Ctrl_fa_period").asInteger());
}

ClosingResult runInvoicingMonthEnd(db::Database& company, db::Date transferDate, int shownPeriod,
                                   kitcore::LockWait& wait)
{
    const DocumentTables& current = currentDocuments();
    const DocumentTables& history = historyDocuments();
    kitcore::LockSet locks(company);
    // The control row is found before locking so that its lock can name it. A company without one
    // locks only the tables.
    const std::optional<std::int64_t> control = controlRecord(company);
    if (control)
        locks.add("ctrl", *control);
    for (const char* table : {current.headers, current.lines, history.headers, history.lines})
        locks.addTableWrite(table);
    return runClosing(company, locks, wait, [&](RunWrites& writes) -> ClosingResult {
        // A different period means another run got in first. Returning something other than Done
        // rolls the transaction back.
        if (periodUnderLock(company, control) != shownPeriod)
            return {ClosingOutcome::PeriodMoved, {}};
        const std::vector<StoredDocument> invoices = invoicesToMove(company, transferDate);
        if (const std::optional<std::string> held = oneAlreadyInHistory(company, invoices))
            return {ClosingOutcome::AlreadyInHistory, *held};
        // The period advances even when no invoice moves.
        if (control)
            advancePeriod(company, *control, writes);
        moveInvoices(company, transferDate, invoices, writes);
        return {};
    });
}

} // namespace tamdesk::inv
