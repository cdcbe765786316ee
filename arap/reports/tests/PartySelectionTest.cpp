// The clients a selection reads from the table, in the order of the index chosen, on both storages.
#include "ListCompany.h"
#include "arap/reports/PartySelection.h"

#include "db/Dataset.h"

namespace tamdesk::arap::test {
namespace {

// Reads back, in order, the codes of the rows a selection yields from the list-test company.
class PartySelectionTest : public ListCompanyTest {
protected:
    // Walks the dataset from first to eof and collects each row's code field. The field is
    // Cli_code when the selection's table is "cli" and Sup_code for any other table.
    std::vector<std::string> codes(const PartySelection& selection)
    {
        db::Dataset table(company);
        openSelection(table, selection);
        std::vector<std::string> read;
        for (table.first(); !table.eof(); table.next())
            read.push_back(table.field(selection.table == std::string("cli") ? "Cli_code" : "Sup_code").asText());
        return read;
    }
};

// Builds a client selection with a code range and a salesrep range. When the leading field is
// Cli_salesrep, the two ranges are swapped so the leading field's range comes first. For example,
// clients("clislsm", "Cli_salesrep", {}, textRange("S1", "")) gives the salesrep range S1 to ""
// first, then an open code range. The territory filter is on Cli_terr, and the default empty
// pattern selects every territory.
PartySelection clients(const char* index, const char* leading, kitcore::TextRange codes, kitcore::TextRange salesreps,
                       const char* territory = "")
{
    const bool bySalesrep = std::string(leading) == "Cli_salesrep";
    std::vector<FieldRange> ranges{{"Cli_code", codes}, {"Cli_salesrep", salesreps}};
    if (bySalesrep)
        std::swap(ranges[0], ranges[1]);
    return {"cli", index, ranges, "Cli_terr", territory};
}

TEST_F(PartySelectionTest, RangesAndTerritoryInTheOrderOfTheIndex)
{
    using kitcore::textRange;
    // In salesrep order the expected rows run C004 (no salesrep), C005 (R9), C001 and C006 (S1, by
    // code), C002 (S10), C003 (S2). An empty upper bound leaves a range open above, an empty lower
    // bound takes the blanks, and an inverted range yields no rows.
    const struct {
        const char* what;
        PartySelection selection;
        std::vector<std::string> expected;
    } cases[] = {
        {"everyone by code", clients("", "Cli_code", {}, {}), {"C001", "C002", "C003", "C004", "C005", "C006"}},
        {"by salesrep, blanks first then code order within one salesrep",
         clients("clislsm", "Cli_salesrep", {}, {}), {"C004", "C005", "C001", "C006", "C002", "C003"}},
        {"salesrep S1 to empty takes S10", clients("clislsm", "Cli_salesrep", {}, textRange("S1", "")),
         {"C001", "C006", "C002", "C003"}},
        {"salesrep up to S1 takes the clients without one", clients("clislsm", "Cli_salesrep", {}, textRange("", "S1")),
         {"C004", "C005", "C001", "C006"}},
        {"salesrep range by code", clients("", "Cli_code", {}, textRange("S1", "S10")), {"C001", "C002", "C006"}},
        {"code range", clients("", "Cli_code", textRange("C002", "C004"), {}), {"C002", "C003", "C004"}},
        {"code range by salesrep", clients("clislsm", "Cli_salesrep", textRange("C002", "C004"), {}),
         {"C004", "C002", "C003"}},
        {"inverted codes", clients("", "Cli_code", textRange("C004", "C002"), {}), {}},
        {"inverted salesreps", clients("clislsm", "Cli_salesrep", {}, textRange("S2", "S1")), {}},
        {"territory A?? ", clients("", "Cli_code", {}, {}, "A??"), {"C001", "C002", "C003"}},
        {"territory ?B", clients("", "Cli_code", {}, {}, "?B"), {"C002", "C006"}},
        {"territory A and salesrep", clients("clislsm", "Cli_salesrep", {}, textRange("S1", "S1"), "A"), {"C001"}},
        {"suppliers from F002, a wildcard territory takes the empty one",
         {"sup", "", {{"Sup_code", textRange("F002", "")}}, "Sup_terr", "?"}, {"F002", "F003"}},
        {"suppliers of territory N", {"sup", "", {{"Sup_code", {}}}, "Sup_terr", "N"}, {"F001"}},
    };
    // The case's name is streamed into the failure message, so a mismatch says which case failed.
    for (const auto& c : cases)
        EXPECT_EQ(codes(c.selection), c.expected) << c.what;
}

} // namespace
} // namespace tamdesk::arap::test
