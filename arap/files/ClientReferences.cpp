/*
 * Reads the references a client names through keyed queries that bind the code as a parameter.
 * Salesreps come from the company database; territories and terms come from the data root, the
 * terms through the kit's lookup. It also reads the five price list names from the company's
 * control table.
 */
#include "ClientReferences.h"

#include "kit/core/ClientTerms.h"

#include "db/Dataset.h"
#include "db/Value.h"

namespace tamdesk::arap {

namespace {
// Runs `sql` with its one parameter :code; `read` sees the first row, when there is one.
bool readRow(db::Database& database, const char* sql, const db::Value& code,
             const std::function<void(db::Dataset&)>& read = {})
{
    db::Dataset rows(database);
    rows.setSql(sql);
    rows.setParam("code", code);
    rows.open();
    // Whether a row came back is taken before closing, so the dataset is closed on both paths.
    const bool found = !rows.isEmpty();
    if (found && read)
        read(rows);
    rows.close();
    return found;
}
} // namespace

bool ClientTables::salesrepExists(const std::string& code)
{
    return readRow(company_, "SELECT Slsm_code FROM slsm WHERE Slsm_code = :code", db::Value(code));
}

bool ClientTables::territoryExists(const std::string& code)
{
    return readRow(dataRoot_, "SELECT Dwmusk_code FROM dwmusk WHERE Dwmusk_code = :code", db::Value(code));
}

std::optional<int> ClientTables::termDays(int code)
{
    if (const auto terms = kitcore::findClientTerms(dataRoot_, code))
        return terms->days;
    return std::nullopt;
}

std::array<QString, 5> readPriceListNames(db::Database& company)
{
    std::array<QString, 5> names;
    db::Dataset control(company);
    control.setTableName("ctrl");
    control.open();
    // Only the first control record is read; with none, every name stays an empty QString.
    control.first();
    if (!control.eof())
        for (int list = 1; list <= 5; ++list)
            names[size_t(list - 1)]
                = QString::fromStdString(control.field("Ctrl_pl_name" + std::to_string(list)).asText());
    control.close();
    return names;
}

} // namespace tamdesk::arap
