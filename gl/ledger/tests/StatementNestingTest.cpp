// How deep a template's rich text nests tables, counted on the text as stored: the depth of the
// spellings the rich-text parser reads as a table, and the refusal beyond the limit in the user's
// language, found quickly on thousands of levels.
#include "ledger/StatementNesting.h"

#include "l10n/Language.h"
#include "l10n/LanguageManager.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace tamdesk::ledger
