// A statement run on two companies of one data root: its printed text read back by pdftotext for the
// current company alone and for both added together, a company with a password left out until its
// password is given, and every stored file the same afterwards.
#include "StatementRun.h"
#include "StatementCompanies.h"

#include "TempDir.h"

#include "kit/core/CompanyPassword.h"

#include "companydb/CompanyCreation.h"
#include "companydb/DataRootWriter.h"
#include "companydb/Paths.h"
#include "db/Database.h"
#include "db/Owner.h"
#include "l10n/Formatter.h"

#include <QFile>
#include <QGuiApplication>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <algorithm>

namespace tamdesk::gl {
namespace {

using namespace test;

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
    addCashStatement(first);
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
        setCompanyPassword(root, 2, "secret");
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
    const auto before = storedFiles(dataRoot, {1, 2});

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
    EXPECT_EQ(changedFiles(before, storedFiles(dataRoot, {1, 2})), "");
}

} // namespace
} // namespace tamdesk::gl
