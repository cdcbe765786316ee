// What the template editor's keys do around tags and page breaks when nothing is selected, and the
// font bar's size list, on coloured texts without any window.
#include "EditorRules.h"

#include <gtest/gtest.h>

namespace tamdesk::gl {
namespace {

using Kind = KeyOutcome::Kind;

// "ab" + a tag at 2..16 + "cd" at 17..18 + a page break at 19..30 + "ef" at 31..32.
struct Template {
    QString text = "ab" + ledger::tagText(4) + "cd" + ledger::PageBreakText + "ef";
    // One colour letter per character of text: 'n' marks the tag, 'r' the page break and a space
    // plain text, so the lengths 15 and 12 must match tagText and PageBreakText.
    QString colours = "  " + QString(15, 'n') + "  " + QString(12, 'r') + "  ";
    ledger::ColouredText coloured() const
    {
        return {text, [c = colours](int i) -> std::uint32_t {
                    // Positions beyond the colour string read as text colour, so a longer text can
                    // keep a shorter colours string.
                    const QChar k = i < c.size() ? c[i] : QChar(' ');
                    return k == 'n' ? ledger::TagColour : k == 'r' ? ledger::PageBreakColour : ledger::TextColour;
                }};
    }
};

TEST(EditorRulesTest, BackspaceAndDeleteBesideOrInsideAMarkRemoveItWhole)
{
    const ledger::ColouredText text = Template().coloured();
    struct Case {
        const char* what;
        int caret;
        EditKey key;
        KeyOutcome outcome;
    };
    // Backspace acts on the character before the caret and Delete on the one after, so caret 17
    // backspaces into the tag ending at 16, while Backspace at 2 only reaches the letter b; a
    // default KeyOutcome leaves the key to ordinary editing.
    const Case cases[] = {
        {"Backspace right after the tag", 17, EditKey::Backspace, {Kind::RemoveMark, 2, 17}},
        {"Delete just before the tag", 2, EditKey::Delete, {Kind::RemoveMark, 2, 17}},
        {"Backspace inside the tag", 9, EditKey::Backspace, {Kind::RemoveMark, 2, 17}},
        {"Delete inside the tag", 16, EditKey::Delete, {Kind::RemoveMark, 2, 17}},
        {"Backspace just before the tag deletes the letter", 2, EditKey::Backspace, {}},
        {"Delete right after the tag deletes the letter", 17, EditKey::Delete, {}},
        {"Backspace right after the page break", 31, EditKey::Backspace, {Kind::RemoveMark, 19, 31}},
        {"Delete just before the page break", 19, EditKey::Delete, {Kind::RemoveMark, 19, 31}},
        {"Delete inside the page break", 25, EditKey::Delete, {Kind::RemoveMark, 19, 31}},
        {"Backspace at the very start", 0, EditKey::Backspace, {}},
        {"Delete at the very end", 33, EditKey::Delete, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keyOutcome(text, c.caret, c.key), c.outcome) << c.what;
}

TEST(EditorRulesTest, AKeyTypedInsideAMarkGoesAfterIt)
{
    const ledger::ColouredText text = Template().coloured();
    // Caret 16 sits before the tag's last character, so it is still inside; MoveFirst sends the
    // caret to the mark's end, 17 or 31, before the key types.
    const std::pair<int, KeyOutcome> cases[] = {
        {9, {Kind::MoveFirst, 17, 17}},  // in the tag
        {16, {Kind::MoveFirst, 17, 17}}, // on its last character
        {2, {}},                         // at its start: typed before it
        {17, {}},                        // right after it
        {25, {Kind::MoveFirst, 31, 31}}, // in the page break
        {0, {}},
    };
    for (const auto& [caret, outcome] : cases)
        EXPECT_EQ(keyOutcome(text, caret, EditKey::Other), outcome) << caret;
}

TEST(EditorRulesTest, TextThatOnlyLooksLikeAMarkIsTypedOverAsUsual)
{
    Template black;
    // All spaces make every character text colour, so the same characters are judged by colour
    // alone and nothing counts as a mark.
    black.colours = QString(black.text.size(), ' ');
    const ledger::ColouredText text = black.coloured();
    for (int caret : {9, 17, 25, 31}) {
        EXPECT_EQ(keyOutcome(text, caret, EditKey::Backspace), KeyOutcome{}) << caret;
        EXPECT_EQ(keyOutcome(text, caret, EditKey::Other), KeyOutcome{}) << caret;
    }
}

TEST(EditorRulesTest, SizeListTextGivesTheSizeOrEight)
{
    // The trimmed text must be a whole number from 1 to 999: " 36 " gives 36, while 0, -4, 10.5,
    // 1000 and non-numbers fall back to 8.
    const std::pair<QString, int> cases[] = {{"12", 12}, {" 36 ", 36}, {"72", 72}, {"", 8}, {"abc", 8},
                                             {"0", 8},   {"-4", 8},    {"10.5", 8}, {"999", 999}, {"1000", 8}};
    for (const auto& [text, size] : cases)
        EXPECT_EQ(fontSizeFrom(text), size) << text.toStdString();
}

} // namespace
} // namespace tamdesk::gl
