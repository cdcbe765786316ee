/*
 * Walks and deletes the headers and lines of either table set named by a DocumentTables. Callers
 * build StoredDocument lists from forEachHeader, which reads headers in key order and can be
 * narrowed to one type. forEachLineOf matches such a list against the lines in one merged pass.
 * deleteDocuments uses that pass and the header identities to remove rows, and counts each removal
 * in RunWrites.
 */
#include "DocumentRows.h"

#include "db/Dataset.h"
#include "db/Table.h"

#include <algorithm>

namespace tamdesk::inv {

namespace {

// Joins a table prefix and a field name, e.g. "Fahdr_" and "doc" give "Fahdr_doc".
std::string field(const char* prefix, const char* name)
{
    return std::string(prefix) + name;
}

// The leading key that all of `documents` share: their number when there is one document, their
// type when they are of one type, nothing otherwise.
std::vector<db::Value> sharedKey(const std::vector<StoredDocument>& documents)
{
    const DocumentKey& first = documents.front().key;
    if (documents.size() == 1)
        return {first.doc, first.invoice};
    const bool oneType = std::all_of(documents.begin(), documents.end(),
                                     [&](const StoredDocument& document) { return document.key.doc == first.doc; });
    if (oneType)
        return {first.doc};
    return {};
}

} // namespace

const DocumentTables& currentDocuments()
{
    static const DocumentTables tables{"fahdr", "Fahdr_", "fadet", "Fadet_"};
    return tables;
}

const DocumentTables& historyDocuments()
{
    static const DocumentTables tables{"fahdra", "Fahdra_", "fadeta", "Fadeta_"};
    return tables;
}

void forEachHeader(db::Database& company, const DocumentTables& tables, const std::string& doc,
                   const std::function<void(db::Dataset&, const DocumentKey&)>& visit)
{
    db::Dataset headers(company);
    headers.setTableName(tables.headers);
    if (!doc.empty())
        headers.setRange({doc}, {doc});
    headers.open();
    const db::Field& type = headers.field(field(tables.headerPrefix, "doc"));
    const db::Field& number = headers.field(field(tables.headerPrefix, "invoice"));
    for (headers.first(); !headers.eof(); headers.next())
        visit(headers, {type.asText(), number.asText()});
}

void forEachLineOf(db::Database& company, const DocumentTables& tables, const std::vector<StoredDocument>& documents,
                   const std::function<void(db::Dataset&)>& visit)
{
    if (documents.empty())
        return;
    db::Dataset lines(company);
    lines.setTableName(tables.lines);
    // An empty key leaves the range open, so documents of mixed types read the whole lines table.
    if (const std::vector<db::Value> key = sharedKey(documents); !key.empty())
        lines.setRange(key, key);
    lines.open();
    const db::Field& type = lines.field(field(tables.linePrefix, "doc"));
    const db::Field& number = lines.field(field(tables.linePrefix, "invoice"));
    auto document = documents.begin();
    for (lines.first(); !lines.eof() && document != documents.end(); lines.next()) {
        const DocumentKey key{type.asText(), number.asText()};
        while (document != documents.end() && document->key < key)
            ++document;
        if (document != documents.end() && document->key == key)
            visit(lines);
    }
}

void deleteDocuments(db::Database& company, const DocumentTables& tables, const std::vector<StoredDocument>& documents,
                     RunWrites& writes)
{
    // Line identities are gathered first and removed afterwards, so no row is deleted while the
    // line dataset is still reading.
    std::vector<std::int64_t> lineIds;
    forEachLineOf(company, tables, documents, [&](db::Dataset& line) { lineIds.push_back(line.bookmark()); });
    db::Table lines(company, tables.lines);
    for (const std::int64_t id : lineIds) {
        lines.remove(id);
        writes.wrote();
    }
    db::Table headers(company, tables.headers);
    // Headers are removed after their lines, and each removal counts as one write.
    for (const StoredDocument& document : documents) {
        headers.remove(document.id);
        writes.wrote();
    }
}

} // namespace tamdesk::inv
