/*
 * Checks how regional settings read from the settings store reach formatting. DateMask turns a
 * date format into an edit mask. LoadRegionalSettings copies the date format, currency symbol and
 * symbol side into the current formats and into those of English and French.
 * SetReportCurrencyMasks and SetEditDateMasks then rewrite report masks and mask edits with these
 * values. Each case goes through configure, which writes its keys before loading.
 */
#include "kit/RegionalSettings.h"
#include "kit/TTamborelMaskEdit.h"

#include "GuiApp.h"

#include "l10n/Formatter.h"
#include "l10n/LanguageManager.h"
#include "l10n/MaskedItems.h"
#include "settings/Settings.h"

#include <QLineEdit>
#include <gtest/gtest.h>

using namespace tamdesk;
using namespace tamdesk::kit;
namespace keys = tamdesk::settings::keys;

namespace {

// The visitor gets each mask by reference and rewrites it in place, so a test reads the results
// back from masks.
struct ReportMasks : l10n::MaskedItems {
    std::vector<QString> masks;
    void forEachMask(const std::function<void(QString&)>& visit) override
    {
        for (QString& m : masks)
            visit(m);
    }
};

// A null argument skips its key, so the load sees whatever the store already holds for it.
void configure(const char* dateFmt, const char* symbol, const char* align)
{
    if (dateFmt)
        settings::write(keys::DateFmt, dateFmt);
    if (symbol)
        settings::write(keys::CurrSmbl, QString::fromUtf8(symbol));
    if (align)
        settings::write(keys::CurrAlign, align);
    LoadRegionalSettings();
}

} // namespace

TEST(DateMask, EveryDateLetterBecomesAnOptionalDigit)
{
    // Each D, M or Y, in either case, becomes a 9 and separators stay, between a leading ! and a
    // trailing ;1; , so D.M.Y gives !9.9.9;1; .
    const std::pair<const char*, const char*> cases[] = {
        {"DD/MM/YYYY", "!99/99/9999;1; "},
        {"YYYY-MM-DD", "!9999-99-99;1; "},
        {"mm/dd/yy", "!99/99/99;1; "},
        {"D.M.Y", "!9.9.9;1; "},
    };
    for (const auto& [format, mask] : cases)
        EXPECT_EQ(DateMask(format), mask) << format;
}

TEST(LoadRegionalSettings, DefaultsKeepTheShippedFormats)
{
    configure(nullptr, nullptr, nullptr);
    auto& m = l10n::LanguageManager::instance();
    for (const l10n::FormatSettings* f : {&m.formats(), &m.language(l10n::English).formats, &m.language(l10n::French).formats}) {
        EXPECT_EQ(f->shortDateFormat, "DD/MM/YYYY");
        EXPECT_EQ(f->currencyString, "$");
        EXPECT_EQ(f->currencyFormat, 0);
        EXPECT_EQ(f->negCurrFormat, 0);
    }
}

TEST(LoadRegionalSettings, SymbolSideAndCutsInTheLanguages)
{
    struct Case {
        const char* dateFmt;
        const char* symbol;
        const char* align;
        int format, negFormat;
        const char* dateInLanguages;
        const char* symbolInLanguages;
    };
    // Here R or an empty side puts the symbol after (format 1, negative 7), l or L before (0 and
    // 0). The languages get shortened copies: the 18-character date format keeps its first 15
    // characters, and dollars CA becomes dollars.
    const Case cases[] = {
        {"YYYY-MM-DD", "Fr", "R", 1, 7, "YYYY-MM-DD", "Fr"},
        {"YYYY-MM-DD", "Fr", "", 1, 7, "YYYY-MM-DD", "Fr"},
        {"DD/MM/YYYY", "$", "l", 0, 0, "DD/MM/YYYY", "$"},
        {"dddd d mmmm yyyy x", "dollars CA", "L", 0, 0, "dddd d mmmm yyy", "dollars"},
    };
    for (const auto& c : cases) {
        // Resetting first keeps the 7 from an earlier case from being read where 0 is expected.
        for (auto& l : {l10n::English, l10n::French})
            l10n::LanguageManager::instance().language(l).formats.negCurrFormat = 0;
        l10n::LanguageManager::instance().setCurrent(l10n::English); // negative format back to 0
        configure(c.dateFmt, c.symbol, c.align);
        auto& m = l10n::LanguageManager::instance();
        EXPECT_EQ(m.formats().shortDateFormat, c.dateFmt);
        EXPECT_EQ(m.formats().currencyString, c.symbol);
        EXPECT_EQ(m.formats().currencyFormat, c.format) << c.align;
        EXPECT_EQ(m.formats().negCurrFormat, c.negFormat) << c.align;
        for (int id : {l10n::English, l10n::French}) {
            const auto& f = m.language(id).formats;
            EXPECT_EQ(f.shortDateFormat, c.dateInLanguages);
            EXPECT_EQ(f.currencyString, c.symbolInLanguages);
            EXPECT_EQ(f.currencyFormat, c.format);
            EXPECT_EQ(f.negCurrFormat, c.negFormat);
        }
    }
}

TEST(LoadRegionalSettings, ALanguageSwitchKeepsTheSettings)
{
    configure("YYYY-MM-DD", "Fr", "R");
    auto& m = l10n::LanguageManager::instance();
    m.setCurrent(l10n::French);
    // With French current, the output still follows the configured settings: the ISO date, the
    // symbol after the number, the minus after the symbol, and , grouping thousands.
    EXPECT_EQ(l10n::Formatter().shortDate(QDate(2004, 1, 5)), "2004-01-05");
    EXPECT_EQ(l10n::Formatter().formatCurrency(-12.5), "12.50Fr-");
    EXPECT_EQ(l10n::Formatter().formatCurrency(-1234.5), "1,234.50Fr-");
}

TEST(SetReportCurrencyMasks, MovesTheLeadingSymbolOnly)
{
    struct Case {
        const char* symbol;
        const char* align;
        const char* mask;
        const char* expected;
    };
    const Case cases[] = {
        {"$", "L", "$#,##0.00", "$#,##0.00"},
        {"Fr", "R", "$#,##0.00", "#,##0.00Fr"},
        {"Fr", "R", "#,##0.00", "#,##0.00"},
        {"Fr", "R", "", ""},
        {"€", "l", "$#,###,##0.00", "€#,###,##0.00"},
        {"kr.", "R", "$#,##0.00", "#,##0.00\"kr.\""}, // quoted: its "." is no decimal point
    };
    for (const auto& c : cases) {
        configure(nullptr, c.symbol, c.align);
        ReportMasks report;
        report.masks = {QString::fromUtf8(c.mask)};
        SetReportCurrencyMasks(report);
        EXPECT_EQ(report.masks[0], QString::fromUtf8(c.expected)) << c.symbol << " " << c.mask;
    }
    EXPECT_EQ(l10n::Formatter().formatFloat("#,##0.00\"kr.\"", 1234.5), "1,234.50kr.");
}

TEST(SetEditDateMasks, ChangesOnlyTheDesignedDateMasks)
{
    kit::test::guiApp();
    QWidget form;
    // Slash masks, with or without ! and ;1; , become the YYYY-MM-DD mask; dashes, a ;0; flag or
    // an empty mask stay as designed.
    const std::pair<const char*, const char*> cases[] = {
        {"99/99/9999", "!9999-99-99;1; "},
        {"9999/99/99", "!9999-99-99;1; "},
        {"!99/99/9999", "!9999-99-99;1; "},
        {"!99/99/9999;1; ", "!9999-99-99;1; "},
        {"99-99-9999", "99-99-9999"},
        {"!99/99/9999;0; ", "!99/99/9999;0; "},
        {"", ""},
    };
    std::vector<TTamborelMaskEdit*> edits;
    for (const auto& [designed, expected] : cases) {
        // Each edit sits in its own child widget, so SetEditDateMasks must search the whole tree
        // under the form.
        auto* inner = new QWidget(&form); // edits in nested panels count too
        edits.push_back(new TTamborelMaskEdit(inner));
        edits.back()->setEditMask(designed);
    }
    SetEditDateMasks(&form, "YYYY-MM-DD");
    for (size_t i = 0; i < edits.size(); ++i)
        EXPECT_EQ(edits[i]->EditMask(), cases[i].second) << cases[i].first;
}
