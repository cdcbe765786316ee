/*
 * Reads statement templates and their tag definitions from the current company's rnfo and rnfotag
 * tables, and the company list and user rows from the data root. Statements are filled from
 * several companies at once. runStatement checks the period, finds the template, refuses one that
 * is nested too deep, asks permission for every chosen company, then opens each company in turn
 * and reads its ledger for the template's tags. The amounts are added across companies before a
 * copy of the template is filled. Each helper opens, scans and closes its own dataset within the
 * one call.
 */
#include "StatementRun.h"

#include "ledger/StatementDocument.h"
#include "ledger/StatementNesting.h"

#include "companydb/Paths.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Owner.h"

#include <QTextDocument>

#include <algorithm>
#include <stdexcept>

namespace tamdesk::gl {

using ledger::CompanyLedger;
using ledger::TagDefinition;

namespace {

// Reads a field's text as a QString; names compared with it are trimmed by the callers.
QString textOf(db::Dataset& table, const char* field) { return QString::fromStdString(table.field(field).asText()); }

// Scans all of rnfotag and keeps the rows whose trimmed name equals the statement's; a later row
// with the same tag number replaces the earlier one in the map.
std::map<int, TagDefinition> statementTags(db::Database& company, const QString& name)
{
    std::map<int, TagDefinition> tags;
    db::Dataset rows(company);
    rows.setTableName("rnfotag");
    rows.open();
    // The isEmpty test ends the loop at once on an empty table, whatever eof reports.
    for (rows.first(); !rows.eof() && !rows.isEmpty(); rows.next()) {
        if (textOf(rows, "Rnfotag_name").trimmed() != name)
            continue;
        TagDefinition tag;
        tag.number = int(rows.field("Rnfotag_tag").asInteger());
        tag.fieldType = ledger::fieldTypeCode(textOf(rows, "Rnfotag_field_type"));
        tag.debit = rows.field("Rnfotag_dbcr").asBoolean();
        // A total level of zero or below is raised to 1, so every tag has a level of at least 1.
        tag.totalLevel = std::max(1, int(rows.field("Rnfotag_total_level").asInteger()));
        tag.accounts = ledger::accountList(textOf(rows, "Rnfotag_account_list"));
        tags[tag.number] = tag;
    }
    rows.close();
    return tags;
}

// The first row whose trimmed name matches wins, and the loop stops as soon as its text is taken;
// no match gives nothing.
std::optional<QString> statementHtml(db::Database& company, const QString& name)
{
    db::Dataset rows(company);
    rows.setTableName("rnfo");
    rows.open();
    std::optional<QString> html;
    for (rows.first(); !rows.eof() && !rows.isEmpty() && !html; rows.next())
        if (textOf(rows, "Rnfo_name").trimmed() == name)
            html = textOf(rows, "Rnfo_text");
    rows.close();
    return html;
}

} // namespace

std::vector<StatementCompany> statementCompanies(db::Database& dataRoot)
{
    std::vector<StatementCompany> companies;
    db::Dataset comp(dataRoot);
    comp.setTableName("comp.DB");
    comp.open();
    for (comp.first(); !comp.eof() && !comp.isEmpty(); comp.next())
        companies.push_back({int(comp.field("Comp_Code").asInteger()), textOf(comp, "Comp_Name").trimmed(),
                             comp.field("Comp_Passwd").asText()});
    comp.close();
    // Names are compared without case, and equal names fall back to the company number; the stable
    // sort keeps the table's order for rows equal on both.
    std::stable_sort(companies.begin(), companies.end(), [](const auto& a, const auto& b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0 || (a.name.compare(b.name, Qt::CaseInsensitive) == 0 && a.code < b.code);
    });
    return companies;
}

int usersCompany(db::Database& dataRoot, const std::string& userCode, int otherwise)
{
    db::Dataset users(dataRoot);
    users.setTableName("user.db");
    users.open();
    // An empty user code skips the search and gives `otherwise`, as does a code not found.
    const bool found = !userCode.empty() && users.locate("User_code", {db::Value(userCode)});
    const int company = found ? int(users.field("User_company").asInteger()) : otherwise;
    users.close();
    return company;
}

std::vector<QString> statementNames(db::Database& company)
{
    std::vector<QString> names;
    db::Dataset rows(company);
    rows.setTableName("rnfo");
    rows.open();
    for (rows.first(); !rows.eof() && !rows.isEmpty(); rows.next())
        names.push_back(textOf(rows, "Rnfo_name").trimmed());
    rows.close();
    // The plain QString sort compares case-sensitively, so for example "Zeta" sorts before
    // "assets".
    std::sort(names.begin(), names.end());
    return names;
}

std::unique_ptr<QTextDocument> runStatement(db::Database& company, const std::filesystem::path& dataRoot,
                                            const StatementChoice& choice, const CompanyOpening& mayOpen,
                                            const l10n::Formatter& formatter)
{
    // An invalid period ends the run before any table is read.
    const std::optional<int> period = ledger::statementPeriod(choice.period).period;
    if (!period)
        return nullptr;
    const std::optional<QString> html = statementHtml(company, choice.name);
    if (!html)
        return nullptr;
    // The nesting check runs on the raw HTML before the template is laid out, and its message
    // travels in the exception.
    if (const auto refusal = ledger::nestingRefusal(*html))
        throw std::runtime_error(refusal->toStdString());
    // Every company is asked before any is opened, and the first refusal stops the run, so the
    // companies after it are never asked.
    for (int code : choice.companies)
        if (!mayOpen(code))
            return nullptr;

    QTextDocument statementTemplate;
    statementTemplate.setHtml(*html);
    ledger::StatementFill fill;
    fill.tags = statementTags(company, choice.name);
    fill.presentationDate = choice.presentationDate;
    fill.period = choice.period;

    // Only tags that appear in the template text are read, in text order; a number in the text
    // without a tag row is skipped.
    std::vector<TagDefinition> inTextOrder;
    for (const ledger::TagPlace& place : ledger::tagsIn(ledger::colouredText(statementTemplate)))
        if (const auto tag = fill.tags.find(place.number); tag != fill.tags.end())
            inTextOrder.push_back(tag->second);

    std::vector<CompanyLedger> ledgers;
    ledgers.reserve(choice.companies.size());
    for (int code : choice.companies) {
        // Each company gets its own owner and database on its folder under the data root, and is
        // closed before the next is opened.
        db::Owner owner;
        db::Database other(owner, companydb::companyFolder(dataRoot, code));
        other.open();
        ledgers.push_back(CompanyLedger::read(other, inTextOrder, *period));
        other.close();
    }
    // Pointers are taken only after every ledger has been pushed, so no later growth of the vector
    // can move them.
    std::vector<const CompanyLedger*> companies;
    for (const auto& ledger : ledgers)
        companies.push_back(&ledger);
    fill.amounts = ledger::statementAmounts(inTextOrder, companies, *period);
    return ledger::filledStatement(statementTemplate, fill, formatter);
}

} // namespace tamdesk::gl
