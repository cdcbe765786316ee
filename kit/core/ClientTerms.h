#pragma once
// The clients' payment terms. They are kept once for the whole installation, in the data root, so
// that terms added through their maintenance reach every company; a company folder's own copy of
// the table holds only the rows it was created with and is never read. Every reader of the terms
// (the client file, the document entry, the printed documents) goes through these two reads.
#include <QString>

#include <optional>
#include <vector>

namespace tamdesk::db {
class Database;
}

namespace tamdesk::kitcore {

struct ClientTerms {
    int code = 0;
    QString description;
    int days = 0; // an empty number of days is 0
    friend bool operator==(const ClientTerms&, const ClientTerms&) = default;
};

// Every terms of the data root, in the order of their codes.
std::vector<ClientTerms> readClientTerms(db::Database& dataRoot);

// The terms of a code in the data root, or nothing when there are none.
std::optional<ClientTerms> findClientTerms(db::Database& dataRoot, int code);

} // namespace tamdesk::kitcore
