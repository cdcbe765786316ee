// A statement filled from one company and from two added together, printed to PDF and read back by
// pdftotext; the template stays as it was.
#include "statements/StatementPrint.h"
#include "ExportedText.h"

#include "ledger/StatementDocument.h"

#include "LedgerCompany.h"
#include "TempDir.h"

#include "l10n/Formatter.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace tamdesk::ledger {
namespace {

using test::money;
using tamdesk::test::pdfText;

// A ledger holding one entry, added under 1000, the number listed in tag 1's definition below;
// only the first slot of the current column is set.
CompanyLedger companyWithCash(const char* opening)
{
    CompanyLedger company;
    CompanyLedger::Columns columns{};
    // Columns{} value-initialises, so every other column and slot stays at zero.
    columns[size_t(ColumnSet::Current)][0] = money(opening);
    company.add(1000, columns);
    return company;
}

TEST(StatementPrint, OneCompanyAndTwoAddedTogetherPrintTheirAmountsPageByPage)
{
    int argc = 1;
    char name[] = "statement";
    char* argv[] = {name, nullptr};
    // The application must exist before any text document is laid out or printed; it lives for the
    // whole test.
    QGuiApplication app(argc, argv);

    // The template has two page pieces. The first holds Cash and Assets with tags 1 and 2; after
    // the page break, the second holds the date and period tags 3 and 4.
    QTextDocument statementTemplate;
    QTextCursor cursor(&statementTemplate);
    cursor.insertText("Cash");
    insertTag(cursor, 1);
    cursor.insertBlock();
    cursor.insertText("Assets");
    insertTag(cursor, 2);
    cursor.insertBlock();
    insertPageBreak(cursor);
    cursor.insertText("Dated ");
    insertTag(cursor, 3);
    cursor.insertText(" period ");
    insertTag(cursor, 4);
    // Kept to prove at the end that filling never changes the template.
    const QString before = statementTemplate.toHtml();

    StatementFill fill;
    fill.tags = {{1, {1, 4, true, 1, {1000}}}, {2, {2, 10, false, 1, {}}}, {3, {3, 13, true, 1, {}}},
                 {4, {4, 14, true, 1, {}}}};
    fill.presentationDate = "31/03/2026";
    fill.period = "3";
    l10n::FormatSettings formats;
    formats.currencyString = "$";
    const l10n::Formatter formatter(formats);
    // 1234.56 prints as $1,235. Added to 100.40 it makes 1334.96, which prints as $1,335.
    const auto first = companyWithCash("1234.56");
    const auto second = companyWithCash("100.40");
    // The map iterates by ascending number, so the tags are passed in number order.
    std::vector<TagDefinition> inOrder;
    for (const auto& [number, tag] : fill.tags)
        inOrder.push_back(tag);

    tamdesk::test::TempDir temp;
    struct Case {
        std::vector<const CompanyLedger*> companies;
        const char* cash;
        const char* assets; // a credit tag: the sign reversed
    };
    const Case cases[] = {{{&first}, "$1,235", "($1,235)"}, {{&first, &second}, "$1,335", "($1,335)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cash);
        fill.amounts = statementAmounts(inOrder, c.companies, 3);
        const auto filled = filledStatement(statementTemplate, fill, formatter);
        // Both cases write the same path; the second file replaces the first.
        const QString path = QString::fromStdString((temp / "statement.pdf").string());
        ASSERT_TRUE(writeStatementPdf(*filled, path));
        // pdftotext ends each page with a form feed. Skipping empty parts drops what follows the
        // last one, leaving one element per printed piece.
        const QStringList pages = pdfText(path).split(u'\f', Qt::SkipEmptyParts);
        ASSERT_EQ(pages.size(), 2);
        EXPECT_TRUE(pages[0].simplified().contains(QString("Cash %1").arg(c.cash))) << pages[0].toStdString();
        EXPECT_TRUE(pages[0].simplified().contains(QString("Assets %1").arg(c.assets))) << pages[0].toStdString();
        // Neither tag markers nor page-break markers may reach the printout.
        EXPECT_FALSE(pages[0].contains("field#"));
        EXPECT_FALSE(pages.join("").contains("Page Break"));
        EXPECT_TRUE(pages[1].simplified().contains("Dated 31/03/2026 period 3")) << pages[1].toStdString();
        // The tag's place holds the amount right-aligned in 17 characters.
        EXPECT_TRUE(filled->toPlainText().contains(QString("Cash") + QString(17 - int(strlen(c.cash)), u' ') + c.cash));
    }
    // Two fills later the template's HTML is unchanged.
    EXPECT_EQ(statementTemplate.toHtml(), before);

    // Filled with the last case's amounts; on the clipboard each page-break marker becomes that
    // many blanks.
    const auto forClipboard = clipboardStatement(*filledStatement(statementTemplate, fill, formatter));
    EXPECT_FALSE(forClipboard->toPlainText().contains(PageBreakText));
    EXPECT_TRUE(forClipboard->toPlainText().contains(QString(PageBreakLength, u' ') + "Dated"));
}

} // namespace
} // namespace tamdesk::ledger

namespace tamdesk::ledger {
namespace {

// A piece longer than a page runs on over the next pages, every line printed once; a template that
// ends with a page break gives an empty last page.
TEST(StatementPrint, ALongPieceRunsOnOverPagesAndATrailingPageBreakGivesAnEmptyPage)
{
    int argc = 1;
    char name[] = "statement";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);

    QTextDocument filled;
    QTextCursor cursor(&filled);
    // 150 lines are more than one Letter page holds, so the first piece must run on.
    constexpr int lines = 150;
    for (int line = 1; line <= lines; ++line) {
        cursor.insertText(QString("Line %1 of the notes").arg(line));
        cursor.insertBlock();
    }
    insertPageBreak(cursor);
    cursor.insertText("Last words");
    cursor.insertBlock();
    // The trailing page break opens a last piece with nothing in it.
    insertPageBreak(cursor);

    tamdesk::test::TempDir temp;
    const QString path = QString::fromStdString((temp / "long.pdf").string());
    ASSERT_TRUE(writeStatementPdf(filled, path));
    const QString text = pdfText(path);
    const QStringList pages = text.split(u'\f');
    // pdftotext ends every page with a form feed: the last element is what follows the last page.
    ASSERT_GE(pages.size(), 5) << text.toStdString();
    const int printed = int(pages.size()) - 1;
    EXPECT_TRUE(pages[printed - 1].trimmed().isEmpty()) << pages[printed - 1].toStdString();
    EXPECT_EQ(pages[printed - 2].trimmed(), "Last words");
    // Counting each line once catches a line lost at a page cut as well as one printed on both
    // sides of it.
    for (int line = 1; line <= lines; ++line)
        EXPECT_EQ(text.count(QRegularExpression(QString("\\bLine %1 of\\b").arg(line))), 1) << line;
    // Every page before "Last words" holds some of the long piece.
    for (int page = 0; page < printed - 2; ++page)
        EXPECT_FALSE(pages[page].trimmed().isEmpty()) << page;
}

} // namespace
} // namespace tamdesk::ledger
