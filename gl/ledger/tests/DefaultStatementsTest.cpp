// The statements a new company receives, in both languages: every tag of each template is written in
// the tag colour and has its definition, every definition's tag stands in its template, and every
// account it names is in the company's chart.
#include "ledger/StatementAmounts.h"
#include "ledger/StatementDocument.h"

#include "TempDir.h"

#include "companydb/CompanyCreation.h"
#include "companydb/DataRootWriter.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Owner.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace tamdesk::ledger {
namespace {

TEST(DefaultStatements, TagsOfEachTemplateAreDefinedAndNameAccountsOfTheChart)
{
    // QGuiApplication keeps a reference to argc, so it lives in a variable that outlasts the
    // application object; QTextDocument below needs an application to exist.
    int argc = 1;
    char name[] = "statements";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    tamdesk::test::TempDir temp;
    companydb::createDataRoot(temp / "data");
    // Each of the two language codes gets its own company under the one data root: the first is
    // company 1, the other company 2, so the two never share a folder.
    for (int language : {10, 21062}) {
        SCOPED_TRACE(language);
        const int number = language == 10 ? 1 : 2;
        companydb::createCompany(temp / "data", {number, "Statements", language, true});
        db::Owner owner;
        // The company's folder is the data root's name with the company number appended, so
        // company 2 of "data" opens "data2".
        db::Database company(owner, temp / ("data" + std::to_string(number)));
        company.open();
        const CompanyLedger chart = CompanyLedger::read(company);

        // Statement name to the set of tag numbers defined for it; a tag defined twice for one
        // statement counts once.
        std::map<QString, std::set<int>> defined;
        db::Dataset tags(company);
        tags.setTableName("rnfotag");
        tags.open();
        // The loop stops on an empty table as well as at the end of the rows.
        for (tags.first(); !tags.eof() && !tags.isEmpty(); tags.next()) {
            const QString statement = QString::fromStdString(tags.field("Rnfotag_name").asText());
            const int tag = int(tags.field("Rnfotag_tag").asInteger());
            defined[statement].insert(tag);
            const int type = fieldTypeCode(QString::fromStdString(tags.field("Rnfotag_field_type").asText()));
            // Any field type that maps to a code outside 1 to 14 fails, naming the statement and
            // tag.
            EXPECT_TRUE(type >= 1 && type <= 14) << statement.toStdString() << " " << tag;
            // Every account in a definition's account list must be found in the company's chart; a
            // missing one is reported with its statement, tag and account.
            for (std::int64_t account : accountList(QString::fromStdString(tags.field("Rnfotag_account_list").asText())))
                EXPECT_NE(chart.find(account), nullptr) << statement.toStdString() << " " << tag << " " << account;
        }
        tags.close();

        db::Dataset templates(company);
        templates.setTableName("rnfo");
        templates.open();
        int count = 0;
        // count only counts templates, so an empty table fails the final check instead of passing
        // with nothing compared.
        for (templates.first(); !templates.eof() && !templates.isEmpty(); templates.next(), ++count) {
            const QString statement = QString::fromStdString(templates.field("Rnfo_name").asText());
            QTextDocument document;
            document.setHtml(QString::fromStdString(templates.field("Rnfo_text").asText()));
            std::set<int> inText;
            // Only tags found in the coloured text are collected, by number; a tag written several
            // times collapses to one entry.
            for (const TagPlace& place : tagsIn(colouredText(document)))
                inText.insert(place.number);
            EXPECT_FALSE(inText.empty()) << statement.toStdString();
            // The equality checks both ways: no tag in the text lacks a definition, and no
            // definition's tag is missing from the text. defined[statement] yields an empty set
            // for a statement with no definitions, which then fails against its non-empty text.
            EXPECT_EQ(inText, defined[statement]) << statement.toStdString();
        }
        templates.close();
        EXPECT_GT(count, 0);
    }
}

} // namespace
} // namespace tamdesk::ledger
