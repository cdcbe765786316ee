#pragma once
// A statement template written into a company: its rich text under its name in the template table,
// then one row per tag definition in the tag table, as the statement editor keeps them.
#include <QString>

#include <string>
#include <vector>

class QTextDocument;

namespace tamdesk::db {
class Database;
}

namespace tamdesk::ledger {

// A tag row as stored: the field type as its list text ("04 Year to Date"), accounts one a line.
struct StoredTag {
    int number = 0;
    std::string fieldType;
    bool debit = true;
    int totalLevel = 1;
    std::string accounts;
};

// A text nesting tables deeper than MaxTableNesting is refused (std::runtime_error with the
// message in the user's language) before its rich text is made, and nothing is written.
void storeStatement(db::Database& company, const QString& name, const QTextDocument& text,
                    const std::vector<StoredTag>& tags);

} // namespace tamdesk::ledger
