/*
 * Writes a template into a company: first a row with its name and rich text, then one row per tag
 * under the same name. The nesting check comes before any dataset is opened, so a refused template
 * leaves both tables untouched.
 */
#include "ledger/StatementStore.h"

#include "ledger/StatementNesting.h"

#include "db/Dataset.h"

#include <QTextDocument>

#include <stdexcept>

namespace tamdesk::ledger {

void storeStatement(db::Database& company, const QString& name, const QTextDocument& text,
                    const std::vector<StoredTag>& tags)
{
    // Writing a document's rich text recurses once per nested table: the depth is checked first.
    if (const auto refusal = nestingRefusal(text))
        throw std::runtime_error(refusal->toStdString());
    const std::string statementName = name.toStdString();
    db::Dataset rnfo(company);
    rnfo.setTableName("rnfo");
    rnfo.open();
    rnfo.append();
    rnfo.field("Rnfo_name").setAsText(statementName);
    // The document is stored as HTML; producing it is the recursive step the check above protects.
    rnfo.field("Rnfo_text").setAsText(text.toHtml().toStdString());
    rnfo.post();
    rnfo.close();

    db::Dataset rows(company);
    rows.setTableName("rnfotag");
    rows.open();
    for (const StoredTag& tag : tags) {
        rows.append();
        // Tag rows are tied to their template only by the statement name. The field type keeps its
        // list text and the accounts keep their one-a-line text, which fieldTypeCode and
        // accountList parse again on reading.
        rows.field("Rnfotag_name").setAsText(statementName);
        rows.field("Rnfotag_tag").setAsInteger(tag.number);
        rows.field("Rnfotag_field_type").setAsText(tag.fieldType);
        rows.field("Rnfotag_dbcr").setAsBoolean(tag.debit);
        rows.field("Rnfotag_total_level").setAsInteger(tag.totalLevel);
        rows.field("Rnfotag_account_list").setAsText(tag.accounts);
        rows.post();
    }
    rows.close();
}

} // namespace tamdesk::ledger
