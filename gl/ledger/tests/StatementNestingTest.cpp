// How deep a template's rich text nests tables, counted on the text as stored: the depth of the
// spellings the rich-text parser reads as a table, and the refusal beyond the limit in the user's
// language, found quickly on thousands of levels.
#include "ledger/StatementNesting.h"
#include "ledger/StatementStore.h"

#include "LedgerCompany.h"

#include "l10n/Language.h"
#include "l10n/LanguageManager.h"

#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <stdexcept>

namespace tamdesk::ledger {
namespace {

QString nestedTables(int levels)
{
    return QStringLiteral("<table><tr><td>").repeated(levels) + "x" + QStringLiteral("</td></tr></table>").repeated(levels);
}

TEST(StatementNesting, TablesOpenAtOnceAreCountedHoweverTheyAreSpelt)
{
    struct Case {
        QString html;
        int depth;
    };
    const Case cases[] = {
        {"<p>Cash</p>", 0},
        {"<table><tr><td>a</td></tr></table><table><tr><td>b</td></tr></table>", 1},
        {nestedTables(MaxTableNesting), MaxTableNesting},
        {"<TABLE border=1><tr><td>< table ><tr><td>x</td></tr></ table></td></tr></TABLE>", 2},
        {"<table><tr><td><table><tr><td>never closed", 2},
        {"<tablex><tr><td><table-like><p>&lt;table&gt;</p></td></tr></tablex>", 0},
        {"</table></table><table><tr><td>x</td></tr></table>", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.html.toStdString());
        EXPECT_EQ(tableNesting(c.html), c.depth);
        EXPECT_EQ(nestingRefusal(c.html).has_value(), false);
    }
}

TEST(StatementNesting, ATemplateBeyondTheLimitIsRefusedInTheUserLanguage)
{
    for (const int levels : {MaxTableNesting + 1, 3000}) {
        const QString html = nestedTables(levels);
        EXPECT_EQ(tableNesting(html), levels);
        l10n::LanguageManager::instance().setCurrent(l10n::English);
        EXPECT_EQ(nestingRefusal(html).value_or(QString()),
                  "This statement nests tables more than 6 deep. Take the inner tables out of the statement.");
        l10n::LanguageManager::instance().setCurrent(l10n::French);
        EXPECT_EQ(nestingRefusal(html).value_or(QString()),
                  "Cet état imbrique des tableaux sur plus de 6 niveaux. Retirez les tableaux intérieurs de l'état.");
    }
    l10n::LanguageManager::instance().setCurrent(l10n::English);
}

// A document of `levels` tables, each in the cell of the one before, as the editor's cursor builds
// them, with a plain frame in the innermost cell when asked.
void nestTables(QTextDocument& document, int levels, bool frameInside = false)
{
    QTextCursor cursor(&document);
    cursor.insertText("Cash");
    for (int level = 0; level < levels; ++level)
        cursor.insertTable(1, 1);
    if (frameInside)
        cursor.insertFrame(QTextFrameFormat());
    cursor.insertText("x");
}

// A document is measured as its rich text will be, without recursion; one too deep is refused before
// its rich text is made (which would overflow the stack at thousands of levels) and nothing is stored.
TEST(StatementNesting, ADocumentTooDeepIsRefusedBeforeItsTextIsMadeAndNothingIsStored)
{
    int argc = 1;
    char name[] = "nesting";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    test::LedgerCompany company;
    const auto stored = [&] { return company.value("SELECT count(*) FROM rnfo") + "/" + company.value("SELECT count(*) FROM rnfotag"); };
    const std::string before = stored();
    const std::vector<StoredTag> tags{{1, "04 Year to Date", true, 1, "1010"}};

    struct Case {
        int tables;
        bool frameInside;
        int depth;
    };
    for (const Case& c : {Case{0, false, 0}, Case{1, false, 1}, Case{MaxTableNesting - 1, true, MaxTableNesting},
                          Case{MaxTableNesting, false, MaxTableNesting}}) {
        SCOPED_TRACE(c.tables);
        QTextDocument document;
        nestTables(document, c.tables, c.frameInside);
        EXPECT_EQ(tableNesting(document), c.depth);
        EXPECT_EQ(tableNesting(document.toHtml()), c.depth);
        EXPECT_FALSE(nestingRefusal(document));
    }
    QTextDocument within;
    nestTables(within, MaxTableNesting);
    storeStatement(company.database(), "Within", within, tags);
    const std::string afterWithin = stored();
    EXPECT_NE(afterWithin, before);

    for (const Case& c : {Case{MaxTableNesting, true, MaxTableNesting + 1}, Case{MaxTableNesting + 1, false, MaxTableNesting + 1},
                          Case{3000, false, 3000}}) {
        SCOPED_TRACE(c.tables);
        QTextDocument document;
        nestTables(document, c.tables, c.frameInside);
        EXPECT_EQ(tableNesting(document), c.depth);
        for (const auto& [language, message] :
             {std::pair{l10n::English, "This statement nests tables more than 6 deep. Take the inner tables out of the statement."},
              std::pair{l10n::French, "Cet état imbrique des tableaux sur plus de 6 niveaux. Retirez les tableaux intérieurs de l'état."}}) {
            l10n::LanguageManager::instance().setCurrent(language);
            try {
                storeStatement(company.database(), "Deep", document, tags);
                ADD_FAILURE() << "stored";
            } catch (const std::runtime_error& e) {
                EXPECT_EQ(QString::fromUtf8(e.what()), QString::fromUtf8(message));
            }
        }
        EXPECT_EQ(stored(), afterWithin);
    }
    l10n::LanguageManager::instance().setCurrent(l10n::English);
}

} // namespace
} // namespace tamdesk::ledger
