/*
 * Opens the company folder and data root databases and loads the records the parameters form
 * edits. open() creates Periods from the data root's template and ctrl1 when missing, fills
 * Periods when empty, then reads ctrl, ctrl1, each Periods row and the company's comp row into
 * RecordEdit objects. It also copies the period numbers and names into a per-session work table
 * that periodRows shows for editing. records() hands out all records as ctrl, ctrl1, the periods,
 * then comp.
 */
#include "Thx42_dm.h"

#include "MonthNames.h"

#include "companydb/Schema.h"
#include "companydb/WorkTables.h"

#include "db/Dataset.h"
#include "db/Owner.h"
#include "db/Table.h"
#include "db/Transaction.h"
#include "l10n/Language.h"

namespace tamdesk::sysmgr {

namespace {
// The row `id` of `table`, fields by name.
std::map<std::string, db::Value> rowValues(db::Database& database, const std::string& table, std::int64_t id)
{
    db::Table rows(database, table);
    std::map<std::string, db::Value> values;
    if (const auto row = rows.readById(id))
        for (const auto& field : rows.definition().fields)
            values[field.name] = row->values[size_t(rows.fieldIndex(field.name))];
    return values;
}
} // namespace

Thx42_dm::Thx42_dm(db::Owner& owner) : qxctrldata(owner), CompDBhx42(owner)
{
    setObjectName("Thx42_dm");
}

QStringList Thx42_dm::periodNames(int language)
{
    QStringList names = monthNames(language);
    // French December is stored as "Decembre", without its accent.
    if (language == l10n::French)
        names[11] = "Decembre";
    // A thirteenth, empty name, so fillPeriods has one for period 13.
    names << QString();
    return names;
}

void Thx42_dm::open(const std::filesystem::path& companyFolder, const std::filesystem::path& dataRoot, int company,
                    int language, int session)
{
    qxctrldata.setPath(companyFolder);
    qxctrldata.open();
    CompDBhx42.setPath(dataRoot);
    CompDBhx42.open();
    // Both tables are made when missing, before any row is read from them.
    if (!qxctrldata.catalogue().exists("Periods"))
        makePeriods(language);
    if (!qxctrldata.catalogue().exists("ctrl1"))
        makeCtrl1();
    {
        db::Dataset periodRows(qxctrldata);
        periodRows.setTableName("Periods");
        periodRows.open();
        if (periodRows.isEmpty())
            fillPeriods(language);
    }

    readFirst(ctrl, qxctrldata, "ctrl");
    readFirst(ctrl1, qxctrldata, "ctrl1");
    periods.clear();
    db::Dataset periodRows(qxctrldata);
    periodRows.setTableName("Periods");
    periodRows.open();
    // Each period keeps its bookmark and the values read, for Accept to write back.
    for (periodRows.first(); !periodRows.eof(); periodRows.next())
        periods.push_back({&qxctrldata, "Periods", periodRows.bookmark(),
                           rowValues(qxctrldata, "Periods", periodRows.bookmark()), {}});

    fillPeriodWork(session);

    comp = {&CompDBhx42, "comp", std::nullopt, {}, {}};
    db::Dataset companies(CompDBhx42);
    companies.setTableName("comp");
    companies.open();
    // With no comp row for `company`, comp keeps no id and an empty read map.
    if (companies.findKey({db::Value(company)})) {
        comp.id = companies.bookmark();
        comp.read = rowValues(CompDBhx42, "comp", *comp.id);
    }
}

// The names as read, one row per period, for the grid to type into; Periods itself is written only
// at Accept, with the other records.
void Thx42_dm::fillPeriodWork(int session)
{
    // periodRows is closed before the work table is made and filled, then reopened on it.
    periodRows.close();
    const std::string work = companydb::createWorkTable(qxctrldata, "Periodstmp", session, qxctrldata, "Periods");
    {
        db::Table rows(qxctrldata, work);
        db::Transaction transaction(qxctrldata);
        for (RecordEdit& period : periods)
            rows.insert({period.read["Period_no"], period.read["Period_mth"]});
        transaction.commit();
    }
    periodRows.setTableName(work);
    periodRows.open();
}

void Thx42_dm::close()
{
    periodRows.close();
    if (qxctrldata.isOpen())
        qxctrldata.close();
    if (CompDBhx42.isOpen())
        CompDBhx42.close();
}

void Thx42_dm::readFirst(RecordEdit& record, db::Database& database, const char* table)
{
    // The record is reset first, so values from an earlier read do not survive.
    record = {&database, table, std::nullopt, {}, {}};
    db::Dataset rows(database);
    rows.setTableName(table);
    rows.open();
    rows.first();
    if (rows.isEmpty()) {
        // An empty table still gives every field name a null value, with no id.
        for (const auto& field : rows.fields())
            record.read[field->name()] = db::Value();
        return;
    }
    record.id = rows.bookmark();
    record.read = rowValues(database, table, *record.id);
}

// The structure comes from the template in the data root.
void Thx42_dm::makePeriods(int language)
{
    qxctrldata.catalogue().createFrom("Periods", CompDBhx42.catalogue(), "Periods");
    fillPeriods(language);
}

void Thx42_dm::fillPeriods(int language)
{
    const QStringList names = periodNames(language);
    db::Table rows(qxctrldata, "Periods");
    db::Transaction transaction(qxctrldata);
    // Periods 1 to 12 get month names and period 13 the empty name.
    for (int period = 1; period <= 13; ++period)
        rows.insert({db::Value(period), db::Value(names[period - 1].toStdString())});
    transaction.commit();
}

void Thx42_dm::makeCtrl1()
{
    qxctrldata.catalogue().create(companydb::Schema::installed().table("ctrl1"));
    // One row holding the texts "Dollars" and "Cents".
    db::Table(qxctrldata, "ctrl1").insert({db::Value("Dollars"), db::Value("Cents")});
}

bool Thx42_dm::accountExists(int account)
{
    // The account is looked up by key in glm of the company folder database.
    return db::Table(qxctrldata, "glm").readByKey({db::Value(account)}).has_value();
}

std::vector<RecordEdit*> Thx42_dm::records()
{
    std::vector<RecordEdit*> all{&ctrl, &ctrl1};
    for (RecordEdit& period : periods)
        all.push_back(&period);
    all.push_back(&comp);
    return all;
}

} // namespace tamdesk::sysmgr
