// The client's checks against its salesrep, territory and terms, from tables of cases over a
// small set of references: salesrep "S1", territory "EST", terms 1 (30 days) and 7 (10 days).
#include "ClientRules.h"
#include "MasterFileRules.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace tamdesk::arap {
namespace {

// A ClientReferences over in-memory sets and a map of code to days; tests change these public
// members to add references partway through.
class References : public ClientReferences {
public:
    std::set<std::string> salesreps{"S1"};
    std::set<std::string> territories{"EST"};
    // Terms 0 are absent, so any text read as 0 is refused until a test adds them.
    std::map<int, int> terms{{1, 30}, {7, 10}};

    bool salesrepExists(const std::string& code) override { return salesreps.count(code) > 0; }
    // Lookups are exact, so case and blanks in the code matter.
    bool territoryExists(const std::string& code) override { return territories.count(code) > 0; }
    std::optional<int> termDays(int code) override
    {
        const auto found = terms.find(code);
        return found == terms.end() ? std::nullopt : std::optional<int>(found->second);
    }
};

TEST(ClientRules, CodeEmptyOrBeginningWithABlankIsRefused)
{
    // Blanks inside or after the code are allowed; only an empty code or one led by a space or tab
    // is refused.
    const std::pair<const char*, bool> cases[] = {
        {"C1", false}, {"C 1", false}, {"C1 ", false}, {"", true}, {" C1", true}, {"\tC1", true}, {" ", true},
    };
    // Quoting the code in the failure message makes leading and trailing blanks visible.
    for (const auto& [code, refused] : cases)
        EXPECT_EQ(codeRefused(code), refused) << '"' << code << '"';
}

TEST(ClientRules, ExitChecksOfSalesrepAndTerritory)
{
    References references;
    EXPECT_EQ(salesrepExitRefusal(references, "S1"), std::nullopt);
    EXPECT_EQ(salesrepExitRefusal(references, "S2"), ClientMessage::SalesrepMissing);
    // The empty salesrep is looked up like any other and fails only because no salesrep has an
    // empty code.
    EXPECT_EQ(salesrepExitRefusal(references, ""), ClientMessage::SalesrepMissing);
    EXPECT_EQ(territoryExitRefusal(references, "EST"), std::nullopt);
    EXPECT_EQ(territoryExitRefusal(references, ""), std::nullopt) << "an empty territory is not looked up";
    EXPECT_EQ(territoryExitRefusal(references, "OST"), ClientMessage::TerritoryMissing);
    // Adding an empty code shows that the same lookup then lets an empty salesrep pass.
    references.salesreps.insert("");
    EXPECT_EQ(salesrepExitRefusal(references, ""), std::nullopt) << "a salesrep without a code";
}

TEST(ClientRules, TermsExitReadsTheTextAsANumberAndTakesTheirDays)
{
    References references;
    struct Case {
        const char* typed;
        std::optional<ClientMessage> refusal;
        int days;
    };
    // Blanks around the digits and leading zeros are expected to read as 7; empty, non-numeric and
    // out-of-range text all fall to code 0.
    const Case cases[] = {
        {"1", {}, 30},  {" 7 ", {}, 10}, {"07", {}, 10}, {"2", ClientMessage::TermMissing, 0},
        {"", ClientMessage::TermMissing, 0},              // read as terms 0
        {"abc", ClientMessage::TermMissing, 0},           // not a number: terms 0
        {"99999999999", ClientMessage::TermMissing, 0},   // beyond an integer: terms 0
    };
    for (const Case& c : cases) {
        const TermsExit exit = termsExit(references, c.typed);
        EXPECT_EQ(exit.refusal, c.refusal) << c.typed;
        EXPECT_EQ(exit.dueDays, c.days) << c.typed;
    }
    // With terms 0 present, even text that is not a number passes.
    references.terms[0] = 0;
    EXPECT_EQ(termsExit(references, "abc").refusal, std::nullopt) << "terms 0 exist";
}

// A new client starts from terms its terms edit takes: 0 where they exist, else the first by code.
TEST(ClientRules, ANewClientStartsFromTermsThatExist)
{
    using kitcore::ClientTerms;
    const ClientTerms cash{0, "Cash", 0}, net30{1, "Net 30", 30}, net10{7, "Net 10", 10};
    const struct {
        std::vector<ClientTerms> all;
        std::optional<ClientTerms> start;
    } cases[] = {
        {{}, std::nullopt},
        {{net30, net10}, net30},
        {{cash, net30}, cash},
        {{net10}, net10},
    };
    // The input size names the failing case, since the cases differ in their lists.
    for (const auto& c : cases)
        EXPECT_EQ(newClientTerms(c.all), c.start) << c.all.size();
}

TEST(ClientRules, PostChecksComeInTheirOrderAndTheTermsSetTheDueDays)
{
    References references;
    // Passes every check: salesrep S1, territory EST, terms 1 for 30 days, a postal code and a
    // code that is not refused.
    const ClientToPost sound{"C1", "S1", "EST", 1, "H2X 1Y4"};
    struct Case {
        const char* what;
        ClientToPost client;
        bool international;
        std::optional<ClientMessage> message;
        std::optional<ClientControl> focus; // none: accepted
        int days;
    };
    // Each case copies sound and changes only the fields its lambda sets, so a refusal points at
    // that change.
    const auto with = [&sound](auto change) {
        ClientToPost client = sound;
        change(client);
        return client;
    };
    // Days are compared only for accepted cases; the days given for refused ones, such as 30 after
    // a postal code refusal, are not checked by the loop.
    const Case cases[] = {
        {"sound", sound, false, {}, {}, 30},
        {"other terms", with([](ClientToPost& c) { c.terms = 7; }), false, {}, {}, 10},
        {"no territory", with([](ClientToPost& c) { c.territory.clear(); }), false, {}, {}, 30},
        {"unknown salesrep", with([](ClientToPost& c) { c.salesrep = "S9"; }), false, ClientMessage::SalesrepMissing,
         ClientControl::Salesrep, 0},
        {"empty salesrep", with([](ClientToPost& c) { c.salesrep.clear(); }), false, ClientMessage::SalesrepMissing,
         ClientControl::Salesrep, 0},
        {"unknown territory", with([](ClientToPost& c) { c.territory = "OST"; }), false,
         ClientMessage::TerritoryMissing, ClientControl::Territory, 0},
        {"terms 0", with([](ClientToPost& c) { c.terms = 0; }), false, ClientMessage::TermMissing,
         ClientControl::Terms, 0},
        {"no postal code", with([](ClientToPost& c) { c.postalCode.clear(); }), false,
         ClientMessage::PostalCodeMissing, ClientControl::PostalCode, 30},
        {"blank postal code", with([](ClientToPost& c) { c.postalCode = "  "; }), false,
         ClientMessage::PostalCodeMissing, ClientControl::PostalCode, 30},
        {"no postal code, international", with([](ClientToPost& c) { c.postalCode.clear(); }), true, {}, {}, 30},
        {"code beginning with a blank", with([](ClientToPost& c) { c.code = " C1"; }), false, {},
         ClientControl::Code, 30},
        {"empty code", with([](ClientToPost& c) { c.code.clear(); }), false, {}, ClientControl::Code, 30},
        // One refusal at a time, the salesrep first, the code last.
        {"everything wrong", ClientToPost{"", "", "OST", 0, ""}, false, ClientMessage::SalesrepMissing,
         ClientControl::Salesrep, 0},
        {"territory before terms", with([](ClientToPost& c) { c.territory = "OST", c.terms = 0; }), false,
         ClientMessage::TerritoryMissing, ClientControl::Territory, 0},
        {"terms before postal code", with([](ClientToPost& c) { c.terms = 5, c.postalCode.clear(); }), false,
         ClientMessage::TermMissing, ClientControl::Terms, 0},
        {"postal code before code", with([](ClientToPost& c) { c.code.clear(), c.postalCode.clear(); }), false,
         ClientMessage::PostalCodeMissing, ClientControl::PostalCode, 30},
    };
    for (const Case& c : cases) {
        const PostCheck check = postCheck(references, c.client, c.international);
        // A case expects a refusal exactly when it names a focus; a mismatch ends the test, so the
        // lines below never read an empty optional.
        ASSERT_EQ(check.refusal.has_value(), c.focus.has_value()) << c.what;
        if (check.refusal) {
            // The message is compared as an optional, so a code refusal must carry no message.
            EXPECT_EQ(check.refusal->message, c.message) << c.what;
            EXPECT_EQ(check.refusal->focus, *c.focus) << c.what;
        }
        if (!check.refusal) {
            EXPECT_EQ(check.dueDays, c.days) << c.what;
        }
    }
}

} // namespace
} // namespace tamdesk::arap
