#pragma once
// What the statement tests share: a statement "Cash position" with its tags written into a company,
// opening balances and company passwords set, a folder's files by SHA-256, and a PDF read back by
// pdftotext. The statement prints "Cash" with account 1010 year to date, "Total" as a credit total of
// level 1, a page break, then "Period" with the period.
#include "db/Database.h"

#include <QByteArray>
#include <QString>

#include <filesystem>
#include <initializer_list>
#include <map>

namespace tamdesk::gl::test {

inline const QString CashStatement = QStringLiteral("Cash position");

void addCashStatement(db::Database& company);
void setOpening(db::Database& company, std::int64_t account, const char* amount);
void setCompanyPassword(db::Database& dataRoot, int code, const char* password);

// Every stored file of the data root and of the companies' folders (beside it), by path, with its
// SHA-256. SQLite's WAL index ("-shm") is left out: it is shared memory into which every reader
// writes its read mark, and holds nothing stored.
using StoredFiles = std::map<QString, QByteArray>;
StoredFiles storedFiles(const std::filesystem::path& dataRoot, std::initializer_list<int> companies);
// The files added, changed or gone between two looks, one a line; empty when none.
QString changedFiles(const StoredFiles& before, const StoredFiles& after);

} // namespace tamdesk::gl::test
