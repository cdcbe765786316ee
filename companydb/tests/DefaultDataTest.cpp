// Consistency of the default data with the catalogue and with itself, in both languages.
#include "companydb/DataFile.h"
#include "companydb/DataFiles.h"
#include "companydb/FieldText.h"
#include "companydb/Names.h"
#include "companydb/Schema.h"

#include "core/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace tamdesk::companydb {
namespace {

// Loads each folder's default data once per test run: the first call for a folder runs defaultData
// and keeps the result in the static map, and later calls return the same vector. References stay
// valid because std::map never moves its elements when another folder is added.
const std::vector<DataFile>& data(const std::string& folder)
{
    static std::map<std::string, std::vector<DataFile>> loaded;
    auto it = loaded.find(folder);
    if (it == loaded.end())
        it = loaded.emplace(folder, defaultData(folder)).first;
    return it->second;
}

// Tables are matched with sameName rather than ==. A folder with no file for the table throws, and
// the message names both the table and the folder so the failing test shows which is absent.
const DataFile& file(const std::string& folder, std::string_view table)
{
    for (const auto& f : data(folder))
        if (sameName(f.table, table))
            return f;
    throw std::runtime_error("no default data for " + std::string(table) + " in " + folder);
}

// The text of a column in each row.
std::vector<std::string> column(const DataFile& f, std::string_view name)
{
    // The column is found once by sameName, and its position is then read from every row, so each
    // row must hold at least as many values as the file has columns.
    const auto it = std::ranges::find_if(f.columns, [&](const auto& c) { return sameName(c, name); });
    if (it == f.columns.end())
        throw std::runtime_error(f.table + " has no column " + std::string(name));
    std::vector<std::string> values;
    for (const auto& row : f.rows)
        values.push_back(row[it - f.columns.begin()]);
    return values;
}

// The chart is the set of Glm_account values in the language's glm file. Duplicates collapse,
// which is why ChartsClassifyEveryAccount compares the set's size with the row count.
std::set<std::string> chart(const std::string& language)
{
    const auto accounts = column(file(language, "glm"), "Glm_account");
    return {accounts.begin(), accounts.end()};
}

// The two language folders. Tests that check something "in both languages" loop over these.
const std::string languages[] = {"en", "fr"};

TEST(DefaultData, EveryFileFillsATableOfItsPlaceWithValuesOfTheFieldsTypes)
{
    // Each folder is paired with the table group its files may fill. The en, fr and common folders
    // all fill Company tables, system fills DataRoot tables and test fills Test tables.
    const std::pair<const char*, TableGroup> places[] = {
        {"en", TableGroup::Company}, {"fr", TableGroup::Company}, {"common", TableGroup::Company},
        {"system", TableGroup::DataRoot}, {"test", TableGroup::Test}};
    for (const auto& [folder, group] : places) {
        for (const DataFile& f : data(folder)) {
            SCOPED_TRACE(std::string(folder) + "/" + f.table);
            // An ASSERT here ends the whole test at the first file placed in the wrong group,
            // before table() is asked for its definition.
            ASSERT_EQ(Schema::installed().groupOf(f.table), group);
            const db::TableDef& table = Schema::installed().table(f.table);
            EXPECT_FALSE(f.rows.empty());
            for (const auto& name : f.columns) {
                // Here the column name must equal the field name exactly, unlike the sameName
                // lookup of files and columns. So a header spelled in another case fails with
                // "spelled as in the table".
                const auto field = std::ranges::find_if(table.fields, [&](const auto& d) { return d.name == name; });
                ASSERT_NE(field, table.fields.end()) << "no field " << name << " (spelled as in the table)";
                // Every value must convert through valueFromText for its field's definition, so a
                // date, number or flag that the field's type cannot read fails here, with the
                // column and value printed.
                for (const auto& value : column(f, name))
                    EXPECT_NO_THROW(valueFromText(*field, value)) << name << " = " << value;
            }
        }
    }
}

TEST(DefaultData, BothLanguagesHaveTheSameTemplates)
{
    std::set<std::string> english, french;
    for (const auto& f : data("en"))
        english.insert(f.table);
    for (const auto& f : data("fr"))
        french.insert(f.table);
    // The comparison is exact, so a template present in only one language, or spelled differently
    // in each, fails.
    EXPECT_EQ(english, french);
    // Once the two sets are equal, checking the English set for each required template also covers
    // French.
    for (const char* table : {"glm", "ctrl", "rnfo", "rnfotag", "Periods", "dwpelts", "apchqfrm", "apchqfrm2",
                              "arecfrm", "arecfrm2", "fa1frm", "Fa1frm2", "fa2frm", "Fa2frm2", "fa3frm", "Fa3frm2"})
        EXPECT_TRUE(english.contains(table)) << table;
}

TEST(DefaultData, EveryAccountOfTheControlRecordExistsInItsLanguagesChart)
{
    for (const auto& language : languages) {
        const DataFile& ctrl = file(language, "ctrl");
        // The control record is one row. front() below relies on this.
        ASSERT_EQ(ctrl.rows.size(), 1u);
        const auto accounts = chart(language);
        for (const auto& field : Schema::installed().table("ctrl").fields) {
            // Every ctrl field whose name contains "accnt" (case-sensitive) is taken as an account
            // reference. Its value must be "0", meaning no account, or an account of the same
            // language's chart.
            if (field.name.find("accnt") == std::string::npos)
                continue;
            const std::string value = column(ctrl, field.name).front();
            EXPECT_TRUE(value == "0" || accounts.contains(value)) << language << " " << field.name << " = " << value;
        }
        // Account 3100 must be in each chart whether or not a control field names it. The message
        // calls it retained earnings.
        EXPECT_TRUE(accounts.contains("3100")) << language << ": retained earnings";
    }
}

TEST(DefaultData, ChartsClassifyEveryAccount)
{
    for (const auto& language : languages) {
        const auto types = column(file(language, "glm"), "Glm_type");
        for (const auto& type : types)
            EXPECT_NE(std::string("ALPCRED").find(type.substr(0, 1)), std::string::npos) << language << " " << type;
        const auto accounts = chart(language);
        // A repeated account number shrinks the set but not the list of types, so the sizes
        // differ.
        EXPECT_EQ(accounts.size(), types.size()) << language << ": an account appears twice";
    }
    // Both languages must use exactly the same account numbers. Only the texts may differ.
    EXPECT_EQ(chart("en"), chart("fr"));
}

TEST(DefaultData, ThirteenPeriodNamesPerLanguage)
{
    for (const auto& language : languages) {
        const DataFile& periods = file(language, "Periods");
        // Period numbers must be the text "1" to "13" in this order, so a missing, extra or
        // reordered period fails.
        EXPECT_EQ(column(periods, "Period_no"),
                  (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13"}));
        for (const auto& name : column(periods, "Period_mth"))
            EXPECT_FALSE(name.empty()) << language;
    }
}

// A code list of data/codes: code → text in each language.
std::map<int, std::pair<std::string, std::string>> codeList(const std::string& kind)
{
    // Reads codes/KIND.csv with an empty third argument. The first column is the numeric code
    // (std::stoi throws on other text), the second the English text and the third the French text.
    // A repeated code keeps the last row's texts.
    const DataFile list = parseDataFile(readDataFile("codes/" + kind + ".csv"), kind + ".csv", {});
    std::map<int, std::pair<std::string, std::string>> codes;
    for (const auto& row : list.rows)
        codes[std::stoi(row[0])] = {row[1], row[2]};
    return codes;
}

TEST(DefaultData, EveryLayoutRowsCodeIsInItsCodeListWithThatLanguagesText)
{
    struct Layout {
        const char* rows;
        const char* fonts;
        const char* codes;
    };
    // Each layout names its label table, its font table and the code list its labels use. The
    // three fa layouts share the "document" list.
    for (const Layout& layout : {Layout{"arecfrm", "arecfrm2", "statement"}, Layout{"apchqfrm", "apchqfrm2", "cheque"},
                                 Layout{"fa1frm", "Fa1frm2", "document"}, Layout{"fa2frm", "Fa2frm2", "document"},
                                 Layout{"fa3frm", "Fa3frm2", "document"}}) {
        const auto codes = codeList(layout.codes);
        for (const auto& language : languages) {
            SCOPED_TRACE(language + "/" + layout.rows);
            const DataFile& rows = file(language, layout.rows);
            const auto& fields = rows.columns;
            // Columns are taken by position: the second holds the label text and the first its
            // index.
            const auto texts = column(rows, fields[1]);
            const auto indexes = column(rows, fields[0]);
            int coded = 0;
            for (const auto& text : texts) {
                // Only texts that begin with two digits are coded labels. Shorter texts and any
                // others are skipped.
                if (text.size() < 2 || !std::isdigit((unsigned char)text[0]) || !std::isdigit((unsigned char)text[1]))
                    continue;
                ++coded;
                // The code is the number in the first two characters, so a text beginning "07" is
                // looked up as code 7.
                const auto code = codes.find(std::stoi(text.substr(0, 2)));
                ASSERT_NE(code, codes.end()) << text;
                // The English folder is checked against the second column of the code list and the
                // French folder against the third.
                const std::string& listed = language == "en" ? code->second.first : code->second.second;
                // The label must equal the list's text exactly as cutToCharacters shortens it to
                // 30, so an edited or differently cut label fails.
                EXPECT_EQ(text, db::cutToCharacters(listed, 30));
            }
            // More than ten coded labels are required, which keeps a layout whose texts lost their
            // codes from passing with nothing checked.
            EXPECT_GT(coded, 10);
            // Every label has its font row and every font row its label (the picture row has none).
            std::set<std::string> labels(indexes.begin(), indexes.end());
            const auto fontIndexes = column(file(language, layout.fonts), "Index");
            EXPECT_EQ(std::set<std::string>(fontIndexes.begin(), fontIndexes.end()), labels);
        }
    }
}

TEST(DefaultData, StatementTagsNameAccountsOfTheChartAndAppearInTheirTemplates)
{
    for (const auto& language : languages) {
        const DataFile& rnfo = file(language, "rnfo");
        const DataFile& tags = file(language, "rnfotag");
        const auto accounts = chart(language);
        std::map<std::string, std::string> texts;
        // Maps each statement id (column 0) to its template text (column 1). A repeated id keeps
        // the last text.
        for (const auto& row : rnfo.rows)
            texts[row[0]] = row[1];
        for (const auto& row : tags.rows) {
            const std::string& statement = row[0];
            ASSERT_TRUE(texts.contains(statement)) << statement;
            char tag[32];
            // Builds the tag the template must contain, with escaped angle brackets and the number
            // padded to seven digits. For example a row[1] of 42 gives "&lt;field#0000042&gt;".
            std::snprintf(tag, sizeof tag, "&lt;field#%07d&gt;", std::stoi(row[1]));
            EXPECT_NE(texts[statement].find(tag), std::string::npos) << statement << " " << tag;
            // The tag's type is the number in the first two characters of row[2], and it must lie
            // from 1 to 14.
            const int type = std::stoi(row[2].substr(0, 2));
            EXPECT_TRUE(type >= 1 && type <= 14) << row[2];
            std::size_t start = 0;
            // row[5] is a list of accounts separated by newlines, and each one must be in the
            // chart. For example "1010\n1020" checks "1010", moves start to 5 and checks "1020".
            // start then passes the size and the loop ends. min() stands in for npos at the last
            // entry.
            const std::string& list = row[5];
            while (start < list.size()) {
                const std::size_t end = std::min(list.find('\n', start), list.size());
                EXPECT_TRUE(accounts.contains(list.substr(start, end - start))) << statement << " " << list;
                start = end + 1;
            }
        }
    }
}

TEST(DefaultData, ReportCataloguesOfferOnlyFieldsOfTheirDomainAndTotalOnlyNumbers)
{
    // Each domain names a report catalogue in the system folder and the table whose fields it
    // offers. Names in calculated are not fields of that table, so they skip the field and type
    // checks but still need titles and a width.
    struct Domain {
        const char* catalogue;
        const char* table;
        std::set<std::string> calculated;
    };
    for (const Domain& d : {Domain{"glrpth", "glm", {"Glm_tot_ytd", "Glm_tot_budget", "Glm_tot_ly"}},
                            Domain{"arrpth", "cli", {}}, Domain{"aprpth", "sup", {}},
                            Domain{"parpth", "emp", {"Emp_Net"}}}) {
        const DataFile& f = file("system", d.catalogue);
        const db::TableDef& table = Schema::installed().table(d.table);
        // All four catalogues use the same Glrpth_ column names, whatever table they describe.
        const auto names = column(f, "Glrpth_field_name");
        const auto totals = column(f, "Glrpth_total");
        const auto english = column(f, "Glrpth_field_title");
        const auto french = column(f, "Glrpth_field_title_FR");
        const auto widths = column(f, "Glrpth_width");
        for (std::size_t i = 0; i < names.size(); ++i) {
            EXPECT_FALSE(english[i].empty() || french[i].empty()) << d.catalogue << ": " << names[i];
            // atoi gives 0 for text that is not a number, so an empty or non-numeric width fails,
            // as does 0 or less.
            EXPECT_GT(std::atoi(widths[i].c_str()), 0) << d.catalogue << ": " << names[i];
            if (d.calculated.contains(names[i]))
                continue;
            const auto field = std::ranges::find_if(table.fields, [&](const auto& x) { return x.name == names[i]; });
            ASSERT_NE(field, table.fields.end()) << d.catalogue << ": " << names[i];
            // Money, Float, Integer and Smallint are the numeric types. Any other field must have
            // its total set exactly to "false".
            const bool numeric = field->type == db::FieldType::Money || field->type == db::FieldType::Float
                || field->type == db::FieldType::Integer || field->type == db::FieldType::Smallint;
            EXPECT_TRUE(numeric || totals[i] == "false") << d.catalogue << ": " << names[i];
        }
    }
}

TEST(DefaultData, ShipsNoUserNoCompanyAndASessionRowForFiftyLaunchers)
{
    // No folder may carry default rows for the user or comp tables.
    for (const char* folder : {"en", "fr", "common", "system", "test"})
        for (const DataFile& f : data(folder))
            EXPECT_FALSE(sameName(f.table, "user") || sameName(f.table, "comp")) << folder << "/" << f.table;
    const auto sessions = column(file("system", "session"), "Session_id");
    // The session table needs exactly 50 rows, starting at "1" and ending at "50". Rows in between
    // are not checked one by one.
    ASSERT_EQ(sessions.size(), 50u);
    EXPECT_EQ(sessions.front(), "1");
    EXPECT_EQ(sessions.back(), "50");
}

} // namespace
} // namespace tamdesk::companydb
