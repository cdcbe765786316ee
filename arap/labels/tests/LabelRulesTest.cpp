// The label form's edits read as lines, sizes and a minimum balance, and the items a run prints
// from them: an emptied edit keeps its item on client labels and drops it on supplier labels.
#include "arap/labels/LabelRules.h"

#include "l10n/LanguageManager.h"

#include <gtest/gtest.h>

namespace tamdesk::arap::test {
namespace {

// One typed text, the line it should read as (none when blank or refused), and whether a refusal
// is expected.
struct LineCase {
    const char* typed;
    std::optional<int> line;
    bool refused;
};

TEST(LabelRules, ALineIsEmptyOrAWholeNumberFromZeroToNinetyNine)
{
    // Blank texts give no line and no refusal, surrounding spaces are ignored (" 4 " reads as 4),
    // and 100, -1, a fraction or a word are refused and give no line.
    const LineCase cases[] = {
        {"", std::nullopt, false}, {"  ", std::nullopt, false}, {"0", 0, false},  {" 4 ", 4, false},
        {"99", 99, false},         {"100", std::nullopt, true}, {"-1", std::nullopt, true},
        {"2.5", std::nullopt, true}, {"x", std::nullopt, true},
    };
    for (const LineCase& c : cases) {
        // The second argument is the item's caption in both languages; a refusal must start with
        // the caption "Name" and a colon.
        const TypedLine typed = readLine(c.typed, {"Name", "Nom"});
        EXPECT_EQ(typed.line, c.line) << c.typed;
        EXPECT_EQ(!typed.refusal.isEmpty(), c.refused) << c.typed;
        if (c.refused) {
            EXPECT_TRUE(typed.refusal.startsWith("Name: ")) << typed.refusal.toStdString();
        }
    }
}

TEST(LabelRules, ASizeIsAWholeNumberFromOneToItsMost)
{
    // The client kind's lines-per-label size; the French message below shows 61 as its most.
    const LabelSize lines = clientLabels().lines;
    // Each case gives the size read, with 0 meaning refused: 61 is accepted, while 62, 0, empty,
    // negative, "6.0" and a word are refused.
    const std::pair<const char*, int> cases[] = {
        {"6", 6}, {" 61 ", 61}, {"1", 1}, {"", 0}, {"0", 0}, {"62", 0}, {"-3", 0}, {"6.0", 0}, {"six", 0},
    };
    for (const auto& [typed, size] : cases) {
        const TypedSize read = readSize(typed, lines, MostLines);
        EXPECT_EQ(read.size, size) << typed;
        // A refusal comes exactly when the size reads as 0.
        EXPECT_EQ(read.refusal.isEmpty(), size != 0) << typed;
    }
    // The refusal follows the current language; English is set back afterwards so later tests are
    // unaffected.
    l10n::LanguageManager::instance().setCurrent(l10n::French);
    EXPECT_EQ(readSize("", lines, MostLines).refusal,
              "Nombre de lignes par étiquette : inscrire un nombre entier de 1 à 61.");
    l10n::LanguageManager::instance().setCurrent(l10n::English);
}

TEST(LabelRules, TheMinimumBalanceIsEmptyOrAnAmount)
{
    // An empty or blank text gives no minimum without refusal, a negative amount is accepted, and
    // a word is refused and leaves no minimum.
    EXPECT_FALSE(readMinimumBalance("").minimum);
    EXPECT_TRUE(readMinimumBalance(" ").refusal.isEmpty());
    EXPECT_EQ(readMinimumBalance("0").minimum, db::Money::fromText("0"));
    EXPECT_EQ(readMinimumBalance("-12.50").minimum, db::Money::fromText("-12.50"));
    EXPECT_FALSE(readMinimumBalance("abc").refusal.isEmpty());
    EXPECT_FALSE(readMinimumBalance("abc").minimum);
}

TEST(LabelRules, TheFirstRunPrintsTheClientCodeAloneAndNoSupplierItem)
{
    const std::vector<ItemState> clients = firstRunStates(clientLabels());
    ASSERT_EQ(clients.size(), 15u);
    EXPECT_EQ(clients[0], (ItemState{true, 0}));
    for (std::size_t i = 1; i < clients.size(); ++i) {
        EXPECT_FALSE(clients[i].printed) << i;
    }
    const std::vector<ItemState> suppliers = firstRunStates(supplierLabels());
    ASSERT_EQ(suppliers.size(), 14u);
    for (const ItemState& state : suppliers) {
        EXPECT_FALSE(state.printed);
    }
}

// Code on line 1 and name on line 2, then the code's edit emptied and the name's set to 0.
TEST(LabelRules, AnEmptiedEditKeepsItsItemOnClientLabelsAndDropsItOnSupplierLabels)
{
    // The kind with the expected states of its code and name after the second run.
    struct Case {
        const LabelKind* kind;
        ItemState code;
        ItemState name;
    };
    for (const Case& c : {Case{&clientLabels(), {true, 1}, {false, 0}}, Case{&supplierLabels(), {false, 0}, {false, 0}}}) {
        // One entry per item of the kind, all empty except the first two.
        std::vector<std::optional<int>> typed(c.kind->items.size());
        typed[0] = 1;
        typed[1] = 2;
        // Each run starts from the previous run's states, so the second run sees what the first
        // one set.
        const std::vector<ItemState> first = runStates(*c.kind, typed, firstRunStates(*c.kind));
        EXPECT_EQ(first[0], (ItemState{true, 1}));
        EXPECT_EQ(first[1], (ItemState{true, 2}));
        typed[0] = std::nullopt;
        typed[1] = 0;
        const std::vector<ItemState> second = runStates(*c.kind, typed, first);
        EXPECT_EQ(second[0], c.code) << c.kind->formatTable;
        EXPECT_EQ(second[1], c.name) << c.kind->formatTable;
        // The third item, never typed, stays unprinted.
        EXPECT_FALSE(second[2].printed);
    }
}

} // namespace
} // namespace tamdesk::arap::test
