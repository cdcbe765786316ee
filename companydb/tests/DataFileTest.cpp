#include "companydb/DataFile.h"
#include "companydb/FieldText.h"

#include "core/DateTime.h"
#include "core/Money.h"

#include <gtest/gtest.h>

namespace tamdesk::companydb {
namespace {

std::string noFiles(std::string_view name)
{
    throw DataFileError("no file " + std::string(name));
}

TEST(DataFile, ReadsQuotedValuesWithCommasQuotesAndLineBreaks)
{
    const char* text = "# default terms\n"
                       "Code,Desc,Memo\r\n"
                       "1,\"Net 30, or else\",\"line one\nline two\"\n"
                       "\n"
                       "2,\"say \"\"hi\"\"\",\n"
                       "3,trailing blank ,";
    const DataFile file = parseDataFile(text, "en/terms.csv", noFiles);
    EXPECT_EQ(file.table, "terms");
    EXPECT_EQ(file.columns, (std::vector<std::string>{"Code", "Desc", "Memo"}));
    ASSERT_EQ(file.rows.size(), 3u);
    EXPECT_EQ(file.rows[0], (std::vector<std::string>{"1", "Net 30, or else", "line one\nline two"}));
    EXPECT_EQ(file.rows[1], (std::vector<std::string>{"2", "say \"hi\"", ""}));
    EXPECT_EQ(file.rows[2], (std::vector<std::string>{"3", "trailing blank ", ""}));
}

TEST(DataFile, FileColumnsTakeTheWholeTextOfTheNamedFile)
{
    const DataFile file = parseDataFile("Rnfo_name,Rnfo_text@file\nBalance,balance.html\nEmpty,\n", "en/rnfo.csv",
                                        [](std::string_view name) {
                                            EXPECT_EQ(name, "balance.html");
                                            return std::string("<p>a,\"b\"</p>\n");
                                        });
    EXPECT_EQ(file.columns, (std::vector<std::string>{"Rnfo_name", "Rnfo_text"}));
    EXPECT_EQ(file.rows[0][1], "<p>a,\"b\"</p>\n");
    EXPECT_EQ(file.rows[1][1], "");
}

TEST(DataFile, ARecordFileIsOneRowOfFieldValueLines)
{
    const DataFile file = parseDataFile("# the control record\nCtrl_record_no,1\nCtrl_pl_name1,\"Retail, A\"\n",
                                        "fr/ctrl.record", noFiles);
    EXPECT_EQ(file.table, "ctrl");
    EXPECT_EQ(file.columns, (std::vector<std::string>{"Ctrl_record_no", "Ctrl_pl_name1"}));
    ASSERT_EQ(file.rows.size(), 1u);
    EXPECT_EQ(file.rows[0], (std::vector<std::string>{"1", "Retail, A"}));
}

TEST(DataFile, ReportsMalformedFilesWithTheirLine)
{
    struct Case {
        const char* source;
        const char* text;
        const char* message;
    };
    for (const Case& c : {
             Case{"t.csv", "", "t.csv:1: no header row"},
             Case{"t.csv", "A,B\n1,2\n3\n", "t.csv:3: a row of 1 values under a header of 2"},
             Case{"t.csv", "A,B\n\"1\nx,2\n", "a quoted value is not closed"},
             Case{"t.csv", "A,B\n\"1\"x,2\n", "t.csv:2: unexpected character after a quoted value"},
             Case{"t.csv", "A,B\n1\"x,2\n", "t.csv:2: a quote inside an unquoted value"},
             Case{"t.csv", "A,,C\n", "t.csv:1: a column without a name"},
             Case{"t.record", "A,1\nB\n", "t.record:2: a record line holds a field name and a value"},
             Case{"t.record", "# nothing\n", "t.record:1: no header row"},
         }) {
        try {
            parseDataFile(c.text, c.source, noFiles);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const DataFileError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << "message: " << e.what() << "\nexpected: " << c.message;
        }
    }
}

TEST(FieldText, ConvertsTextToTheFieldsTypeAndRefusesWhatDoesNotFit)
{
    using db::FieldType;
    const db::FieldDef name{"Name", FieldType::String, 5, false};
    const db::FieldDef count{"Count", FieldType::Smallint, 0, false};
    const db::FieldDef number{"Number", FieldType::Integer, 0, false};
    const db::FieldDef rate{"Rate", FieldType::Float, 0, false};
    const db::FieldDef amount{"Amount", FieldType::Money, 0, false};
    const db::FieldDef date{"Date", FieldType::Date, 0, false};
    const db::FieldDef flag{"Flag", FieldType::Logical, 0, false};

    EXPECT_EQ(valueFromText(name, "Éclat"), db::Value("Éclat")); // five characters, six bytes
    EXPECT_EQ(valueFromText(count, "-32768"), db::Value(-32768));
    EXPECT_EQ(valueFromText(number, "3100"), db::Value(3100));
    EXPECT_EQ(valueFromText(rate, "9.975"), db::Value(9.975));
    EXPECT_EQ(valueFromText(amount, "1850.75"), db::Value(db::Money::fromText("1850.75")));
    EXPECT_EQ(valueFromText(date, "2026-01-20"), db::Value(db::Date(2026, 1, 20)));
    EXPECT_EQ(valueFromText(flag, "false"), db::Value(false));
    EXPECT_TRUE(valueFromText(amount, "").isNull());

    struct Bad {
        const db::FieldDef& field;
        const char* text;
    };
    for (const Bad& b : {Bad{name, "Éclats"}, Bad{count, "32768"}, Bad{number, "2147483648"}, Bad{number, "12a"},
                         Bad{rate, "nan"}, Bad{amount, "1.23456"}, Bad{amount, "1,5"}, Bad{date, "2026-02-30"},
                         Bad{flag, "yes"}}) {
        EXPECT_THROW(valueFromText(b.field, b.text), DataFileError) << b.field.name << " " << b.text;
    }
}

} // namespace
} // namespace tamdesk::companydb
