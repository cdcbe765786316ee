// The lookup and completion libraries, loaded by file name as the modules load them, over a data
// root and company made by the installer tool.
#include "LookupFixture.h"

#include "kit/ModuleLoader.h"
#include "kit/core/ProductKey.h"

#include "ui/DialogResponder.h"
#include "ui/WindowShownHook.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

#include <filesystem>
#include <string>

namespace tamdesk::outside::test {
namespace {

using TextEntry = void (*)(kit::TLinkSection, std::string*);
using NumberEntry = int (*)(kit::TLinkSection);
// Chooses which of the fixture's two folders addRows inserts a case's rows into, the company
// folder or the data root.
enum class Folder { Company, DataRoot };

// The rows a case inserts before its lookup runs. An empty `values` adds nothing and leaves the
// table as the fixture made it, which the account and terms cases rely on.
struct Rows {
    Folder folder;
    const char* table;
    std::vector<FieldValues> values;
};

// Each lookup over two rows of its own: the search text picks out the second.
struct LookupCase {
    // Library name handed to entry() together with `entry`, the exported C symbol that is looked
    // up in it.
    const char* library;
    const char* entry;
    Rows rows;
    // Typed into the search edit by PickScript. Both suites check that it narrows the list to
    // exactly one row.
    const char* search;
    // Number lookups compare std::to_string of the returned int against this, so "3100" must match
    // exactly, with no leading zeros.
    std::string chosen;        // what the lookup returns, as text
    // Only the GetReport case sets it ("gl"); every other case leaves it empty.
    const char* parameter = ""; // Link_parameter of the call
};

// googletest finds this overload by argument lookup, so a failing case prints as its library and
// entry instead of the struct's raw bytes.
void PrintTo(const LookupCase& c, std::ostream* os)
{
    *os << c.library << " " << c.entry;
}

// Shared base of the two parameterized suites. They take the same parameter type and differ only
// in the signature of the entry they call.
class LookupCases : public LookupFixture, public ::testing::WithParamInterface<LookupCase> {
protected:
    // Inserts the case's rows in order, into the folder named by `rows.folder`, before the test
    // loads the entry.
    void addRows(const Rows& rows)
    {
        for (const FieldValues& row : rows.values)
            insertRow(rows.folder == Folder::Company ? companyFolder() : dataRoot(), rows.table, row);
    }
};

// Two fixture names, so that each suite is instantiated with its own cases and runs its own test
// body.
class TextLookups : public LookupCases {};
class NumberLookups : public LookupCases {};

// Runs one pick and then two cancels on the same lookup. The cancels reuse `result`, which still
// holds the code just picked, so an empty result shows that cancelling overwrites it rather than
// leaving it alone.
TEST_P(TextLookups, ReturnTheChosenCodeAndEmptyOnCancel)
{
    const LookupCase& c = GetParam();
    addRows(c.rows);
    const auto lookup = entry<TextEntry>(c.library, c.entry);
    ASSERT_NE(lookup, nullptr);

    // Preset so that a lookup that never writes through the pointer fails the first check, instead
    // of passing on an empty default.
    std::string result = "unchanged";
    {
        // The block gives the pick its own script, kept apart from the cancel scripts that follow.
        PickScript script(QString::fromUtf8(c.search));
        lookup(link, &result);
        // The list must be shown once per call, and the search must leave exactly one row.
        EXPECT_EQ(script.timesShown(), 1);
        EXPECT_EQ(script.firstColumn.size(), 1) << script.firstColumn.join(", ").toStdString();
    }
    EXPECT_EQ(result, c.chosen);
    // Both ways of leaving must set `result` to "", even though it still holds the code picked
    // just before.
    for (const auto& cancel : {std::vector<Qt::Key>{Qt::Key_Escape}, std::vector<Qt::Key>{}}) { // Escape, the Cancel button
        PickScript script(QString::fromUtf8(c.search), cancel);
        lookup(link, &result);
        EXPECT_EQ(result, "");
    }
}

// Fills password, language and company with the same values for every user, so two users differ
// only in code and name, and "tremb" can match only "Marie Tremblay".
FieldValues user(const char* code, const char* name)
{
    return {{"User_code", code}, {"User_name", name}, {"User_password", "not a password"}, {"User_language", 10},
            {"User_company", 1}};
}

// One case per text entry. Each test is named after its entry, and all eight entry names differ.
// For example, "BÊTA" finds "Bêta ltée" despite case and the accented capital, and "s2" finds S2
// by its code. In the last case "widg" picks the row whose line code is "AB", which is padded to
// "AB " and followed by "X1", giving "AB X1".
INSTANTIATE_TEST_SUITE_P(
    Libraries, TextLookups,
    ::testing::Values(
        LookupCase{"dwsaple", "ArGetClient",
                   {Folder::Company, "cli", {{{"Cli_code", "C100"}, {"Cli_name", "Alpha inc."}},
                                             {{"Cli_code", "C200"}, {"Cli_name", "Bêta ltée"}}}},
                   "BÊTA", "C200"},
        LookupCase{"kvtorne", "ApGetSupplier",
                   {Folder::Company, "sup", {{{"Sup_code", "S1"}, {"Sup_name", "Papeterie"}},
                                             {{"Sup_code", "S2"}, {"Sup_name", "Quincaillerie"}}}},
                   "s2", "S2"},
        LookupCase{"dwnalve", "ArGetSalesMan",
                   {Folder::Company, "slsm", {{{"Slsm_code", "R1"}, {"Slsm_nom", "Rita Roy"}}}}, "rita", "R1"},
        LookupCase{"dwkresh", "ArGetTerritory",
                   {Folder::DataRoot, "dwmusk", {{{"Dwmusk_code", "E"}, {"Dwmusk_desc", "East"}},
                                                 {{"Dwmusk_code", "W"}, {"Dwmusk_desc", "West"}}}},
                   "wes", "W"},
        LookupCase{"kvkresh", "ApGetTerritory",
                   {Folder::DataRoot, "kvmusk", {{{"Kvmusk_code", "N"}, {"Kvmusk_desc", "North"}},
                                                 {{"Kvmusk_code", "S"}, {"Kvmusk_desc", "South"}}}},
                   "sou", "S"},
        LookupCase{"sivlot", "Get_User",
                   {Folder::DataRoot, "user", {user("ADMIN", "Administrator"), user("MARIE", "Marie Tremblay")}},
                   "tremb", "MARIE"},
        LookupCase{"bqwenlo", "PaGetEmployee",
                   {Folder::Company, "emp", {{{"Emp_Code", "E001"}, {"Emp_Name", "Jean"}},
                                             {{"Emp_Code", "E002"}, {"Emp_Name", "Luc"}}}},
                   "luc", "E002"},
        // The line code is padded to three characters, so the callers' split after the third holds.
        LookupCase{"ytxolm", "GetLineCd",
                   {Folder::Company, "ivprod",
                    {{{"Ivprod_line_code", "ABC"}, {"Ivprod_item_code", "Y2"}, {"Ivprod_desc_1", "Gadget"}},
                     {{"Ivprod_line_code", "AB"}, {"Ivprod_item_code", "X1"}, {"Ivprod_desc_1", "Widget"}}}},
                   "widg", "AB X1"}),
    [](const auto& info) { return std::string(info.param.entry); });

// Line codes of one to three letters, accented or not: the key the list gives back splits, after
// its third character, into the product that was picked.
TEST_F(LookupFixture, ProductListKeysSplitBackIntoTheProductPicked)
{
    // `key` is what GetLineCd is expected to return: the stored line code padded with blanks to
    // three characters, followed by the item code.
    struct Product {
        const char* lineCode; // as stored
        const char* itemCode;
        const char* desc;
        const char* key;
    };
    // The padding counts characters, not bytes. "É" takes two bytes, yet its key keeps two blanks
    // after it, and "ÉTÉ" (six bytes) gets none.
    const Product products[] = {
        {"É  ", "X2", "Nut", "É  X2"},
        {"ÀB ", "X5", "Ring", "ÀB X5"},
        {"ÉTÉ", "À1", "Parasol", "ÉTÉÀ1"},
        {"ÇA", "Œ9", "Eyelet", "ÇA Œ9"}, // stored without its blank
    };
    for (const Product& p : products)
        insertRow(companyFolder(), "ivprod",
                  {{"Ivprod_line_code", p.lineCode}, {"Ivprod_item_code", p.itemCode}, {"Ivprod_desc_1", p.desc}});
    const auto lookup = entry<TextEntry>("ytxolm", "GetLineCd");
    ASSERT_NE(lookup, nullptr);
    // Each product is picked by its own description, which ytxolm searches with a Contains match.
    for (const Product& p : products) {
        std::string result;
        {
            PickScript script(QString::fromUtf8(p.desc));
            lookup(link, &result);
            EXPECT_EQ(script.firstColumn.size(), 1) << p.desc;
        }
        EXPECT_EQ(result, p.key);
        // splitProductKey must undo the key. The line code is compared with paddedLineCode of the
        // stored value, because stored codes such as "ÇA" lack the blank that the key carries.
        const kitcore::ProductKey split = kitcore::splitProductKey(result);
        EXPECT_EQ(split.lineCode, kitcore::paddedLineCode(p.lineCode)) << p.key;
        EXPECT_EQ(split.itemCode, p.itemCode) << p.key;
    }
}

// Number entries take the context by value and return the pick, so a cancel shows up as a return
// of 0 rather than through an output argument.
TEST_P(NumberLookups, ReturnTheChosenNumberAndZeroOnCancel)
{
    const LookupCase& c = GetParam();
    addRows(c.rows);
    // Empty for every case except GetReport, which reads it as its selector.
    link.Link_parameter = c.parameter;
    const auto lookup = entry<NumberEntry>(c.library, c.entry);
    ASSERT_NE(lookup, nullptr);
    {
        PickScript script(QString::fromUtf8(c.search));
        EXPECT_EQ(std::to_string(lookup(link)), c.chosen);
        EXPECT_EQ(script.firstColumn.size(), 1) << script.firstColumn.join(", ").toStdString();
    }
    // Declared outside the block, so this script lasts to the end of the test. Its single Escape
    // makes the second call return 0.
    PickScript script(QString::fromUtf8(c.search), {Qt::Key_Escape});
    EXPECT_EQ(lookup(link), 0);
    EXPECT_EQ(script.timesShown(), 1);
}

// glm and dwpelts get no rows here, so "retained" and "60 days" must be found among the rows
// already in those tables, giving 3100 and 3. "balance" matches only report 3's third title, not
// its description "Comparative".
INSTANTIATE_TEST_SUITE_P(
    Libraries, NumberLookups,
    ::testing::Values(
        LookupCase{"rnquiv", "GlGetAccount", {Folder::Company, "glm", {}}, "retained", "3100"},
        LookupCase{"dwtrisp", "ArGet_Terms", {Folder::DataRoot, "dwpelts", {}}, "60 days", "3"},
        LookupCase{"drumal", "GetCompany",
                   {Folder::DataRoot, "comp", {{{"Comp_Code", 7}, {"Comp_Name", "Seventh Avenue Ltd"}}}}, "seventh",
                   "7"},
        LookupCase{"falquin", "GetReport",
                   {Folder::DataRoot, "glmrpt", {{{"Glmrpt_report", 5}, {"Glmrpt_desc", "Accounts by type"}}}},
                   "by type", "5", "gl"},
        // Found by any of its titles.
        LookupCase{"ostrel", "GlGetFinStmt",
                   {Folder::DataRoot, "rnfofrm",
                    {{{"Rnfofrm_report", 3}, {"Rnfofrm_desc", "Comparative"}, {"Rnfofrm_title3", "Balance sheet"}},
                     {{"Rnfofrm_report", 4}, {"Rnfofrm_desc", "Income"}, {"Rnfofrm_title1", "Income statement"}}}},
                   "balance", "3"}),
    [](const auto& info) { return std::string(info.param.entry); });

// Escape returns the caller's parameter read as a number: "7" gives 7, while "0" and the
// non-number "x" both give 0.
TEST_F(LookupFixture, FinancialReportLookupClosedWithoutChoosingGivesBackTheCallersNumber)
{
    insertRow(dataRoot(), "rnfofrm", {{"Rnfofrm_report", 3}, {"Rnfofrm_desc", "Comparative"}});
    const auto lookup = entry<NumberEntry>("ostrel", "GlGetFinStmt");
    ASSERT_NE(lookup, nullptr);
    for (const auto& [preset, result] : std::vector<std::pair<const char*, int>>{{"0", 0}, {"7", 7}, {"x", 0}}) {
        link.Link_parameter = preset;
        // The empty search keeps the lone row listed, and Escape leaves without choosing it.
        PickScript script("", {Qt::Key_Escape});
        EXPECT_EQ(lookup(link), result) << preset;
    }
}

TEST_F(LookupFixture, FinancialStatementLookupTakesTheAddressOfTheContext)
{
    insertRow(companyFolder(), "rnfo", {{"Rnfo_name", "Cash flow"}});
    // The entry is cast to a signature that takes a pointer to the context, and it is called with
    // &link to match. Its result is the report's name, not a code.
    const auto lookup = entry<void (*)(const kit::TLinkSection*, std::string*)>("morvane", "GetRichReport");
    ASSERT_NE(lookup, nullptr);
    std::string result;
    {
        PickScript script("cash");
        lookup(&link, &result);
        EXPECT_EQ(script.firstColumn, QStringList{"Cash flow"});
    }
    EXPECT_EQ(result, "Cash flow");
    // With no keys the list is left by its Cancel button, as in the text cases, and the name
    // picked before is replaced by "".
    PickScript script("", {});
    lookup(&link, &result);
    EXPECT_EQ(result, "");
}

// Types 1, 2 and 3 all have an invoice 100. With parameter "2" only the three type-2 rows appear,
// in numeric order 9, 10, 100, where text order would give 10, 100, 9.
TEST_F(LookupFixture, DocumentLookupListsOnlyTheTypeAskedForInNumberOrder)
{
    for (const auto& [type, number] : std::vector<std::pair<const char*, const char*>>{
             {"1", "100"}, {"2", "100"}, {"2", "9"}, {"2", "10"}, {"3", "5"}})
        insertRow(companyFolder(), "fahdr", {{"Fahdr_doc", type}, {"Fahdr_invoice", number}});
    const auto lookup = entry<TextEntry>("mzbrisk", "FahdrGetDoc");
    ASSERT_NE(lookup, nullptr);
    link.Link_parameter = "2";
    std::string result;
    // Down once from the first row selects "10", and Return picks it.
    PickScript script("", {Qt::Key_Down, Qt::Key_Return});
    lookup(link, &result);
    EXPECT_EQ(script.caption, "List of orders");
    EXPECT_EQ(script.firstColumn, (QStringList{"9", "10", "100"}));
    EXPECT_EQ(result, "10");
}

// Both tables use Glmrpt_ field names. Selector "ap" must read suprpt, and "zz" must be refused
// with a message that quotes it, before any list is shown.
TEST_F(LookupFixture, ReportLookupListsTheLedgerOfTheSelectorAndRefusesAnUnknownOne)
{
    insertRow(dataRoot(), "glmrpt", {{"Glmrpt_report", 1}, {"Glmrpt_desc", "Ledger"}});
    insertRow(dataRoot(), "suprpt", {{"Glmrpt_report", 2}, {"Glmrpt_desc", "Suppliers"}});
    const auto lookup = entry<NumberEntry>("falquin", "GetReport");
    ASSERT_NE(lookup, nullptr);
    {
        link.Link_parameter = "ap";
        PickScript script;
        EXPECT_EQ(lookup(link), 2);
        // Only suprpt's report 2 is listed, not glmrpt's report 1.
        EXPECT_EQ(script.firstColumn, QStringList{"2"});
    }
    // The single Ok answers the refusal message, which requests() then holds.
    ui::ScriptedResponder responder;
    responder.thenButton(l10n::MsgButton::Ok);
    PickScript script;
    link.Link_parameter = "zz";
    EXPECT_EQ(lookup(link), 0);
    EXPECT_EQ(script.timesShown(), 0);
    ASSERT_EQ(responder.requests().size(), 1u);
    EXPECT_TRUE(responder.requests()[0].text.contains("\"zz\""));
}

// "ab" finds AB1 by its code's start and Q9 through "Crabe". It does not find XAB, whose code only
// contains "ab" and whose name lacks it. "ÉCOLE" finds "École Saint-Jean" but not "ecole", so an
// accented letter matches itself, not its base letter. An empty search lists all five rows,
// ordered by code.
TEST_F(LookupFixture, SearchFindsCodesByTheirStartAndNamesAnywhereWithoutRegardToCase)
{
    for (const auto& [code, name] : std::vector<std::pair<const char*, const char*>>{
             {"AB1", "Zeta"}, {"XAB", "Omega"}, {"Q9", "Crabe"}, {"R2", "École Saint-Jean"}, {"R3", "ecole"}})
        insertRow(companyFolder(), "cli", {{"Cli_code", code}, {"Cli_name", name}});
    const auto lookup = entry<TextEntry>("dwsaple", "ArGetClient");
    ASSERT_NE(lookup, nullptr);
    std::string result;
    const std::vector<std::pair<QString, QStringList>> searches{
        {"ab", {"AB1", "Q9"}}, {"ÉCOLE", {"R2"}}, {"", {"AB1", "Q9", "R2", "R3", "XAB"}}};
    for (const auto& [typed, offered] : searches) {
        PickScript script(typed, {Qt::Key_Escape});
        lookup(link, &result);
        EXPECT_EQ(script.firstColumn, offered) << typed.toStdString();
    }
}

TEST_F(LookupFixture, AccountLookupOnAnEmptyChartOffersNothingToChooseAndReturnsZero)
{
    // Clears the chart of accounts already in the company. None of Return, Down, Return may
    // produce a choice from the empty list, and OK must stay disabled.
    emptyTable(companyFolder(), "glm");
    const auto lookup = entry<NumberEntry>("rnquiv", "GlGetAccount");
    ASSERT_NE(lookup, nullptr);
    PickScript script("", {Qt::Key_Return, Qt::Key_Down, Qt::Key_Return});
    EXPECT_EQ(lookup(link), 0);
    EXPECT_EQ(script.timesShown(), 1);
    EXPECT_TRUE(script.firstColumn.isEmpty());
    EXPECT_FALSE(script.okEnabled);
}

TEST_F(LookupFixture, ListKeysMoveInTheListWhileTheSearchEditKeepsTheFocus)
{
    // Uses the chart of accounts as it stands. The search "10" must leave at least three accounts
    // for the two Downs to mean anything.
    const auto lookup = entry<NumberEntry>("rnquiv", "GlGetAccount");
    ASSERT_NE(lookup, nullptr);
    // 1010, 1020, 1030, ...: Down twice and Up once lands on the second.
    PickScript script("10", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Return});
    EXPECT_EQ(lookup(link), 1020);
    EXPECT_GE(script.firstColumn.size(), 3);
}

TEST_F(LookupFixture, ListsSpeakTheLanguageOfTheContext)
{
    link.Link_language = 21062;
    const auto lookup = entry<NumberEntry>("rnquiv", "GlGetAccount");
    ASSERT_NE(lookup, nullptr);
    // Escape at once: only the texts of the shown list are checked, not the return value.
    PickScript script("", {Qt::Key_Escape});
    lookup(link);
    EXPECT_EQ(script.caption, "Liste des comptes");
    EXPECT_EQ(script.firstHeader, "Compte");
}

TEST_F(LookupFixture, AListThatCannotBeReadIsReportedAndCountsAsCancelled)
{
    // The list's query cannot be read, so a message must replace the list, and `result` must
    // become "" rather than keep "unchanged".
    link.Link_company = "9"; // no such company folder
    const auto lookup = entry<TextEntry>("dwsaple", "ArGetClient");
    ASSERT_NE(lookup, nullptr);
    ui::ScriptedResponder responder;
    responder.thenButton(l10n::MsgButton::Ok);
    PickScript script;
    std::string result = "unchanged";
    lookup(link, &result);
    EXPECT_EQ(result, "");
    EXPECT_EQ(script.timesShown(), 0);
    EXPECT_EQ(responder.requests().size(), 1u);
}

TEST_F(LookupFixture, CompletionDialogTellsTheUserInTheContextLanguage)
{
    link.Link_language = 21062;
    // Called through the number signature; its return value is not checked, only the message text.
    const auto finished = entry<NumberEntry>("pomeral", "Finished_Dialog");
    ASSERT_NE(finished, nullptr);
    ui::ScriptedResponder responder;
    responder.thenButton(l10n::MsgButton::Ok);
    finished(link);
    ASSERT_EQ(responder.requests().size(), 1u);
    EXPECT_EQ(responder.requests()[0].text, "La procédure est terminée.");
}

TEST_F(LookupFixture, ACallerKeepsItsFieldOnCancelAndTakesTheChosenAccount)
{
    QStringList fieldAfter;
    // The hook acts on lkcaller's form once it is shown. An Escape with an empty search must leave
    // the field at the "1010" given in Link_parameter, and "retained" with Return must put 3100 in
    // it.
    ui::WindowShownHook caller("CallerForm", [&](QWidget* form) {
        auto* edit = form->findChild<QLineEdit*>("Account_edit");
        auto* search = form->findChild<QAbstractButton*>("Search_btn");
        for (const char* typed : {"", "retained"}) {
            // typed[0] is non-zero only for "retained", so that pass presses Return and the empty
            // pass presses Escape.
            PickScript script(typed, {typed[0] ? Qt::Key_Return : Qt::Key_Escape});
            QTest::mouseClick(search, Qt::LeftButton);
            fieldAfter << edit->text();
        }
        form->close();
    });
    link.Link_parameter = "1010";
    const auto result = kit::ModuleLoader(OUTSIDE_TEST_MODULE_DIR).run("lkcaller", link);
    EXPECT_EQ(result.status, kit::LaunchResult::Status::Done) << result.message;
    EXPECT_EQ(fieldAfter, (QStringList{"1010", "3100"}));
}

TEST_F(LookupFixture, AModuleWhoseLookupLibraryIsMissingFailsToLoad)
{
    tamdesk::test::TempDir modules;
    // Only lkcaller.so is copied into the empty folder, so the rnquiv library it needs is absent.
    // The message must start with the option prefix, including its two blanks, and name rnquiv.so.
    std::filesystem::copy_file(std::filesystem::path(OUTSIDE_TEST_MODULE_DIR) / "lkcaller.so", modules / "lkcaller.so");
    const auto result = kit::ModuleLoader(modules.path()).run("lkcaller", link);
    EXPECT_EQ(result.status, kit::LaunchResult::Status::LoadFailed);
    EXPECT_EQ(result.message.rfind("error loading option lkcaller  ", 0), 0u) << result.message;
    EXPECT_NE(result.message.find("rnquiv.so"), std::string::npos) << result.message;
}

} // namespace
} // namespace tamdesk::outside::test
