/*
 * Holds the data the account display reads. Table1 reads the chart (glm), and Table2 reads the
 * posted lines (gla), following Table1's current account through DataSource1. A separate one-off
 * query reads every line of an account for a drag. open() builds the glm column layout that
 * computeTotals needs, and each scroll of Table1 recomputes the totals and then calls
 * totalsChanged. close() shuts the detail before the master.
 */
#include "Trn47_dm.h"

#include "kit/ModuleInstance.h"
#include "ledger/Balances.h"

#include "core/Text.h"
#include "db/Table.h"

namespace tamdesk::gl {

namespace {
// Reads the gla columns by name from the current row, so it serves both Table2 and the query in
// forEachPostedLine. A null date is left empty rather than converted.
PostedLine postedLine(const db::Dataset& lines)
{
    PostedLine line;
    line.account = lines.field("Gla_accnt").asInteger();
    line.period = lines.field("Gla_period").asInteger();
    line.journal = lines.field("Gla_jrnl").asInteger();
    if (!lines.field("Gla_date").isNull())
        line.date = lines.field("Gla_date").asDate().toQDate();
    line.type = QString::fromStdString(lines.field("Gla_type").asText());
    line.reference = QString::fromStdString(lines.field("Gla_reference").asText());
    line.amount = lines.field("Gla_amount").asMoney();
    return line;
}
} // namespace

Trn47_dm::Trn47_dm(db::Owner& owner) : Database1(owner)
{
    setObjectName("Trn47_dm");
    Table1.setTableName("glm");
    // Each move in the chart recomputes the totals. computeTotals also copes with being called
    // before glmColumns_ exists.
    Table1.afterScroll = [this](db::Dataset&) { computeTotals(); };
    // The lines of an account in period order, through the index that leads with the account.
    Table2.setTableName("gla");
    Table2.setIndexName("Gla_accnt_period");
    // Master-detail link: Table2 keeps only the lines whose leading index field equals the current
    // Glm_account.
    Table2.setMasterSource(&DataSource1, "Glm_account");
    Table2.addCalculatedField({"Gla_Memo1Line", db::FieldType::String, 30, false, db::FieldKind::Calculated});
    Table2.onCalcFields = [](db::Dataset& lines) {
        // Fills the 30-character memo column from Gla_desc each time a row's fields are
        // calculated. The form tests show the cut never splits a character, accents, emoji and
        // combining marks included.
        lines.field("Gla_Memo1Line").setAsText(db::cutToCharacters(lines.field("Gla_desc").asText(), 30));
    };
}

Trn47_dm::~Trn47_dm() = default;

void Trn47_dm::open(const std::filesystem::path& companyFolder)
{
    kit::ModuleInstance::pointAt(Database1, companyFolder);
    // Built from the catalogue before the tables open. AccountBalances uses it to find each column
    // set in a row.
    glmColumns_ = std::make_unique<ledger::GlmColumns>(*Database1.catalogue().info("glm"));
    Table1.open();
    Table2.open();
    // Every money column of the chart, the summary's period edits included, shows thousands
    // separators and two decimals.
    for (const auto& field : Table1.fields())
        if (field->type() == db::FieldType::Money)
            field->displayFormat = "#,##0.00";
    Table2.field("Gla_amount").displayFormat = "#,##0.00";
}

void Trn47_dm::computeTotals()
{
    // With no layout yet or an empty chart, the totals become zero instead of keeping those of an
    // earlier account.
    if (!glmColumns_ || Table1.isEmpty()) {
        totals = {};
    } else {
        db::Row account;
        // Only stored data fields are copied, in field order, so the row's values line up with the
        // glm layout that glmColumns_ describes.
        for (const auto& field : Table1.fields())
            if (field->kind() == db::FieldKind::Data)
                account.values.push_back(field->value());
        totals = accountTotals(ledger::AccountBalances(*glmColumns_, account));
    }
    // The listener is told in both branches, so the labels also follow totals that were cleared.
    if (totalsChanged)
        totalsChanged();
}

void Trn47_dm::close()
{
    // Detail first, then master, then the connection if it was ever opened.
    Table2.close();
    Table1.close();
    if (Database1.isOpen())
        Database1.close();
}

void Trn47_dm::forEachPostedLine(std::int64_t account, const std::function<void(const PostedLine&)>& take)
{
    db::Dataset lines(Database1);
    lines.setSql("SELECT Gla_accnt, Gla_period, Gla_jrnl, Gla_date, Gla_type, Gla_reference, Gla_amount "
                 "FROM gla WHERE Gla_accnt = :account "
                 // The lines grid's order (the account index: period, then as posted). Blanks first,
                 // said outright: the server's default puts them last.
                 "ORDER BY Gla_period NULLS FIRST, __id");
    lines.setParam("account", db::Value(account));
    lines.open();
    // The isEmpty test also keeps an empty result from handing out a line.
    for (lines.first(); !lines.eof() && !lines.isEmpty(); lines.next())
        take(postedLine(lines));
    lines.close();
}

PostedLine Trn47_dm::currentPostedLine() const
{
    // The line the lines grid shows as current.
    return postedLine(Table2);
}

} // namespace tamdesk::gl
