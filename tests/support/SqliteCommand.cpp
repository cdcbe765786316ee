/*
 * Runs the sqlite3 shell on a database file opened read-only, with the query as its last argument,
 * and returns what it printed: split into rows by sqliteRows, or trimmed whole by sqliteText. A
 * failure is recorded without stopping the test.
 */
#include "SqliteCommand.h"

#include <QProcess>
#include <QString>

#include <gtest/gtest.h>

namespace tamdesk::test {

namespace {
QString answer(const std::filesystem::path& file, const std::string& sql)
{
    QProcess sqlite;
    sqlite.start("sqlite3", {"-readonly", QString::fromStdString(file.string()), QString::fromStdString(sql)});
    // A command still running after thirty seconds, or exiting non-zero, adds a failure; the
    // output read so far is still returned.
    if (!sqlite.waitForFinished(30000) || sqlite.exitCode() != 0)
        ADD_FAILURE() << "sqlite3 failed on " << sql << ": " << sqlite.readAllStandardError().toStdString();
    return QString::fromUtf8(sqlite.readAllStandardOutput());
}
} // namespace

std::vector<std::string> sqliteRows(const std::filesystem::path& file, const std::string& sql)
{
    std::vector<std::string> rows;
    // Empty parts are dropped, so "1|a\n2|b\n" gives two rows and an empty answer gives none.
    for (const QString& line : answer(file, sql).split('\n', Qt::SkipEmptyParts))
        rows.push_back(line.toStdString());
    return rows;
}

std::string sqliteText(const std::filesystem::path& file, const std::string& sql)
{
    return answer(file, sql).trimmed().toStdString();
}

} // namespace tamdesk::test
