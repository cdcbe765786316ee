// The entry types: their texts in both languages and how a stored text is read back.
#include "JournalEntry.h"

#include <gtest/gtest.h>

namespace tamdesk::gl {
namespace {

// The language values passed to in() to pick the English or the French text.
constexpr int English = 10, French = 21062;

TEST(JournalEntryTest, TypeTextsInBothLanguagesReadBackAsTheirType)
{
    struct Case {
        EntryType type;
        const char* en;
        const char* fr;
    };
    const Case cases[] = {
        {EntryType::Regular, "0- Regular", "0- Régulier"},
        {EntryType::Recurring, "1- Recurring", "1- Récurrent"},
        {EntryType::Reversing, "2- Reversing", "2- Renversé"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(entryTypeText(c.type).in(English), QString::fromUtf8(c.en));
        EXPECT_EQ(entryTypeText(c.type).in(French), QString::fromUtf8(c.fr));
        // Both language texts must read back as the same type, since entryTypeOf looks only at the
        // leading digit.
        EXPECT_EQ(entryTypeOf(c.en), c.type) << c.en;
        EXPECT_EQ(entryTypeOf(c.fr), c.type) << c.fr;
    }
}

TEST(JournalEntryTest, OnlyTheFirstCharacterCounts)
{
    EXPECT_EQ(entryTypeOf("2"), EntryType::Reversing);
    EXPECT_EQ(entryTypeOf("1- anything"), EntryType::Recurring);
    // An empty text has no first character, so it reads as Regular.
    EXPECT_EQ(entryTypeOf(""), EntryType::Regular);
    // A leading space hides the digit, so the text falls through to Regular.
    EXPECT_EQ(entryTypeOf(" 1- Recurring"), EntryType::Regular);
    EXPECT_EQ(entryTypeOf("Recurring"), EntryType::Regular);
}

} // namespace
} // namespace tamdesk::gl
