/*
 * Holds the checks the master files share: a code test on its first character, zero-filling of
 * null numeric fields by their type, and the defaults of a new record. It also runs existence
 * queries on the client and supplier transaction tables, each stopping at one row.
 */
#include "MasterFileRules.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Value.h"

#include <cctype>

namespace tamdesk::arap {

namespace {
// `sql` reads one column of at most one row, with the code as its only parameter.
bool anyRow(db::Database& company, const char* sql, const std::string& code)
{
    db::Dataset rows(company);
    rows.setSql(sql);
    rows.setParam("code", db::Value(code));
    rows.open();
    const bool found = !rows.isEmpty();
    rows.close();
    return found;
}
} // namespace

bool codeRefused(std::string_view code)
{
    // The cast keeps isspace defined for bytes above 127; a tab counts as a blank, just like a
    // space.
    return code.empty() || std::isspace(static_cast<unsigned char>(code.front()));
}

void zeroEmptyNumbers(db::Dataset& record)
{
    for (const auto& field : record.fields()) {
        // Fields that are not data, not numeric, or already hold a value (0 included) are left as
        // they are.
        if (field->kind() != db::FieldKind::Data || !db::holdsNumber(field->type()) || !field->isNull())
            continue;
        if (field->type() == db::FieldType::Money)
            field->setAsMoney(db::Money());
        else if (field->type() == db::FieldType::Float)
            field->setAsFloat(0.0);
        else
            field->setAsInteger(0);
    }
}

void newRecordDefaults(db::Dataset& record, const char* createdField, QDate today)
{
    zeroEmptyNumbers(record);
    record.field(createdField).setAsDate(db::Date::fromQDate(today));
}

bool clientHasRows(db::Database& company, const std::string& code)
{
    return anyRow(company, "SELECT Car_client FROM car WHERE Car_client = :code LIMIT 1", code);
}

bool supplierHasRows(db::Database& company, const std::string& code)
{
    return anyRow(company, "SELECT Cap_supplier FROM cap WHERE Cap_supplier = :code LIMIT 1", code);
}

} // namespace tamdesk::arap
