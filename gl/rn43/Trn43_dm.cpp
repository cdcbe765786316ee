/*
 * Holds and drives the datasets for the general journal entries of the current ledger period. The
 * constructor names the tables and installs the field classes and events. open must run before
 * anything else: it opens the database, adds missing journal tables, reads the period from the
 * control record and limits the headers to that period. Each move between headers refills the work
 * table with that header's saved lines. Saving or deleting goes through writeEntry, which runs the
 * write and then reloads the work lines.
 */
#include "Trn43_dm.h"

#include "kit/TTamborelCurrencyField.h"
#include "kit/core/HeaderLinesWrite.h"

#include "db/Owner.h"
#include "db/Table.h"

namespace tamdesk::gl {

namespace {
JournalLine lineOf(const db::Dataset& lines)
{
    // Reads the fields in the order account, debit, credit to build the JournalLine.
    return {lines.field("Jgld_account").asInteger(), lines.field("Jgld_debit").asMoney(),
            lines.field("Jgld_credit").asMoney()};
}
// The other side of a line is written only when the rule changed it, so that its own change
// event does not answer back.
void storeChanged(db::Field& field, db::Money amount)
{
    if (field.asMoney() != amount)
        field.setAsMoney(amount);
}
} // namespace

Trn43_dm::Trn43_dm(db::Owner& owner) : Database1(owner)
{
    setObjectName("Trn43_dm");
    Table1.setTableName("jglh");
    Table2.setTableName("jgld");
    Table3.setTableName("glm");
    Table4.setTableName("ctrl");
    // A second dataset on jglh, so the duplicate lookup moves its own cursor and not Table1's.
    Table5.setTableName("jglh");
    Periods.setTableName("Periods");
    for (const char* field : {"Jglh_tot_debit", "Jglh_tot_credit"})
        Table1.setFieldClass(field, kit::TTamborelCurrencyField::factory());
    for (const char* field : {"Jgld_debit", "Jgld_credit"})
        WorkTable.setFieldClass(field, kit::TTamborelCurrencyField::factory());
    WorkTable.addCalculatedField({"AccountDescription", db::FieldType::String, 40, false, db::FieldKind::Calculated});
    // The description is recalculated for each row from the chart, and it stays empty when the
    // account is not found.
    WorkTable.onCalcFields = [this](db::Dataset&) { describeAccount(); };

    // Every move to another header refills the work table with that header's lines.
    Table1.afterScroll = [this](db::Dataset&) { showEntryLines(); };
    WorkTable.onNewRecord = [this](db::Dataset& work) {
        // A new line copies the header's period, reference and date, for example Jglh_period into
        // Jgld_period, so that it carries the header's key.
        for (const char* suffix : {"period", "reference", "date"})
            work.field(std::string("Jgld_") + suffix).setValue(Table1.field(std::string("Jglh_") + suffix).value());
    };
}

void Trn43_dm::open(const std::filesystem::path& companyFolder, const std::filesystem::path& dataRoot, int session)
{
    Database1.setPath(companyFolder);
    Database1.open();
    // This runs before any jglh or jgld dataset opens, because a company may still lack those
    // tables.
    createJournalTablesIfMissing(dataRoot);
    work_.create("jgldtmp", session);
    Table3.open();
    Table4.open();
    // The current period is read from the first ctrl record.
    Table4.first();
    glPeriod_ = int(Table4.field("Ctrl_gl_period").asInteger());
    WorkTable.open();
    // Line events are set once the table is open, so that opening runs none of them.
    WorkTable.field("Jgld_account").onValidate = [this](db::Field&, const db::Value& v) { accountCheck(v); };
    WorkTable.field("Jgld_debit").onChange = [](db::Field& debit) {
        JournalLine line = lineOf(debit.dataset());
        setDebit(line, debit.asMoney());
        // Example: on a line with credit 30, typing a debit of 50 clears the credit to 0. The
        // credit's own event then finds the debit already at 50, so nothing is written back.
        storeChanged(debit.dataset().field("Jgld_credit"), line.credit);
    };
    WorkTable.field("Jgld_credit").onChange = [](db::Field& credit) {
        JournalLine line = lineOf(credit.dataset());
        setCredit(line, credit.asMoney());
        storeChanged(credit.dataset().field("Jgld_debit"), line.debit);
    };
    for (const char* field : {"Jgld_debit", "Jgld_credit"})
        WorkTable.field(field).displayFormat = "#,##0.00";
    Table2.open();
    // The range keeps Table1 to headers of glPeriod_, so it must follow the read of the control
    // record.
    Table1.setRange({glPeriod_}, {glPeriod_});
    Table1.open();
    Table1.field("Jglh_reference").onValidate = [](db::Field&, const db::Value& reference) {
        // A reference made only of blanks is refused like an empty one, and it is thrown as
        // EInvalidAccount with the reference text.
        if (reference.isNull() || QString::fromStdString(reference.toText()).trimmed().isEmpty())
            throw EInvalidAccount(entryMessage(EntryMessage::EmptyReference)().toStdString());
    };
    for (const char* field : {"Jglh_tot_debit", "Jglh_tot_credit"})
        Table1.field(field).displayFormat = "#,##0.00";
    Table5.open();
    // Fills the work table for the header that Table1 opened on.
    showEntryLines();
}

void Trn43_dm::close()
{
    for (db::Dataset* table : {&Table1, &Table2, &WorkTable, &Table3, &Table4, &Table5, &Periods})
        table->close();
    if (Database1.isOpen())
        Database1.close();
}

// A company made before the journal tables existed gets them from the data root's templates.
void Trn43_dm::createJournalTablesIfMissing(const std::filesystem::path& dataRoot)
{
    // When both tables exist, nothing is done; otherwise only the missing table is copied from the
    // templates.
    if (Database1.catalogue().exists("jglh") && Database1.catalogue().exists("jgld"))
        return;
    db::Database templates(Database1.owner(), dataRoot);
    templates.open();
    for (const char* table : {"jglh", "jgld"})
        if (!Database1.catalogue().exists(table))
            Database1.catalogue().createFrom(table, templates.catalogue(), table);
}

QString Trn43_dm::periodText()
{
    Periods.open();
    QString month;
    // An unknown period leaves the month empty, giving text such as "3 : ".
    if (Periods.findKey({glPeriod_}))
        month = QString::fromStdString(Periods.field("Period_mth").asText());
    Periods.close();
    return QStringLiteral("%1 : %2").arg(glPeriod_).arg(month);
}

std::vector<db::Value> Trn43_dm::headerKey() const
{
    return {Table1.field("Jglh_period").value(), Table1.field("Jglh_reference").value(),
            Table1.field("Jglh_date").value()};
}

void Trn43_dm::showEntryLines()
{
    // A header being inserted, or a closed or empty table, has no saved lines, so the fill gets
    // nullopt and the work table comes up empty.
    const bool saved = Table1.isOpen() && !Table1.isEmpty() && Table1.state() != db::DatasetState::Insert;
    work_.fill(saved ? std::optional(headerKey()) : std::nullopt);
}

std::vector<JournalLine> Trn43_dm::workLines()
{
    std::vector<JournalLine> lines;
    work_.forEachRow([&](const db::Dataset& row) { lines.push_back(lineOf(row)); });
    return lines;
}

JournalLine Trn43_dm::currentLine() const
{
    return lineOf(WorkTable);
}

void Trn43_dm::appendBlankLine()
{
    if (WorkTable.isEditing())
        WorkTable.post();
    if (!WorkTable.isEmpty()) {
        WorkTable.last();
        // A last line that is already blank (account 0, both amounts zero) is reused, so repeated
        // adds do not stack blank lines.
        if (currentLine() == JournalLine{})
            return;
    }
    WorkTable.appendStored();
}

void Trn43_dm::storeAccount(std::int64_t account)
{
    if (WorkTable.state() == db::DatasetState::Browse)
        WorkTable.edit();
    try {
        WorkTable.field("Jgld_account").setAsInteger(account);
        WorkTable.post();
    } catch (...) {
        // Cancel drops the half-set account when the check or the post throws, and the rethrow
        // lets the caller report it.
        WorkTable.cancel();
        throw;
    }
}

void Trn43_dm::updateTotals()
{
    // Only lines with an account count toward the header totals.
    const EntryTotals totals = totalsOf(workLines());
    Table1.field("Jglh_tot_debit").setAsMoney(totals.debit);
    Table1.field("Jglh_tot_credit").setAsMoney(totals.credit);
}

bool Trn43_dm::isDuplicate()
{
    // Refreshing first lets the lookup see headers that other sessions have saved.
    Table5.refresh();
    return Table5.findKey(headerKey());
}

void Trn43_dm::writeEntry(kitcore::LockWait& wait, const std::function<void()>& write)
{
    std::optional<std::int64_t> header;
    // An inserted header has no bookmark yet, so an empty value marks a new header.
    if (Table1.state() != db::DatasetState::Insert)
        header = Table1.bookmark(); // already held by an edit; a delete takes it here
    kitcore::writeWithLines(Database1, {"jglh", header, "jgld", [this] { return headerKey(); }}, wait, write);
    // After the write, the work table is reloaded from the saved lines of the current header.
    showEntryLines();
}

void Trn43_dm::saveEntry(kitcore::LockWait& wait)
{
    // The lines and the key are taken before the write starts, so the callback inserts the values
    // as they stood when the save began.
    const std::vector<JournalLine> lines = workLines();
    const std::vector<db::Value> key = headerKey();
    writeEntry(wait, [&] {
        db::Table jgld(Database1, "jgld");
        for (const JournalLine& line : lines)
            if (isWritten(line))
                jgld.insert({key[0], key[1], key[2], db::Value(), line.account, line.debit, line.credit});
        // The header is posted after its lines, inside the same write.
        Table1.post();
    });
}

void Trn43_dm::deleteEntry(kitcore::LockWait& wait)
{
    writeEntry(wait, [this] { Table1.remove(); });
}

void Trn43_dm::accountCheck(const db::Value& account)
{
    // A null or 0 account is accepted because blank lines are allowed; any other account must be
    // found in glm.
    if (account.isNull() || account.toInt() == 0 || Table3.findKey({account}))
        return;
    throw EInvalidAccount(entryMessage(EntryMessage::InvalidAccount)().toStdString());
}

void Trn43_dm::describeAccount()
{
    const db::Value account = WorkTable.field("Jgld_account").value();
    std::string description;
    if (!account.isNull() && Table3.findKey({account}))
        description = Table3.field("Glm_description").asText();
    WorkTable.field("AccountDescription").setAsText(description);
}

} // namespace tamdesk::gl
