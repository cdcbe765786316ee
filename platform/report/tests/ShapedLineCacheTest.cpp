// The lines a font shaped last: a line used again is found with its glyphs, and a long run of lines
// seen once never pushes out the lines the report keeps printing (its dates and captions).
#include "Fixtures.h"

#include "report/ShapedLineCache.h"
#include "report/TextMeasure.h"

#include <gtest/gtest.h>

namespace tamdesk::report::test {
namespace {

QString amountText(int n)
{
    return QString::number(n) + QStringLiteral(".25");
}

TEST(ShapedLineCache, ALineUsedBetweenNewOnesIsNeverReplaced)
{
    for (const std::size_t lines : {std::size_t(2), std::size_t(8), std::size_t(4096)}) {
        SCOPED_TRACE(lines);
        ShapedLineCache cache(lines);
        const QString date = QStringLiteral("2026-12-13");
        const auto shaped = std::make_shared<const ShapedText>();
        cache.entryFor(date) = {date, shaped};
        for (int n = 0; n < int(lines) * 10; ++n) {
            ShapedLineCache::Entry& other = cache.entryFor(amountText(n));
            ASSERT_NE(other.text, amountText(n));
            other.text = amountText(n);
            const ShapedLineCache::Entry& again = cache.entryFor(date);
            ASSERT_EQ(again.text, date) << "replaced after " << n + 1 << " new lines";
            ASSERT_EQ(again.shaped, shaped);
        }
    }
}

TEST(ShapedLineCache, ALineFilledIsFoundAgainWithWhatItHolds)
{
    ShapedLineCache cache(8);
    const QStringList texts{QStringLiteral("Account #"), QStringLiteral("1,234.56"), QStringLiteral("Période")};
    for (const QString& text : texts) {
        ShapedLineCache::Entry& entry = cache.entryFor(text);
        EXPECT_TRUE(entry.text.isEmpty()) << text.toStdString();
        entry = {text, nullptr};
    }
    for (const QString& text : texts)
        EXPECT_EQ(cache.entryFor(text).text, text);
}

// A report's date printed on every line keeps the glyphs shaped for its first line through any
// number of amounts printed once.
TEST(TextMeasure, ALineRepeatedAmongManyDistinctOnesIsShapedOnce)
{
    ensureApplication();
    const FontSpec font{QStringLiteral("Arial"), 8};
    const QString date = QStringLiteral("2026-12-13");
    TextMeasure measure;
    const TextMeasure::Line first = measure.line(font, date);
    ASSERT_TRUE(first.shaped);
    for (int n = 0; n < 20'000; ++n) {
        const TextMeasure::Line line = measure.line(font, amountText(n));
        ASSERT_TRUE(line.shaped);
        EXPECT_EQ(line.shaped->text, amountText(n));
        ASSERT_EQ(measure.line(font, date).shaped, first.shaped) << "shaped again after " << n + 1 << " amounts";
    }
}

} // namespace
} // namespace tamdesk::report::test
