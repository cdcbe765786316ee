/*
 * Base for an entry's data module. It holds the company database and three datasets (parties,
 * chart of accounts and control record) and reads the period, the year-end flag and the control
 * account from the control record. The names of those fields come from the side's table set. A
 * derived module calls openSideTables and closeSideTables. The control getters read the current
 * record, so they assume openSideTables, or a later readControl, has placed it on the first row.
 */
#include "SideData.h"

#include "kit/ModuleInstance.h"

namespace tamdesk::arap {

SideData::SideData(db::Owner& owner, subledger::Side side, const char* dataModuleName)
    : Database1(owner), tables_(subledger::tablesOf(side))
{
    setObjectName(dataModuleName);
    Party.setTableName(tables_.parties);
    Accounts.setTableName("glm");
    Control.setTableName("ctrl");
}

void SideData::openSideTables(const std::filesystem::path& companyFolder)
{
    kit::ModuleInstance::pointAt(Database1, companyFolder);
    // Tables open as accounts, control, party and close in the reverse order.
    for (db::Dataset* table : {&Accounts, &Control, &Party})
        table->open();
    // The control record is read right after opening so that period() and the other getters answer
    // at once.
    readControl();
}

void SideData::closeSideTables()
{
    for (db::Dataset* table : {&Party, &Control, &Accounts})
        table->close();
    if (Database1.isOpen())
        Database1.close();
}

void SideData::readControl()
{
    Control.refresh();
    Control.first();
}

int SideData::period() const
{
    return int(Control.field(tables_.periodField).asInteger());
}

bool SideData::endOfYear() const
{
    return Control.field(tables_.endOfYearField).asBoolean();
}

std::int64_t SideData::controlAccount() const
{
    return Control.field(tables_.controlAccountField).asInteger();
}

QString SideData::monthOf(int period)
{
    // The Periods table is opened and closed on each call instead of being kept open with the
    // others.
    db::Dataset periods(Database1);
    periods.setTableName("Periods");
    periods.open();
    // A period with no row in Periods gives an empty month.
    const QString month = periods.findKey({db::Value(period)})
                              ? QString::fromStdString(periods.field("Period_mth").asText())
                              : QString();
    periods.close();
    return month;
}

std::optional<QString> SideData::accountDescription(std::int64_t account)
{
    // The look-up moves Accounts to the found record, and the description is read from that
    // record.
    if (!Accounts.findKey({db::Value(account)}))
        return std::nullopt;
    return QString::fromStdString(Accounts.field("Glm_description").asText());
}

QString SideData::partyField(const char* field) const
{
    // On an empty table nothing is read from the party's fields.
    return Party.isEmpty() ? QString() : QString::fromStdString(Party.field(field).asText());
}

} // namespace tamdesk::arap
