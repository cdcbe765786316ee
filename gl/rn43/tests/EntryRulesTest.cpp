// What a journal entry may be saved as, and the module's messages in both languages, as tables of
// cases without an application object.
#include "EntryRules.h"

#include <gtest/gtest.h>

namespace tamdesk::gl {
namespace {

// The two language values a message's in() is asked for; every message below is checked in both,
// so a text missing in either language fails here.
constexpr int English = 10, French = 21062;

// Amounts come from their text, as the user types them, so a case reads "99.99" rather than a
// count of cents.
db::Money money(const char* text)
{
    return db::Money::fromText(text);
}

// A JournalLine is built as {account, debit, credit}: debit() fills the debit and leaves the
// credit a default Money, and credit() does the reverse. Account 0 counts as no account entered,
// since the "amount without account" case expects EnterAccount for it.
JournalLine debit(std::int64_t account, const char* amount)
{
    return {account, money(amount), {}};
}
JournalLine credit(std::int64_t account, const char* amount)
{
    return {account, {}, money(amount)};
}

// Each EntryMessage goes through entryMessage() and is compared in English and French; the French
// literals are UTF-8, hence fromUtf8.
TEST(EntryRulesTest, MessagesInBothLanguages)
{
    struct Case {
        EntryMessage message;
        const char* en;
        const char* fr;
    };
    const Case cases[] = {
        {EntryMessage::InvalidAccount, "Invalid account number.", "Numéro de compte invalide"},
        {EntryMessage::EmptyReference, "The reference must not be empty.", "La référence ne peut pas être vide."},
        {EntryMessage::ZeroDate, "The date must be > 0.", "La date doit être > 0."},
        {EntryMessage::Duplicate, "This transaction already exists.  Please change the date or reference.",
         "Cette transaction existe déjà.  SVP changez la référence ou la date."},
        {EntryMessage::OutOfBalance, "The transaction is out of balance.", "La transaction ne balance pas."},
        {EntryMessage::EnterReference, "Please enter a reference.", "Entrez une référence SVP."},
        {EntryMessage::EnterAccount, "Please enter an account.", "Entrez un compte SVP."},
        {EntryMessage::NegativeAmount, "A debit or a credit cannot be negative.",
         "Un débit ou un crédit ne peut pas être négatif."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(entryMessage(c.message).in(English), QString::fromUtf8(c.en));
        EXPECT_EQ(entryMessage(c.message).in(French), QString::fromUtf8(c.fr));
    }
}

// saveRefusal gives nullopt when the entry may be saved, else the rule that stops it. The cases
// also fix an order. "no reference" has an unbalanced 1.00 debit yet gets EmptyReference, so the
// reference is checked before the balance. "negative amount without account" gets NegativeAmount
// rather than EnterAccount, so a negative amount is checked before a missing account. "no lines"
// saves, because zero debits equal zero credits.
TEST(EntryRulesTest, SaveRefusals)
{
    struct Case {
        const char* name;
        std::string reference;
        bool hasDate;
        std::vector<JournalLine> lines;
        std::optional<EntryMessage> expected;
    };
    const Case cases[] = {
        {"balanced", "R1", true, {debit(1000, "100.00"), credit(4000, "100.00")}, std::nullopt},
        {"no lines", "R1", true, {}, std::nullopt},
        {"one cent short", "R1", true, {debit(1000, "100.00"), credit(4000, "99.99")}, EntryMessage::OutOfBalance},
        {"no reference", "", true, {debit(1000, "1.00")}, EntryMessage::EmptyReference},
        {"no date", "R1", false, {}, EntryMessage::ZeroDate},
        {"amount without account", "R1", true, {debit(0, "5.00"), debit(1000, "5.00"), credit(4000, "10.00")},
         EntryMessage::EnterAccount},
        {"blank line dropped", "R1", true, {debit(1000, "5.00"), {}, credit(4000, "5.00")}, std::nullopt},
        // A negative credit would balance a smaller debit while moving the books the wrong way.
        {"negative credit", "R1", true, {debit(1000, "-5.00"), credit(4000, "-5.00")}, EntryMessage::NegativeAmount},
        {"negative amount without account", "R1", true, {credit(0, "-5.00")}, EntryMessage::NegativeAmount},
        {"split credits", "R1", true, {debit(1000, "100.00"), credit(4000, "60.00"), credit(4100, "40.00")},
         std::nullopt},
    };
    // The case's name follows a failure, so the row that broke can be told apart.
    for (const Case& c : cases)
        EXPECT_EQ(saveRefusal(c.reference, c.hasDate, c.lines), c.expected) << c.name;
}

// The blank line in the middle adds nothing, and the two credits add up: 60.00 + 40.00 = 100.00,
// equal to the single debit.
TEST(EntryRulesTest, TotalsCountOnlyTheLinesWritten)
{
    const std::vector<JournalLine> lines = {debit(1000, "100.00"), {}, credit(4000, "60.00"), credit(4100, "40.00")};
    EXPECT_EQ(totalsOf(lines), (EntryTotals{money("100.00"), money("100.00")}));
    EXPECT_FALSE(isWritten(JournalLine{}));
}

// A nonzero amount typed on one side clears the other side; a zero leaves the line as it was. In
// the first case, a 50.00 debit given a 50.00 credit becomes a 50.00 credit with no debit. The
// last case shows a new debit replacing the old one.
TEST(EntryRulesTest, AnAmountOnOneSideClearsTheOther)
{
    struct Case {
        JournalLine line;
        bool typeDebit;
        const char* amount;
        JournalLine expected;
    };
    const Case cases[] = {
        {debit(1000, "50.00"), false, "50.00", credit(1000, "50.00")},
        {credit(1000, "50.00"), true, "20.00", debit(1000, "20.00")},
        {debit(1000, "50.00"), false, "0", debit(1000, "50.00")}, // a zero leaves the other side
        {debit(1000, "50.00"), true, "70.00", debit(1000, "70.00")},
    };
    for (const Case& c : cases) {
        // A copy, since the cases are const and setDebit and setCredit change the line in place.
        JournalLine line = c.line;
        if (c.typeDebit)
            setDebit(line, money(c.amount));
        else
            setCredit(line, money(c.amount));
        // The amount is streamed on failure because it is what varies between the cases.
        EXPECT_EQ(line, c.expected) << c.amount;
    }
}

} // namespace
} // namespace tamdesk::gl
