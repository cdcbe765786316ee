// An item's texts kept from earlier rows are given again only where formatting afresh would give the
// same: whatever runs of values and masks a report's rows bring, a text never goes stale.
#include "report/ValueText.h"

#include "core/Money.h"
#include "core/MoneyMetaType.h"
#include "l10n/Formatter.h"

#include <QDate>
#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <vector>

namespace tamdesk::report::test {
namespace {

// One formatter, built from fixed settings with comma decimals and space thousands, serves both
// the memo and the fresh formatting, so any difference in a row's text comes from the memo alone.
l10n::Formatter frenchFormats()
{
    l10n::FormatSettings formats;
    formats.decimalSeparator = u',';
    formats.thousandSeparator = u' ';
    formats.dateSeparator = u'-';
    formats.shortDateFormat = QStringLiteral("yyyy/mm/dd");
    formats.longTimeFormat = QStringLiteral("hh:nn:ss");
    return l10n::Formatter(formats);
}

// Money reaches the rows as a QVariant holding db::Money parsed from text.
QVariant money(const char* text)
{
    return QVariant::fromValue(db::Money::fromText(text));
}

// One row of an item: the value it shows and the mask in force for that row, with an empty mask
// passed as is.
struct Row {
    QVariant value;
    QString mask;
};

TEST(ValueTextMemo, EveryRowReadsAsItsValueFormattedAfresh)
{
    const QString amount = QStringLiteral("#,##0.00;-#,##0.00");
    // The same moment converted to a zone one hour ahead prints a different time, so a text kept
    // by the moment alone would be stale.
    const QDateTime instant(QDate(2026, 12, 13), QTime(12, 0), Qt::UTC);
    // Each case is an order of rows where value, type, sign, zone or mask change between
    // neighbours, or a value returns after others.
    const struct {
        const char* name;
        std::vector<Row> rows;
    } cases[] = {
        {"a date repeated, then another",
         {{QDate(2026, 1, 31), {}}, {QDate(2026, 1, 31), {}}, {QDate(2026, 2, 1), {}}, {QDate(2026, 1, 31), {}}}},
        {"the same date under a mask a hook changed",
         {{QDate(2026, 1, 31), {}}, {QDate(2026, 1, 31), QStringLiteral("dd mmm yyyy")}}},
        {"money repeated, then under a new mask",
         {{money("1234.50"), amount}, {money("1234.50"), amount}, {money("1234.50"), QStringLiteral("0.0")}}},
        {"money equal to the last but negative zero apart",
         {{money("0.00"), amount}, {money("-0.00"), amount}, {money("-0.004"), amount}}},
        {"a whole number, then the same number as money and as a double",
         {{qint64(5), amount}, {money("5.00"), amount}, {5.0, QStringLiteral("0.00")}, {qint64(5), {}}}},
        {"a double's zero keeps its sign",
         {{0.0, QStringLiteral("0.00")}, {-0.0, QStringLiteral("0.00")}, {-0.0, QStringLiteral("0.00")}}},
        {"the same instant in two zones prints each zone's time",
         {{instant, {}}, {instant.toTimeZone(QTimeZone(3600)), {}}}},
        {"a value, nothing, then the value again",
         {{QDate(2026, 1, 31), {}}, {QVariant(), {}}, {QDate(2026, 1, 31), {}}}},
        {"numbers and dates that may share an entry, each read back after the others",
         {{qint64(5), {}}, {qint64(5 + 1024), {}}, {qint64(5), {}}, {QDate::fromJulianDay(5), {}}, {qint64(5), {}},
          {money("0.0005"), {}}, {qint64(5), {}}, {QDate(2026, 1, 31), {}}, {QDate(2026, 2, 1), {}},
          {QDate(2026, 1, 31), {}}}},
        {"text as it is",
         {{QStringLiteral("JV-1"), {}}, {QStringLiteral("JV-1"), {}}, {QStringLiteral("JV-2"), {}}}},
    };
    // Each case gets a fresh memo below, so no text carries over between cases while every earlier
    // row of the case is seen.
    const l10n::Formatter formatter = frenchFormats();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ValueTextMemo memo;
        for (std::size_t n = 0; n < c.rows.size(); ++n) {
            const Row& row = c.rows[n];
            // The memo's text must equal valueText on the same value, mask and formatter; rows are
            // reported counting from 1.
            EXPECT_EQ(memo.text(row.value, row.mask, formatter), valueText(row.value, row.mask, formatter))
                << "row " << n + 1;
        }
    }
}

} // namespace
} // namespace tamdesk::report::test
