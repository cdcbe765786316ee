#pragma once
// Inside the library: the current and history document tables by name, and the passes over them
// that the runs share. Headers and lines are read in their primary-key order (type, number, line)
// and written by identity.
#include "RunWrites.h"

#include <compare>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tamdesk::db {
class Database;
class Dataset;
}

namespace tamdesk::inv {

struct DocumentTables {
    const char* headers;      // "fahdr", "fahdra"
    const char* headerPrefix; // "Fahdr_", "Fahdra_"
    const char* lines;        // "fadet", "fadeta"
    const char* linePrefix;   // "Fadet_", "Fadeta_"
};

const DocumentTables& currentDocuments();
const DocumentTables& historyDocuments();

struct DocumentKey {
    std::string doc;
    std::string invoice;
    auto operator<=>(const DocumentKey&) const = default;
};

struct StoredDocument {
    DocumentKey key;
    std::int64_t id = 0; // the header's identity
};

// Every header of `tables` (of type `doc` only, unless it is empty) in key order; `visit` reads
// the dataset's current row.
void forEachHeader(db::Database& company, const DocumentTables& tables, const std::string& doc,
                   const std::function<void(db::Dataset& header, const DocumentKey& key)>& visit);

// The lines of `documents` (in key order), in key order: one ordered pass over the lines of their
// types. `visit` reads the dataset's current line.
void forEachLineOf(db::Database& company, const DocumentTables& tables, const std::vector<StoredDocument>& documents,
                   const std::function<void(db::Dataset& line)>& visit);

// Deletes `documents` (in key order) with all their lines.
void deleteDocuments(db::Database& company, const DocumentTables& tables, const std::vector<StoredDocument>& documents,
                     RunWrites& writes);

} // namespace tamdesk::inv
