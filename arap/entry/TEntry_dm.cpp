/*
 * Opens the side's own tables plus Party2, a second view of the same parties table, and closes
 * them in reverse order. findParty moves Party onto a code and then Party2 onto the same code.
 * dueDays reads the terms of whichever view it is given, and startAccounts reads the control
 * record.
 */
#include "TEntry_dm.h"

namespace tamdesk::arap {

TEntry_dm::TEntry_dm(db::Owner& owner, const EntrySide& entrySide)
    : SideData(owner, entrySide.side, entrySide.dataModuleName), side(entrySide)
{
    Party2.setTableName(side.tables().parties);
}

void TEntry_dm::open(const std::filesystem::path& companyFolder)
{
    openSideTables(companyFolder);
    Party2.open();
}

void TEntry_dm::close()
{
    Party2.close();
    closeSideTables();
}

// Row 1 gets the control account; rows 2 to 9 take the control record's distribution fields
// suffixed 1 to 8.
std::array<std::int64_t, 9> TEntry_dm::startAccounts() const
{
    std::array<std::int64_t, 9> accounts{};
    accounts[0] = controlAccount();
    for (int n = 1; n <= 8; ++n)
        accounts[std::size_t(n)] = Control.field(side.tables().distributionField + std::to_string(n)).asInteger();
    return accounts;
}

bool TEntry_dm::findParty(const QString& code)
{
    // Party2 is moved only after Party has found the code; an empty code finds nothing.
    if (code.isEmpty() || !Party.findKey({db::Value(code.toStdString())}))
        return false;
    Party2.findKey({db::Value(code.toStdString())});
    return true;
}

QString TEntry_dm::partyCode() const
{
    return partyField(side.codeField);
}

int TEntry_dm::dueDays(const db::Dataset& view) const
{
    return view.isEmpty() ? 0 : int(view.field(side.dueDaysField).asInteger());
}

} // namespace tamdesk::arap
