/*
 * Reads the dwpelts table of the database passed in, either whole or for one code, and turns each
 * row into ClientTerms.
 */
#include "ClientTerms.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Value.h"

namespace tamdesk::kitcore {

namespace {

ClientTerms termsAt(db::Dataset& terms)
{
    // A null days field reads as 0; the code and description are taken as stored.
    const db::Field& days = terms.field("Dwpelts_days");
    return {int(terms.field("Dwpelts_code").asInteger()), QString::fromStdString(terms.field("Dwpelts_desc").asText()),
            days.isNull() ? 0 : int(days.asInteger())};
}

} // namespace

std::vector<ClientTerms> readClientTerms(db::Database& dataRoot)
{
    db::Dataset terms(dataRoot);
    terms.setTableName("dwpelts");
    terms.open();
    std::vector<ClientTerms> all;
    for (terms.first(); !terms.eof(); terms.next())
        all.push_back(termsAt(terms));
    terms.close();
    return all;
}

std::optional<ClientTerms> findClientTerms(db::Database& dataRoot, int code)
{
    db::Dataset terms(dataRoot);
    terms.setTableName("dwpelts");
    // Limits the dataset to rows whose key equals the code; only the first such row is taken.
    terms.setRange({db::Value(code)}, {db::Value(code)});
    terms.open();
    std::optional<ClientTerms> found;
    if (!terms.isEmpty())
        found = termsAt(terms);
    terms.close();
    return found;
}

} // namespace tamdesk::kitcore
