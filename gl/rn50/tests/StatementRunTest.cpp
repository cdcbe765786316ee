// A statement run on two companies of one data root: its printed text read back by pdftotext for the
// current company alone and for both added together, a company with a password left out until its
// password is given, and every stored file the same afterwards.
#include "StatementRun.h"

#include "TempDir.h"

#include "ledger/StatementDocument.h"
#include "kit/core/CompanyPassword.h"

#include "companydb/CompanyCreation.h"
#include "companydb/DataRootWriter.h"
#include "companydb/PasswordHash.h"
#include "companydb/Paths.h"
#include "core/Money.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Owner.h"
#include "l10n/Formatter.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace tamdesk::gl {
namespace {

QString pdfText(const QString& path)
{
    QProcess reader;
    reader.start("pdftotext", {"-layout", path, "-"});
    EXPECT_TRUE(reader.waitForFinished(30000));
    return QString::fromUtf8(reader.readAllStandardOutput());
}

std::map<QString, QByteArray> storedFiles(const std::filesystem::path& folder)
{
    std::map<QString, QByteArray> files;
    QDirIterator it(QString::fromStdString(folder.string()), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        file.open(QIODevice::ReadOnly);
        files[file.fileName()] = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
    }
    return files;
}

void setOpening(db::Database& company, std::int64_t account, const char* amount)
{
    db::Dataset glm(company);
    glm.setTableName("glm");
    glm.open();
    ASSERT_TRUE(glm.locate("Glm_account", {db::Value(account)}));
    glm.edit();
    glm.field("Glm_current14").setAsMoney(db::Money::fromText(amount));
    glm.post();
    glm.close();
}

void addStatement(db::Database& company)
{
    QTextDocument text;
    QTextCursor cursor(&text);
    cursor.insertText("Cash");
    ledger::insertTag(cursor, 1);
    cursor.insertBlock();
    cursor.insertText("Total");
    ledger::insertTag(cursor, 2);
    cursor.insertBlock();
    ledger::insertPageBreak(cursor);
    cursor.insertText("Period ");
    ledger::insertTag(cursor, 3);

    db::Dataset rnfo(company);
    rnfo.setTableName("rnfo");
    rnfo.open();
    rnfo.append();
    rnfo.field("Rnfo_name").setAsText("Cash position");
    rnfo.field("Rnfo_text").setAsText(text.toHtml().toStdString());
    rnfo.post();
    rnfo.close();

    db::Dataset tags(company);
    tags.setTableName("rnfotag");
    tags.open();
    const struct {
        int tag;
        const char* type;
        bool debit;
        const char* accounts;
    } rows[] = {{1, "04 Year to Date", true, "1010"}, {2, "10 Total Year to Date", false, ""}, {3, "14 Period", true, ""}};
    for (const auto& row : rows) {
        tags.append();
        tags.field("Rnfotag_name").setAsText("Cash position");
        tags.field("Rnfotag_tag").setAsInteger(row.tag);
        tags.field("Rnfotag_field_type").setAsText(row.type);
        tags.field("Rnfotag_dbcr").setAsBoolean(row.debit);
        tags.field("Rnfotag_total_level").setAsInteger(0);
        tags.field("Rnfotag_account_list").setAsText(row.accounts);
        tags.post();
    }
    tags.close();
}

void setPassword(db::Database& root, int code, const char* password)
{
    db::Dataset comp(root);
    comp.setTableName("comp.DB");
    comp.open();
    ASSERT_TRUE(comp.locate("Comp_Code", {db::Value(std::int64_t(code))}));
    comp.edit();
    comp.field("Comp_Passwd").setAsText(companydb::hashPassword(password));
    comp.post();
    comp.close();
}

TEST(StatementRun, OneCompanyAndTwoAddedTogetherAndAPasswordAskedFirst)
{
    int argc = 1;
    char name[] = "statements";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    tamdesk::test::TempDir temp;
    const auto dataRoot = temp / "data";
    companydb::createDataRoot(dataRoot);
    companydb::createCompany(dataRoot, {1, "Northwind", 10, true});
    companydb::createCompany(dataRoot, {2, "Acme", 10, true});
    db::Owner owner;
    db::Database first(owner, companydb::companyFolder(dataRoot, 1));
    first.open();
    addStatement(first);
    setOpening(first, 1010, "1234.56");
    {
        db::Database second(owner, companydb::companyFolder(dataRoot, 2));
        second.open();
        setOpening(second, 1010, "100.40");
        second.close();
    }
    {
        db::Database root(owner, dataRoot);
        root.open();
        setPassword(root, 2, "secret");
        std::vector<int> order;
        for (const auto& company : statementCompanies(root))
            order.push_back(company.code);
        EXPECT_EQ(order, (std::vector<int>{2, 1})); // by name, kept by number
        root.close();
    }
    const std::string secondHash = [&] {
        db::Database root(owner, dataRoot);
        root.open();
        std::string hash;
        for (const auto& company : statementCompanies(root))
            if (company.code == 2)
                hash = company.passwordHash;
        root.close();
        return hash;
    }();
    const auto names = statementNames(first);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_NE(std::find(names.begin(), names.end(), "Cash position"), names.end());

    l10n::FormatSettings formats;
    formats.currencyString = "$";
    const l10n::Formatter formatter(formats);
    const auto before = storedFiles(dataRoot);

    struct Case {
        const char* name;
        std::vector<int> companies;
        std::vector<std::optional<std::string>> answers;
        const char* firstPage; // empty: no statement
        int questions;
    };
    const Case cases[] = {
        {"the current company alone", {1}, {}, "Cash $1,235 Total ($1,235)", 0},
        {"both, the password given after a wrong one", {1, 2}, {"Secret", "secret"}, "Cash $1,335 Total ($1,335)", 2},
        {"both, the password refused", {1, 2}, {std::nullopt}, "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::size_t asked = 0;
        const auto mayOpen = [&](int code) {
            return kitcore::companyPasswordGiven(code == 2 ? secondHash : std::string(), code, 1,
                                                 [&]() -> std::optional<std::string> {
                                                     return asked < c.answers.size() ? c.answers[asked++] : std::nullopt;
                                                 });
        };
        const auto filled = runStatement(first, dataRoot, {"Cash position", "31/03/2026", "3", c.companies}, mayOpen,
                                         formatter);
        EXPECT_EQ(int(asked), c.questions);
        if (!*c.firstPage) {
            EXPECT_EQ(filled, nullptr);
            continue;
        }
        ASSERT_NE(filled, nullptr);
        const QString path = QString::fromStdString((temp / "statement.pdf").string());
        ASSERT_TRUE(ledger::writeStatementPdf(*filled, path));
        const QStringList pages = pdfText(path).split(u'\f', Qt::SkipEmptyParts);
        ASSERT_EQ(pages.size(), 2);
        EXPECT_TRUE(pages[0].simplified().contains(c.firstPage)) << pages[0].toStdString();
        EXPECT_FALSE(pages[0].contains("field#"));
        EXPECT_TRUE(pages[1].simplified().contains("Period 3")) << pages[1].toStdString();
        QFile::remove(path);
    }
    EXPECT_EQ(runStatement(first, dataRoot, {"Cash position", "", "15", {1}}, [](int) { return true; }, formatter),
              nullptr);
    first.close();
    EXPECT_EQ(storedFiles(dataRoot), before);
}

} // namespace
} // namespace tamdesk::gl
