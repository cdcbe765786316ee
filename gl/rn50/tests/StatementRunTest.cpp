// A statement run on two companies of one data root: its printed text read back by pdftotext for the
// current company alone and for both added together, a company with a password left out until its
// password is given, and every stored file the same afterwards.
#include "StatementRun.h"
#include "ExportedText.h"
#include "StatementCompanies.h"

#include "TempDir.h"

#include "kit/core/CompanyPassword.h"

#include "companydb/CompanyCreation.h"
#include "companydb/DataRootWriter.h"
#include "companydb/Paths.h"
#include "db/Database.h"
#include "db/Owner.h"
#include "db/Dataset.h"
#include "l10n/Formatter.h"
#include "ledger/StatementNesting.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace tamdesk::gl {
namespace {

using namespace test;
using tamdesk::test::pdfText;
using tamdesk::test::pdfToolOutput;

TEST(StatementRun, OneCompanyAndTwoAddedTogetherAndAPasswordAskedFirst)
{
    int argc = 1;
    char name[] = "statements";
    char* argv[] = {name, nullptr};
    // The Qt application must exist before documents are laid out and printed to PDF; argc
    // outlives it because QGuiApplication keeps a reference to it.
    QGuiApplication app(argc, argv);
    tamdesk::test::TempDir temp;
    const auto dataRoot = temp / "data";
    companydb::createDataRoot(dataRoot);
    // Acme sorts before Northwind, which is why statementCompanies is expected to list code 2
    // before code 1 below.
    companydb::createCompany(dataRoot, {1, "Northwind", 10, true});
    companydb::createCompany(dataRoot, {2, "Acme", 10, true});
    db::Owner owner;
    db::Database first(owner, companydb::companyFolder(dataRoot, 1));
    first.open();
    addCashStatement(first);
    // Company 1 alone holds 1234.56, expected in print as $1,235; adding company 2's 100.40 gives
    // 1334.96, expected as $1,335.
    setOpening(first, 1010, "1234.56");
    {
        // The block ends this Database once company 2's opening balance is written; the run opens
        // that company again by itself.
        db::Database second(owner, companydb::companyFolder(dataRoot, 2));
        second.open();
        setOpening(second, 1010, "100.40");
        second.close();
    }
    {
        db::Database root(owner, dataRoot);
        root.open();
        // Only company 2 gets a password, so only it can cause a question; company 1 is the one
        // the statement runs from.
        setCompanyPassword(root, 2, "secret");
        std::vector<int> order;
        for (const auto& company : statementCompanies(root))
            order.push_back(company.code);
        EXPECT_EQ(order, (std::vector<int>{2, 1})); // by name, kept by number
        root.close();
    }
    // The hash is read back through statementCompanies, the same list the run reads, so mayOpen
    // checks answers against the stored hash.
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
    // The snapshot is taken after every setup write, so the check at the end sees only what
    // running and printing changed.
    const auto before = storedFiles(dataRoot, {1, 2});

    struct Case {
        const char* name;
        std::vector<int> companies;
        std::vector<std::optional<std::string>> answers;
        const char* firstPage; // empty: no statement
        int questions;
    };
    // In the second case "Secret" differs in case from the stored password, so a second question
    // is asked and "secret" opens company 2. In the third case the only answer is nullopt, a
    // refusal, and the run must then return no document at all, not one for company 1 alone.
    const Case cases[] = {
        {"the current company alone", {1}, {}, "Cash $1,235 Total ($1,235)", 0},
        {"both, the password given after a wrong one", {1, 2}, {"Secret", "secret"}, "Cash $1,335 Total ($1,335)", 2},
        {"both, the password refused", {1, 2}, {std::nullopt}, "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::size_t asked = 0;
        // Company 2 is checked against its stored hash and other codes against an empty one. asked
        // counts the answers taken, and once they run out the prompt answers nullopt.
        const auto mayOpen = [&](int code) {
            return kitcore::companyPasswordGiven(code == 2 ? secondHash : std::string(), code, 1,
                                                 [&]() -> std::optional<std::string> {
                                                     return asked < c.answers.size() ? c.answers[asked++] : std::nullopt;
                                                 });
        };
        const auto filled = runStatement(first, dataRoot, {"Cash position", "31/03/2026", "3", c.companies}, mayOpen,
                                         formatter);
        // Counting the prompts makes an extra or a missing question fail the case even when the
        // result is right.
        EXPECT_EQ(int(asked), c.questions);
        if (!*c.firstPage) {
            EXPECT_EQ(filled, nullptr);
            continue;
        }
        ASSERT_NE(filled, nullptr);
        const QString path = QString::fromStdString((temp / "statement.pdf").string());
        ASSERT_TRUE(ledger::writeStatementPdf(*filled, path));
        // pdftotext ends each page with a form feed; SkipEmptyParts drops the empty piece after
        // the last page, so the one page break gives exactly two pages.
        const QStringList pages = pdfText(path).split(u'\f', Qt::SkipEmptyParts);
        ASSERT_EQ(pages.size(), 2);
        EXPECT_TRUE(pages[0].simplified().contains(c.firstPage)) << pages[0].toStdString();
        EXPECT_FALSE(pages[0].contains("field#"));
        EXPECT_TRUE(pages[1].simplified().contains("Period 3")) << pages[1].toStdString();
        QFile::remove(path);
    }
    // An empty date with period 15 must make the run return no document rather than print one.
    EXPECT_EQ(runStatement(first, dataRoot, {"Cash position", "", "15", {1}}, [](int) { return true; }, formatter),
              nullptr);
    first.close();
    // Every stored file must hash as before: running and printing statements, asking passwords
    // included, may leave no write behind.
    EXPECT_EQ(changedFiles(before, storedFiles(dataRoot, {1, 2})).toStdString(), "");
}

// A company with one statement of the given rich text, and what is needed to run it.
class StoredTemplate : public ::testing::Test {
protected:
    // The company member is built for company 1's folder before SetUp runs; it can only be opened
    // here, after createCompany has made the company.
    void SetUp() override
    {
        companydb::createDataRoot(dataRoot);
        companydb::createCompany(dataRoot, {1, "Northwind", 10, true});
        company.open();
    }

    // Runs the text stored as a statement of its own, as the designer stores it.
    std::unique_ptr<QTextDocument> run(const QString& html)
    {
        // The counter gives each call its own statement name, so several runs in one test each
        // store a new row.
        const QString statement = QString("Stored %1").arg(++stored);
        db::Dataset rnfo(company);
        rnfo.setTableName("rnfo");
        rnfo.open();
        rnfo.append();
        rnfo.field("Rnfo_name").setAsText(statement.toStdString());
        rnfo.field("Rnfo_text").setAsText(html.toStdString());
        rnfo.post();
        rnfo.close();
        return runStatement(company, dataRoot, {statement, "31/03/2026", "3", {1}}, [](int) { return true; },
                            l10n::Formatter());
    }

    // The statement's PDF, and the sizes ("300x300") of the images pdfimages lists in it.
    std::pair<QByteArray, QStringList> printed(const QString& html)
    {
        const auto filled = run(html);
        EXPECT_NE(filled, nullptr);
        const QString path = QString::fromStdString((temp / "statement.pdf").string());
        EXPECT_TRUE(filled && ledger::writeStatementPdf(*filled, path));
        QFile file(path);
        // The open result is not checked; if the PDF is missing, readAll gives empty bytes and the
        // EXPECT above has already failed.
        file.open(QIODevice::ReadOnly);
        // Two heading lines, then one line per image: page, number, type, width, height, ...
        QStringList sizes;
        const QStringList lines = pdfToolOutput("pdfimages", {"-list", path}).split(u'\n', Qt::SkipEmptyParts);
        // After the two heading lines, columns 2, 3 and 4 of each row hold type, width and height,
        // so "1 0 image 300 300 rgb ..." becomes "300x300".
        for (const QString& line : lines.mid(2)) {
            const QStringList columns = line.simplified().split(u' ');
            if (columns.size() > 4 && columns[2] == "image")
                sizes << columns[3] + "x" + columns[4];
        }
        return {file.readAll(), sizes};
    }

    // Members are built in the order declared: argc and argv before the application that refers to
    // them, temp before the dataRoot made from it, and owner before the database that takes it.
    int argc = 1;
    char name[10] = "templates";
    char* argv[2] = {name, nullptr};
    QGuiApplication app{argc, argv};
    tamdesk::test::TempDir temp;
    std::filesystem::path dataRoot = temp / "data";
    db::Owner owner;
    db::Database company{owner, companydb::companyFolder(dataRoot, 1)};
    int stored = 0;
};

// Opens `levels` tables with inner in the innermost and closes them all; levels 2 gives
// <table><tr><td><table><tr><td>inner</td></tr></table></td></tr></table>.
QString nestedTables(int levels, const QString& inner)
{
    return "<table><tr><td>" + QStringLiteral("<table><tr><td>").repeated(levels - 1) + inner
           + QStringLiteral("</td></tr></table>").repeated(levels);
}

TEST_F(StoredTemplate, TablesNestedBeyondTheLimitAreRefusedBeforeTheyAreLaidOutAndANormalTemplatePrints)
{
    // One level over MaxTableNesting and a far deeper 3000 must both throw before layout, with the
    // message checked below.
    for (const int levels : {ledger::MaxTableNesting + 1, 3000}) {
        SCOPED_TRACE(levels);
        try {
            run(nestedTables(levels, "Deep"));
            ADD_FAILURE() << "a template nesting tables too deep was laid out";
        } catch (const std::runtime_error& refused) {
            EXPECT_TRUE(std::string(refused.what()).starts_with("This statement nests tables more than 6 deep."))
                << refused.what();
        }
    }
    // Two levels, within the limit, must still lay out and print both texts.
    const auto filled = run("<p>Cash</p>" + nestedTables(2, "Nested"));
    ASSERT_NE(filled, nullptr);
    const QString path = QString::fromStdString((temp / "statement.pdf").string());
    ASSERT_TRUE(ledger::writeStatementPdf(*filled, path));
    const QString text = pdfText(path).simplified();
    EXPECT_TRUE(text.contains("Cash") && text.contains("Nested")) << text.toStdString();
}

TEST_F(StoredTemplate, AnImageNamingAFileOfTheDiskPrintsWithoutItAndAnImageStoredInTheTemplatePrints)
{
    // A picture of noise, which no compression makes small.
    QImage noise(300, 300, QImage::Format_RGB32);
    // A linear congruential sequence with a fixed seed gives the same noise on every run; the
    // shift keeps its higher bits as the pixel's colour.
    std::uint32_t seed = 12345;
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, (seed = seed * 1664525u + 1013904223u) >> 8);
    const QString file = QString::fromStdString((temp / "private.png").string());
    ASSERT_TRUE(noise.save(file));
    // At over 200000 bytes on disk, the picture would make an embedding PDF far more than the
    // 20000 bytes allowed below.
    ASSERT_GT(QFileInfo(file).size(), 200000);

    const auto [plain, noImages] = printed("<p>Cash</p>");
    const auto [naming, named] = printed("<p>Cash <img src=\"" + file + "\"></p>");
    // At most the empty picture drawn in its place.
    EXPECT_FALSE(named.contains("300x300")) << named.join(u' ').toStdString();
    EXPECT_LT(naming.size(), plain.size() + 20000);

    QBuffer png;
    png.open(QIODevice::WriteOnly);
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    red.save(&png, "PNG");
    // An image held in the template as a data: URL must be embedded, and pdfimages must list it
    // once at 8x8.
    const auto [holding, held] =
        printed("<p>Cash <img src=\"data:image/png;base64," + QString::fromLatin1(png.data().toBase64()) + "\"></p>");
    EXPECT_EQ(held, QStringList{"8x8"});
}

} // namespace
} // namespace tamdesk::gl
