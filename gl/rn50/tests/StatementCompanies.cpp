/*
 * Builds the fixtures the statement tests share, and compares a data root's files before and after
 * a run. addCashStatement writes a two-page template whose tags 1 to 3 are then described as
 * fields. setOpening and setCompanyPassword each open one table, find one row by key, change one
 * field and post it. storedFiles hashes every file under the data root and the companies' folders,
 * and changedFiles compares two such maps. The setters use ASSERT_TRUE, so they must be called
 * from inside a test.
 */
#include "StatementCompanies.h"

#include "ledger/StatementDocument.h"
#include "ledger/StatementStore.h"

#include "companydb/PasswordHash.h"
#include "companydb/Paths.h"
#include "core/Money.h"
#include "db/Dataset.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace tamdesk::gl::test {

void addCashStatement(db::Database& company)
{
    QTextDocument text;
    QTextCursor cursor(&text);
    cursor.insertText("Cash");
    // Each tag number put in the text here must equal the first value of one of the entries given
    // to storeStatement below, so that entry fills this spot.
    ledger::insertTag(cursor, 1);
    cursor.insertBlock();
    cursor.insertText("Total");
    ledger::insertTag(cursor, 2);
    cursor.insertBlock();
    // The page break puts "Period" on a second page, which is why the run test expects exactly two
    // pages.
    ledger::insertPageBreak(cursor);
    cursor.insertText("Period ");
    ledger::insertTag(cursor, 3);

    ledger::storeStatement(company, CashStatement, text,
                           {{1, "04 Year to Date", true, 0, "1010"},
                            {2, "10 Total Year to Date", false, 0, ""},
                            {3, "14 Period", true, 0, ""}});
}

void setOpening(db::Database& company, std::int64_t account, const char* amount)
{
    db::Dataset glm(company);
    glm.setTableName("glm");
    glm.open();
    // ASSERT_TRUE in a void helper returns only from this helper; the calling test is marked
    // failed but goes on.
    ASSERT_TRUE(glm.locate("Glm_account", {db::Value(account)}));
    glm.edit();
    glm.field("Glm_current14").setAsMoney(db::Money::fromText(amount));
    glm.post();
    glm.close();
}

void setCompanyPassword(db::Database& dataRoot, int code, const char* password)
{
    db::Dataset comp(dataRoot);
    comp.setTableName("comp.DB");
    comp.open();
    ASSERT_TRUE(comp.locate("Comp_Code", {db::Value(std::int64_t(code))}));
    comp.edit();
    comp.field("Comp_Passwd").setAsText(companydb::hashPassword(password));
    comp.post();
    comp.close();
}

StoredFiles storedFiles(const std::filesystem::path& dataRoot, std::initializer_list<int> companies)
{
    StoredFiles files;
    std::vector<std::filesystem::path> folders{dataRoot};
    for (int company : companies)
        folders.push_back(companydb::companyFolder(dataRoot, company));
    for (const auto& folder : folders) {
        QDirIterator it(QString::fromStdString(folder.string()), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            // Only names ending in -shm are skipped; a -wal file is still hashed, so writes not
            // yet checkpointed still show as a change.
            if (file.fileName().endsWith("-shm"))
                continue;
            // A file that cannot be opened fails the test, but it still gets a hash, that of the
            // empty bytes readAll returns.
            EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
            files[file.fileName()] = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
        }
    }
    return files;
}

QString changedFiles(const StoredFiles& before, const StoredFiles& after)
{
    QStringList changed;
    // A path in after that is new, or has another hash, is listed as it is; for example, before
    // {a:h1, b:h2} and after {a:h3, c:h4} give "a", "c", then "b (gone)" from the second loop.
    for (const auto& [path, hash] : after)
        if (const auto was = before.find(path); was == before.end() || was->second != hash)
            changed << path;
    for (const auto& [path, hash] : before)
        if (!after.contains(path))
            changed << path + " (gone)";
    return changed.join(u'\n');
}

} // namespace tamdesk::gl::test
