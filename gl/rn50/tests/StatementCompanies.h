#pragma once
// What the statement tests share: a statement "Cash position" with its tags written into a company,
// opening balances and company passwords set, a folder's files by SHA-256, and a PDF read back by
// pdftotext. The statement prints "Cash" with account 1010 year to date, "Total" as a credit total of
// level 1, a page break, then "Period" with the period.
#include "db/Database.h"

#include <QByteArray>
#include <QString>

#include <filesystem>
#include <map>

namespace tamdesk::gl::test {

inline const QString CashStatement = QStringLiteral("Cash position");

void addCashStatement(db::Database& company);
void setOpening(db::Database& company, std::int64_t account, const char* amount);
void setCompanyPassword(db::Database& dataRoot, int code, const char* password);

// Every file under the folder, by path, with its SHA-256.
std::map<QString, QByteArray> storedFiles(const std::filesystem::path& folder);
// The text of a PDF, pages separated by form feeds, as pdftotext lays it out.
QString pdfText(const QString& path);

} // namespace tamdesk::gl::test
