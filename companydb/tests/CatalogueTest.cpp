/*
 * Checks the installed schema against what modules rely on: the order of the company tables, field
 * counts and the names at both ends of each field list, where glm period columns sit, that history
 * tables mirror open documents, that named indexes and keys exist, that no ledger index repeats
 * another's leading fields, which tables are private, and that password fields fit a hash. Every
 * test reads the single Schema::installed() through schema(). Table and field lookups go through
 * sameName, while field and index names in the expectations are compared exactly.
 */
#include "companydb/GlmColumns.h"
#include "companydb/Names.h"
#include "companydb/Schema.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tamdesk::companydb {
namespace {

const Schema& schema()
{
    return Schema::installed();
}

// Zero-based position of the first field whose name matches under sameName, so a module's own
// spelling such as "Glm_Description" still finds it. It returns -1 when no field matches, and -1
// equals no expected position, so a missing field shows up as a failed comparison.
int fieldPosition(const db::TableDef& table, std::string_view field)
{
    const auto it = std::ranges::find_if(table.fields, [&](const auto& f) { return sameName(f.name, field); });
    return it == table.fields.end() ? -1 : int(it - table.fields.begin());
}

TEST(Catalogue, CreatesTheFiftyNineCompanyTablesInTheirCreationOrder)
{
    // The list is compared position by position, so a table placed anywhere but at its right place
    // shifts and fails every later entry. The names keep the case and extensions the modules use,
    // and sameName must match them against the schema's names.
    const char* creationList[] = {
        "cli.DB", "sup.DB", "glm.DB", "emp.DB", "arecfrm.db", "apchqfrm.db", "gla.db", "concil.db", "cap.db",
        "car.DB", "ctrl.DB", "slsm.DB", "fahdr.db", "fadet.db", "arlabs.DB", "cheque.db", "aplabs.DB",
        "ivprod.db", "faps.db", "fapkey.db", "fahdra.db", "fadeta.db", "falabs.db", "glrpt.DB", "kvmusk.DB",
        "dwmusk.DB", "dwpelts.DB", "car_temp0.DB", "car_temp1.DB", "car_temp2.DB", "car_temp3.DB",
        "car_temp4.DB", "fadettmp0.DB", "fadettmp01.DB", "fadettmp02.DB", "fadettmp03.DB", "fadettmp04.DB",
        "arecfrm1.db", "apchqfrm1.db", "fa1frm.DB", "Fa1frm1.db", "fa2frm.DB", "Fa2frm1.db", "fa3frm.DB",
        "Fa3frm1.db", "chequen.db", "rnfo.db", "rnfotag.db", "Periods.db", "aptmp.db", "artmp.db", "jglh.DB",
        "jgld.DB", "glasort.DB", "Fa1frm2.db", "Fa2frm2.db", "Fa3frm2.db", "apchqfrm2.db", "arecfrm2.db",
    };
    const auto company = schema().tables(TableGroup::Company);
    // Asserted rather than expected, so that the loop below never reads past the end of
    // creationList.
    ASSERT_EQ(company.size(), std::size(creationList));
    for (std::size_t i = 0; i < company.size(); ++i)
        EXPECT_TRUE(sameName(company[i]->name, creationList[i])) << i << ": " << company[i]->name;
}

TEST(Catalogue, TablesHaveTheirFullFieldLists)
{
    struct Case {
        const char* table;
        std::size_t fields;
        const char* first;
        const char* last;
    };
    // Each case pins the count and both ends of a field list, which catches a truncated or
    // reordered definition without listing every field. testcli, car_temp3 and fadettmp01 carry
    // their model's field prefixes (Cli_, Car_, Fadet_), not their own.
    for (const Case& c : {
             Case{"glm", 46, "Glm_account", "Glm_ly14"},
             Case{"ctrl", 128, "Ctrl_record_no", "Ctrl_general_sales_accnt"},
             Case{"emp", 171, "Emp_Code", "Emp_ytd_mr19_17"},
             Case{"cli", 38, "Cli_code", "Cli_comments"},
             Case{"testcli", 38, "Cli_code", "Cli_comments"},
             Case{"sup", 28, "Sup_code", "Sup_comments"},
             Case{"car", 12, "Car_client", "Car_fed_tax"},
             Case{"car_temp3", 13, "Car_client", "Car_Payment"},
             Case{"fahdr", 41, "Fahdr_doc", "Fahdr_shp_prov"},
             Case{"fahdra", 41, "Fahdra_doc", "Fahdra_shp_prov"},
             Case{"fadet", 21, "Fadet_doc", "Fadet_perc_comm"},
             Case{"fadettmp01", 21, "Fadet_doc", "Fadet_perc_comm"},
             Case{"fadeta", 21, "Fadeta_doc", "Fadeta_perc_comm"},
             Case{"ivprod", 26, "Ivprod_line_code", "Ivprod_labels"},
             Case{"apchqh", 33, "Apchqh_seq", "Apchqh_desc"},
             Case{"apchqdtmp", 9, "Apchqd_seq", "Apchqd_payment"},
             Case{"tstcheque", 36, "Cheque_seq", "Cheque_dist10"},
             Case{"Pndept", 30, "Pndept_code", "Pndept_bank_p"},
             Case{"comp", 16, "Comp_Code", "Comp_fed_das2"},
             Case{"user", 8, "User_password", "User_security"},
             Case{"virmem", 26, "Session_id", "Curr_24"},
             Case{"rnfotagtmp", 7, "Rnfotag_name", "Rnfotag_amount"},
             Case{"Fa3frm2", 5, "Index", "Fontname"},
         }) {
        // find gives null for an unknown name, and the ASSERT ends that case before the pointer is
        // dereferenced.
        const db::TableDef* t = schema().find(c.table);
        ASSERT_NE(t, nullptr) << c.table;
        EXPECT_EQ(t->fields.size(), c.fields) << c.table;
        EXPECT_EQ(t->fields.front().name, c.first) << c.table;
        EXPECT_EQ(t->fields.back().name, c.last) << c.table;
    }
}

TEST(Catalogue, GlmPeriodColumnsStandWherePostingModulesAddressThem)
{
    const db::TableDef& glm = schema().table("glm.DB");
    // Current periods 1 to 13 sit at positions 4 to 16 (period + 3). Period 0's current column
    // follows at 17, budget period 0 is at 31, and last-year period 0 is at 45, the last of glm's
    // 46 fields.
    for (int period = 1; period <= 13; ++period)
        EXPECT_EQ(fieldPosition(glm, glmCurrentField(period)), period + 3);
    EXPECT_EQ(fieldPosition(glm, glmCurrentField(0)), 17);
    EXPECT_EQ(fieldPosition(glm, glmPeriodField(GlmColumnSet::Budget, 0)), 31);
    EXPECT_EQ(fieldPosition(glm, glmPeriodField(GlmColumnSet::LastYear, 0)), 45);
    // Modules spell field names with their own case.
    EXPECT_EQ(fieldPosition(glm, "Glm_Description"), 1);
}

TEST(Catalogue, HistoryTablesHoldTheSameFieldSuffixesAsTheOpenDocuments)
{
    // Only the part from the first underscore is compared, so Fahdr_doc matches Fahdra_doc. Type
    // and size must also agree, so each position has the same shape in both tables.
    for (auto [open, history] : {std::pair{"fahdr", "fahdra"}, std::pair{"fadet", "fadeta"}}) {
        const auto& a = schema().table(open).fields;
        const auto& b = schema().table(history).fields;
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].name.substr(a[i].name.find('_')), b[i].name.substr(b[i].name.find('_')));
            EXPECT_EQ(a[i].type, b[i].type);
            EXPECT_EQ(a[i].size, b[i].size);
        }
    }
}

TEST(Catalogue, IndexesThatModulesNameExist)
{
    struct Case {
        const char* table;
        const char* index;
        const char* firstField;
    };
    for (const Case& c : {
             Case{"comp", "compname", "Comp_Name"},   Case{"user", "Usercode", "User_code"},
             Case{"user", "Username", "User_name"},   Case{"glm", "glmdesc", "Glm_description"},
             Case{"cli", "cliname", "Cli_name"},      Case{"cli", "clitel", "Cli_tel"},
             Case{"cli", "clislsm", "Cli_salesrep"},  Case{"cli", "CliTerr", "Cli_terr"},
             Case{"sup", "Supname", "Sup_name"},      Case{"sup", "Suptel", "Sup_tel"},
             Case{"sup", "SupTerr", "Sup_terr"},      Case{"car_temp0", "Invoice", "Car_invoice"},
             Case{"car_temp4", "Invoice", "Car_invoice"}, Case{"glasort", "glareferenceindex", "Gla_reference"},
             Case{"tstcheque", "ChequeName", "Cheque_nom"}, Case{"gla", "Gla_accnt_period", "Gla_accnt"},
             Case{"gla", "Gla_jrnl_period", "Gla_jrnl"},
         }) {
        // Index names are matched exactly and only each index's first field is checked here; the
        // gla lines below pin whole field lists.
        const auto& indexes = schema().table(c.table).indexes;
        const auto it = std::ranges::find_if(indexes, [&](const auto& i) { return i.name == c.index; });
        ASSERT_NE(it, indexes.end()) << c.table << "." << c.index;
        EXPECT_EQ(it->fields.front(), c.firstField);
    }
    // indexes[0] and indexes[1] are taken by position, so the declaration order of gla's indexes
    // is part of what is checked.
    EXPECT_EQ(schema().table("gla").indexes[0].fields,
              (std::vector<std::string>{"Gla_accnt", "Gla_period"}));
    EXPECT_EQ(schema().table("gla").indexes[1].fields, (std::vector<std::string>{"Gla_jrnl", "Gla_period"}));
    EXPECT_EQ(schema().table("user").primaryKey, (std::vector<std::string>{"User_code"}));
    EXPECT_EQ(schema().table("apchqd").primaryKey, (std::vector<std::string>{"Apchqd_seq", "Apchqd_inc"}));
    EXPECT_TRUE(schema().table("apchqdtmp").primaryKey.empty());
    EXPECT_TRUE(schema().table("apchqdtmp").indexes.empty());
}

// An index whose fields begin another index's fields (in the same collation) only costs writes:
// the longer one serves every reader of the shorter.
TEST(Catalogue, NoLedgerIndexIsMadeRedundantByAnother)
{
    for (const char* name : {"gla", "glm", "concil"}) {
        const auto& table = schema().table(name);
        for (const auto& shorter : table.indexes) {
            for (const auto& longer : table.indexes) {
                // The same index is skipped by address, pairs that collate differently are
                // skipped, and so is any pair whose first list is longer. With equal lengths,
                // std::equal compares whole lists, so a duplicate index fails too. Example:
                // (Gla_accnt) beside (Gla_accnt, Gla_period) would fail.
                if (&shorter == &longer || shorter.caseInsensitive != longer.caseInsensitive
                    || shorter.fields.size() > longer.fields.size())
                    continue;
                EXPECT_FALSE(std::equal(shorter.fields.begin(), shorter.fields.end(), longer.fields.begin()))
                    << name << ": " << shorter.name << " begins " << longer.name;
            }
        }
    }
}

TEST(Catalogue, WorkTablesOfOneModuleInstanceArePrivate)
{
    // The five named work tables are checked one by one. After them comes the rule per group:
    // every Company, CompanyOnDemand and Test table is shared, and every Work table is private.
    for (const char* name : {"virmem", "rnfoptmp", "rnfotagtmp", "jgldtmp", "apchqdtmp"})
        EXPECT_TRUE(schema().table(name).isPrivate) << name;
    for (auto group : {TableGroup::Company, TableGroup::CompanyOnDemand, TableGroup::Test})
        for (const db::TableDef* t : schema().tables(group))
            EXPECT_FALSE(t->isPrivate) << t->name;
    for (const db::TableDef* t : schema().tables(TableGroup::Work))
        EXPECT_TRUE(t->isPrivate) << t->name;
}

TEST(Catalogue, PasswordFieldsHoldAHash)
{
    // An argon2id hash string of libsodium takes up to 127 characters.
    EXPECT_GE(schema().table("user").fields[0].size, 127);
    // The user password is checked at position 0, where the field list above puts User_password.
    // Comp_Passwd is found by name.
    EXPECT_GE(schema().table("comp").fields[fieldPosition(schema().table("comp"), "Comp_Passwd")].size, 127);
}

} // namespace
} // namespace tamdesk::companydb
