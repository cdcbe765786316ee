#include "TEntry_dm.h"

#include "kit/ModuleInstance.h"

namespace tamdesk::arap {

TEntry_dm::TEntry_dm(db::Owner& owner, const EntrySide& entrySide) : side(entrySide), Database1(owner)
{
    setObjectName(side.dataModuleName);
    Party.setTableName(side.tables().parties);
    Party2.setTableName(side.tables().parties);
    Accounts.setTableName("glm");
    Control.setTableName("ctrl");
}

void TEntry_dm::open(const std::filesystem::path& companyFolder)
{
    kit::ModuleInstance::pointAt(Database1, companyFolder);
    for (db::Dataset* table : {&Accounts, &Control, &Party, &Party2})
        table->open();
    readControl();
}

void TEntry_dm::close()
{
    for (db::Dataset* table : {&Party2, &Party, &Control, &Accounts})
        table->close();
    if (Database1.isOpen())
        Database1.close();
}

void TEntry_dm::readControl()
{
    Control.refresh();
    Control.first();
}

int TEntry_dm::period() const
{
    return int(Control.field(side.tables().periodField).asInteger());
}

bool TEntry_dm::endOfYear() const
{
    return Control.field(side.tables().endOfYearField).asBoolean();
}

std::int64_t TEntry_dm::controlAccount() const
{
    return Control.field(side.tables().controlAccountField).asInteger();
}

std::array<std::int64_t, 9> TEntry_dm::startAccounts() const
{
    std::array<std::int64_t, 9> accounts{};
    accounts[0] = controlAccount();
    for (int n = 1; n <= 8; ++n)
        accounts[std::size_t(n)] = Control.field(side.tables().distributionField + std::to_string(n)).asInteger();
    return accounts;
}

QString TEntry_dm::monthOf(int period)
{
    db::Dataset periods(Database1);
    periods.setTableName("Periods");
    periods.open();
    const QString month = periods.findKey({db::Value(period)})
                              ? QString::fromStdString(periods.field("Period_mth").asText())
                              : QString();
    periods.close();
    return month;
}

std::optional<QString> TEntry_dm::accountDescription(std::int64_t account)
{
    if (!Accounts.findKey({db::Value(account)}))
        return std::nullopt;
    return QString::fromStdString(Accounts.field("Glm_description").asText());
}

bool TEntry_dm::findParty(const QString& code)
{
    if (code.isEmpty() || !Party.findKey({db::Value(code.toStdString())}))
        return false;
    Party2.findKey({db::Value(code.toStdString())});
    return true;
}

QString TEntry_dm::partyCode() const
{
    return partyField(side.codeField);
}

QString TEntry_dm::partyField(const char* field) const
{
    return Party.isEmpty() ? QString() : QString::fromStdString(Party.field(field).asText());
}

int TEntry_dm::dueDays(const db::Dataset& view) const
{
    return view.isEmpty() ? 0 : int(view.field(side.dueDaysField).asInteger());
}

} // namespace tamdesk::arap
