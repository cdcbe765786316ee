/*
 * Reads and writes one user's desktop rows in Desktop.db. Both go through openUserRows, which
 * narrows the table to that user's rows before any record is touched.
 */
#include "DesktopStore.h"

#include "db/Dataset.h"
#include "db/Transaction.h"

namespace tamdesk::launcher::desktop {

namespace {

// The user's rows, by the primary index (user, row number).
void openUserRows(db::Dataset& rows, const std::string& userCode)
{
    rows.setTableName("Desktop.db");
    rows.open();
    // The same user code at both ends of the range keeps only the rows whose first key part is
    // that user.
    rows.setRange({db::Value(userCode)}, {db::Value(userCode)});
}

} // namespace

std::vector<DesktopRow> readDesktopRows(db::Database& root, const std::string& userCode)
{
    db::Dataset table(root);
    openUserRows(table, userCode);
    std::vector<DesktopRow> rows;
    for (table.first(); !table.eof(); table.next())
        rows.push_back({int(table["Desktop_Component_type"].asInteger()), int(table["Desktop_ComponentIndex"].asInteger()),
                        QString::fromStdString(table["Desktop_Component"].asText())});
    return rows;
}

void writeDesktopRows(db::Database& root, const std::string& userCode, const std::vector<DesktopRow>& rows)
{
    db::Dataset table(root);
    openUserRows(table, userCode);
    db::Transaction transaction(root);
    // Goes back to the first row after each removal, so the loop stops only once the user's range
    // is empty. New rows are written only after that, and the commit comes only after the last one
    // is posted.
    for (table.first(); !table.eof(); table.first())
        table.remove();
    for (const DesktopRow& row : rows) {
        table.append();
        table["Desktop_user"].setAsText(userCode);
        table["Desktop_Component_type"].setAsInteger(row.kind);
        table["Desktop_ComponentIndex"].setAsInteger(row.componentIndex);
        table["Desktop_Component"].setAsText(row.data.toStdString());
        table.post();
    }
    transaction.commit();
}

} // namespace tamdesk::launcher::desktop
