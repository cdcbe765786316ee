// The designer's rules without its form: the field-type list, the name a save needs, what the field
// dialog accepts, and the definitions a save keeps with the text, with the messages in both languages.
#include "TemplateRules.h"
#include "WorkTags.h"

#include "l10n/Language.h"
#include "l10n/LanguageManager.h"

#include <gtest/gtest.h>

namespace tamdesk::gl {
namespace {

// fieldTypeTexts gives 28 entries, 14 English then 14 French, and entry i and entry 14+i carry the
// same code. For example, i = 3 gives the code "04 ", and texts[3] is "04 Year to Date".
TEST(TemplateRulesTest, FieldTypeListHoldsEnglishThenFrenchWithTheirCodes)
{
    const QStringList texts = fieldTypeTexts();
    ASSERT_EQ(texts.size(), 28);
    for (int i = 0; i < 14; ++i) {
        // The number is padded to two digits with '0' and followed by a blank, so i = 0 gives "01
        // " and i = 13 gives "14 ".
        const QString code = QString("%1 ").arg(i + 1, 2, 10, QChar('0'));
        EXPECT_TRUE(texts[i].startsWith(code)) << texts[i].toStdString();
        EXPECT_TRUE(texts[14 + i].startsWith(code)) << texts[14 + i].toStdString();
    }
    EXPECT_EQ(texts[3], "04 Year to Date");
    // Entry 18 is French entry 18 - 14 = 4, which carries code "05"; the text is compared exactly,
    // blanks included.
    EXPECT_EQ(texts[18], QString::fromUtf8("05 Année dernière,  mois à date")); // two blanks, as listed
    EXPECT_EQ(texts[27], QString::fromUtf8("14 Période"));
}

TEST(TemplateRulesTest, NameRefusalsAndTheirMessagesInBothLanguages)
{
    // An empty name is refused as Empty even when the second argument says the name is taken, so
    // emptiness is checked first.
    EXPECT_EQ(nameRefusal("", false), NameRefusal::Empty);
    EXPECT_EQ(nameRefusal("", true), NameRefusal::Empty);
    EXPECT_EQ(nameRefusal("Balance", true), NameRefusal::Taken);
    // A non-empty name that is not taken gives no refusal at all.
    EXPECT_EQ(nameRefusal("Balance", false), std::nullopt);

    struct Case {
        int language;
        NameRefusal refusal;
        // The messages are kept as UTF-8 bytes and read with fromUtf8, so the French accents
        // compare correctly.
        const char* message;
    };
    const Case cases[] = {
        {l10n::English, NameRefusal::Empty, "Name of report cannot be empty."},
        {l10n::English, NameRefusal::Taken, "Report already exists. "},
        {l10n::French, NameRefusal::Empty, "Vous devez donner un nom au rapport."},
        {l10n::French, NameRefusal::Taken, "Le rapport existe déjà."},
    };
    for (const Case& c : cases) {
        // nameMessage follows the language currently set in the LanguageManager singleton, so the
        // language is set before each check.
        l10n::LanguageManager::instance().setCurrent(c.language);
        EXPECT_EQ(nameMessage(c.refusal), QString::fromUtf8(c.message));
    }
    // Sets English back as the current language, so tests run afterwards start from English.
    l10n::LanguageManager::instance().setCurrent(l10n::English);
}

TEST(TemplateRulesTest, TotalLevelIsOneDigit)
{
    // Only a single character from 0 to 9 gives a level. Blanks, two digits, letters, a sign and
    // digits from other scripts all give nullopt.
    const std::pair<QString, std::optional<int>> cases[] = {
        {"0", 0}, {"9", 9}, {"3", 3}, {"", std::nullopt}, {" ", std::nullopt}, {"10", std::nullopt},
        {"a", std::nullopt}, {"-1", std::nullopt}, {QString::fromUtf8("٣"), std::nullopt}, // a digit, not 0 to 9
    };
    for (const auto& [typed, level] : cases)
        EXPECT_EQ(totalLevelFrom(typed), level) << typed.toStdString();
}

TEST(TemplateRulesTest, AccountListRefusesTheFirstLineThatIsNoAccount)
{
    // Each case pairs a text with the number, counted from 1, of the first line that is not an
    // account; nullopt means every line is an account. An empty text has no bad line.
    const std::pair<QString, std::optional<int>> cases[] = {
        {"", std::nullopt},
        {"1010\n1020", std::nullopt},
        {"1010\r\n\r\n 1020 \n", std::nullopt}, // blank lines and blanks around a number
        {"1010\nCash\n12", 2},
        {"0", 1},
        {"1010\n-5", 2},
        {"10.5", 1},
        {"2147483647", std::nullopt},
        {"2147483648", 1}, // past the largest account number
        {"99999999999", 1},
    };
    for (const auto& [lines, bad] : cases)
        EXPECT_EQ(badAccountLine(lines), bad) << lines.toStdString();
    // withAccountAdded puts the number on a line of its own. An empty list gets no leading
    // newline, and a list that already ends in a newline does not get a second one.
    EXPECT_EQ(withAccountAdded("", 1010), "1010");
    EXPECT_EQ(withAccountAdded("1010", 1020), "1010\n1020");
    EXPECT_EQ(withAccountAdded("1010\n", 1020), "1010\n1020");
}

TEST(TemplateRulesTest, FieldDialogMessagesInBothLanguages)
{
    l10n::LanguageManager::instance().setCurrent(l10n::French);
    // The line number passed in is written into the message.
    EXPECT_EQ(accountLineMessage(2), QString::fromUtf8("La ligne 2 des comptes n'est pas un numéro de compte."));
    EXPECT_EQ(totalLevelMessage(), QString::fromUtf8("Le niveau de total est un chiffre de 0 à 9."));
    l10n::LanguageManager::instance().setCurrent(l10n::English);
    EXPECT_EQ(accountLineMessage(2), "Line 2 of the accounts is not an account number.");
}

// A text whose characters are coloured by a pattern: 'n' navy, 'r' red, anything else black.
ledger::ColouredText coloured(const QString& text, const QString& colours)
{
    // colours is captured by copy, so the colour function still works after coloured returns.
    // Characters beyond the pattern count as black.
    return {text, [colours](int i) -> std::uint32_t {
                const QChar c = i < colours.size() ? colours[i] : QChar(' ');
                return c == 'n' ? ledger::TagColour : c == 'r' ? ledger::PageBreakColour : ledger::TextColour;
            }};
}

TEST(WorkTagsTest, CounterStartsAtTheHighestStoredTagAndMovesOnForEachNewOne)
{
    WorkTags work;
    // The counter starts at the highest tag among the stored rows, which is 7 here, not the last
    // or the first one listed.
    work.reset({{3, "04 Year to Date", true, 0, "1010"}, {7, "13 Presentation date", true, 0, ""}});
    EXPECT_EQ(work.counter(), 7);
    // next hands out a row numbered one past the counter and moves the counter on to that number.
    const TagRow added = work.next();
    EXPECT_EQ(added.tag, 8);
    EXPECT_EQ(work.next().tag, 9); // a definition never stored still uses up its number
    work.store(added);
    // Storing tag 3 again replaces its definition rather than adding a row, so three rows remain:
    // 3, 7 and 8.
    work.store({3, "03 Current month", false, 2, "1020"});
    ASSERT_NE(work.find(3), nullptr);
    EXPECT_EQ(work.find(3)->fieldType, "03 Current month");
    EXPECT_EQ(work.rows().size(), 3u);
    // Resetting with no rows clears the definitions and sets the counter back to 0.
    work.reset({});
    EXPECT_EQ(work.counter(), 0);
    EXPECT_EQ(work.find(3), nullptr);
}

TEST(WorkTagsTest, ASaveKeepsOnlyDefinitionsWhoseTagStandsInTheTextInItsColour)
{
    WorkTags work;
    work.reset({{2, "04 Year to Date", true, 0, "1010"}, {1, "13 Presentation date", true, 0, ""},
                {3, "03 Current month", true, 0, "1020"}});
    // Each tag text is 15 characters long, which is why the colour patterns use runs of 15.
    const QString tag1 = ledger::tagText(1), tag2 = ledger::tagText(2), tag3 = ledger::tagText(3);
    struct Case {
        const char* what;
        ledger::ColouredText text;
        std::vector<int> kept;
    };
    // The kept tags come out in ascending number, whatever their order in the text or in reset;
    // for example, text order 2, 1, 3 is kept as {1, 2, 3}.
    const Case cases[] = {
        {"all three", coloured(tag2 + " " + tag1 + tag3, QString(15, 'n') + " " + QString(30, 'n')), {1, 2, 3}},
        {"tag 3 deleted", coloured("Cash " + tag2 + " " + tag1, "     " + QString(15, 'n') + " " + QString(15, 'n')),
         {1, 2}},
        {"tag 1 in black is only text", coloured(tag1 + tag2, QString(15, ' ') + QString(15, 'n')), {2}},
        {"a tag without a definition keeps nothing", coloured(ledger::tagText(9), QString(15, 'n')), {}},
        {"empty text", coloured("", ""), {}},
    };
    for (const Case& c : cases) {
        std::vector<int> kept;
        for (const TagRow& row : work.keptFor(c.text))
            kept.push_back(row.tag);
        EXPECT_EQ(kept, c.kept) << c.what;
    }
}

TEST(WorkTagsTest, PastedTagsTakeCopiesOfTheirDefinitionsUnderNewNumbers)
{
    WorkTags work;
    // After this reset the counter is 5, so pasted copies are numbered from 6.
    work.reset({{2, "04 Year to Date", false, 1, "1010\n1020"}, {5, "13 Presentation date", true, 0, ""}});
    // Tag 2 twice, tag 9 (no definition here), tag 5 in black (only text), then tag 5.
    const QString text = ledger::tagText(2) + ledger::tagText(2) + ledger::tagText(9) + ledger::tagText(5) + ledger::tagText(5);
    // The first three tags are navy, the fourth is black, and the fifth is navy.
    const QString colours = QString(45, 'n') + QString(15, ' ') + QString(15, 'n');
    const std::vector<PastedTag> placed = work.renumberPasted(coloured(text, colours));
    // Each entry pairs a tag's position with its new number: both copies of tag 2 get 6 and 7, tag
    // 9 gets an entry with no number and uses none up, and the black tag 5 at 45 gets no entry.
    EXPECT_EQ(placed, (std::vector<PastedTag>{{0, 6}, {15, 7}, {30, std::nullopt}, {60, 8}}));
    ASSERT_NE(work.find(7), nullptr);
    // A copy keeps every field of its source except the tag number.
    EXPECT_EQ(*work.find(7), (TagRow{7, "04 Year to Date", false, 1, "1010\n1020"}));
    EXPECT_EQ(*work.find(8), (TagRow{8, "13 Presentation date", true, 0, ""}));
    EXPECT_EQ(work.find(9), nullptr);
    // Two definitions were copied, 7 and 8, so the counter rests at 8.
    EXPECT_EQ(work.counter(), 8);
}

} // namespace
} // namespace tamdesk::gl
