// Texts of a report read into typed cells with the regional settings.
#include "export/CellValue.h"

#include "l10n/Language.h"

#include <gtest/gtest.h>

using namespace tamdesk;
using namespace tamdesk::exporting;
using Kind = CellValue::Kind;

namespace {

// One expectation: number and format are checked only for Number cases, and the text only for Text
// cases.
struct Case {
    const char* text;
    Kind kind;
    double number;
    const char* format;
};

void check(const l10n::FormatSettings& formats, const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh reader per case, so no state carries from one text to the next; SCOPED_TRACE
        // names the failing text.
        const CellValue cell = CellReader(formats).read(QString::fromUtf8(c.text));
        EXPECT_EQ(cell.kind, c.kind);
        if (c.kind == Kind::Number) {
            EXPECT_DOUBLE_EQ(cell.number, c.number);
            EXPECT_EQ(cell.format, QString::fromUtf8(c.format));
        }
        if (c.kind == Kind::Text) {
            EXPECT_EQ(cell.text, QString::fromUtf8(c.text));
        }
    }
}

// The expected format keeps the printed form: grouping, parentheses for negatives as a second
// section, a quoted currency symbol, and the decimals shown. A trailing minus still yields a plain
// positive format.
TEST(CellValue, AmountsAndNumbersInCanadianFormatsBecomeNumbersShownAsPrinted)
{
    check(l10n::canadianEnglish().formats,
          {
              {"1,234.56", Kind::Number, 1234.56, "#,##0.00"},
              {"-1,234,567.89", Kind::Number, -1234567.89, "#,##0.00"},
              {"(1,234.50)", Kind::Number, -1234.5, "#,##0.00;(#,##0.00)"},
              {"$1,234.56", Kind::Number, 1234.56, "\"$\"#,##0.00"},
              {"($12.00)", Kind::Number, -12, "\"$\"0.00;(\"$\"0.00)"},
              {"1.00-", Kind::Number, -1, "0.00"},
              {"  42  ", Kind::Number, 42, "0"},
              {"0.50", Kind::Number, 0.5, "0.00"},
              {"0", Kind::Number, 0, "0"},
              // Codes, formulas and things that only look like numbers stay text.
              {"00123", Kind::Text, 0, ""},
              {"=SUM(A1:A2)", Kind::Text, 0, ""},
              {"=1+1", Kind::Text, 0, ""},
              {"1,23.45", Kind::Text, 0, ""},
              {"12,3456", Kind::Text, 0, ""},
              {"555-1234", Kind::Text, 0, ""},
              {"1.", Kind::Text, 0, ""},
              {"--5", Kind::Text, 0, ""},
              {"Page 1 of 2", Kind::Text, 0, ""},
              {"", Kind::Empty, 0, ""},
              {"   ", Kind::Empty, 0, ""},
          });
}

TEST(CellValue, FrenchSeparatorsAndASymbolAfterTheAmountAreRead)
{
    l10n::FormatSettings formats = l10n::canadianFrench().formats;
    // The separators are set explicitly so the cases do not depend on the French defaults.
    formats.decimalSeparator = u',';
    formats.thousandSeparator = u' ';
    // A no-break space also counts as a thousand separator, and a symbol after the amount becomes
    // a quoted suffix with its space. English-style grouping is text under these settings.
    check(formats, {
                       {"1 234,56 $", Kind::Number, 1234.56, "#,##0.00\" $\""},
                       {"1\u00a0234\u00a0567,8", Kind::Number, 1234567.8, "#,##0.0"},
                       {"(12,00 $)", Kind::Number, -12, "0.00\" $\";(0.00\" $\")"},
                       {"1,234.56", Kind::Text, 0, ""},
                   });
}

TEST(CellValue, DatesInTheShortDateFormatBecomeDates)
{
    l10n::FormatSettings formats = l10n::canadianEnglish().formats;
    // Under these settings "05/01/2026" is read day first, as 5 January; the format escapes each
    // slash.
    const CellValue date = CellReader(formats).read(QStringLiteral("05/01/2026"));
    EXPECT_EQ(date.kind, Kind::Date);
    EXPECT_EQ(date.date, QDate(2026, 1, 5));
    EXPECT_EQ(date.format, QStringLiteral("dd\\/mm\\/yyyy"));
    // An impossible day, another field order, trailing characters and a missing year all stay
    // text.
    for (const char* notADate : {"31/02/2026", "2026-01-05", "05/01/26x", "5/1"})
        EXPECT_EQ(CellReader(formats).read(QString::fromUtf8(notADate)).kind, Kind::Text) << notADate;

    // Changing the short date format and separator makes year-first texts read as dates.
    formats.shortDateFormat = QStringLiteral("YYYY-MM-DD");
    formats.dateSeparator = u'-';
    const CellValue iso = CellReader(formats).read(QStringLiteral("2026-01-05"));
    EXPECT_EQ(iso.kind, Kind::Date);
    EXPECT_EQ(iso.date, QDate(2026, 1, 5));
}

} // namespace
