/*
 * Backs the cheque editor with three datasets. apchqh_Table holds the cheque headers.
 * apchqdtmp_table reads a per-session work table (work_) that holds the current cheque's lines;
 * showChequeLines refills it after a scroll, a cancel, a save or a delete. CaXTempTable reads a
 * work table of one supplier's open invoices to pick from. Changing a line's amount or discount
 * runs a one-line cheques::ChequeEdit to set the line payment and the header amount, then rewrites
 * the amount in words. linesChanged records line edits, and open must be called before use because
 * it attaches the field handlers.
 */
#include "Tkv49_dm.h"

#include "cheques/ChequeStore.h"
#include "cheques/ChequeTables.h"

#include "companydb/WorkTables.h"
#include "kit/TTamborelCurrencyField.h"

#include "db/Owner.h"
#include "db/Table.h"
#include "ui/Clock.h"
#include "ui/SilentAbort.h"

namespace tamdesk::ap {

using cheques::ChequeLine;
using db::Money;

namespace {

std::string distributionField(const char* kind, int line)
{
    return std::string("Apchqh_") + kind + std::to_string(line);
}

std::optional<db::Date> dateOf(const db::Field& field)
{
    if (field.isNull())
        return std::nullopt;
    return field.asDate();
}

db::Value dateValue(const std::optional<db::Date>& date)
{
    return date ? db::Value(*date) : db::Value();
}

} // namespace

// Currency field classes are set before any dataset opens. The scroll, cancel, new-record and
// delete handlers are wired here; the field change handlers are wired in open.
Tkv49_dm::Tkv49_dm(db::Owner& owner) : Database1(owner)
{
    setObjectName("Tkv49_dm");
    apchqh_Table.setTableName("apchqh");
    apchqh_Table.setFieldClass("Apchqh_Montant", kit::TTamborelCurrencyField::factory());
    for (int line = 1; line <= cheques::DistributionLines; ++line)
        apchqh_Table.setFieldClass(distributionField("dist", line), kit::TTamborelCurrencyField::factory());
    for (const char* field : {"Apchqd_montant", "Apchqd_esc", "Apchqd_payment"})
        apchqdtmp_table.setFieldClass(field, kit::TTamborelCurrencyField::factory());
    apchqh_Table.afterScroll = [this](db::Dataset&) {
        // While loading_ is set, scrolls fill nothing; open fills the lines once itself at its
        // end.
        if (!loading_)
            showChequeLines();
    };
    apchqh_Table.afterCancel = [this](db::Dataset&) {
        // The lines are reloaded from the stored cheque, but linesChanged keeps the value it had
        // before the cancel.
        const bool changed = linesChanged;
        showChequeLines();
        linesChanged = changed; // a cancel leaves the flag as it was
    };
    apchqh_Table.onNewRecord = [this](db::Dataset& cheque) {
        // The new sequence is one past the highest stored. accnt2 to accnt9 take accounts[1] to
        // accounts[8], so accnt2 gets the bank account and accnt9 gets disbursement account 8.
        // accnt1 is left to the supplier's change handler. The work table is emptied so the new
        // cheque starts with no lines.
        cheque.field("Apchqh_seq").setAsInteger(cheques::highestSequence(Database1) + 1);
        for (int line = 2; line <= 9; ++line)
            cheque.field(distributionField("accnt", line)).setAsInteger(accounts[size_t(line - 1)]);
        cheque.field("Apchqh_date_imp").setAsDate(db::Date::fromQDate(ui::Clock::today()));
        Database1.catalogue().empty(work_.name());
        apchqdtmp_table.refresh();
    };
    apchqdtmp_table.onNewRecord = [this](db::Dataset& line) {
        // A new line takes the header's sequence and supplier and zero money. It gets today's
        // dates only when the header has no supplier.
        line.field("Apchqd_seq").setValue(apchqh_Table.field("Apchqh_seq").value());
        line.field("Apchqd_fou").setValue(apchqh_Table.field("Apchqh_fou").value());
        for (const char* field : {"Apchqd_montant", "Apchqd_esc", "Apchqd_payment"})
            line.field(field).setAsMoney({});
        if (apchqh_Table.field("Apchqh_fou").asText().empty()) {
            line.field("Apchqd_date").setAsDate(db::Date::fromQDate(ui::Clock::today()));
            line.field("Apchqd_du_date").setAsDate(db::Date::fromQDate(ui::Clock::today()));
        }
    };
    apchqdtmp_table.beforeDelete = [this](db::Dataset& line) {
        // This acts only while the header is being edited. A one-line ChequeEdit, starting from
        // the header amount, deletes the line, and the header takes the amount that edit leaves.
        if (!apchqh_Table.isEditing())
            return;
        cheques::ChequeEdit deleted;
        deleted.cheque.header.amount = apchqh_Table.field("Apchqh_Montant").asMoney();
        deleted.cheque.lines = {cheques::lineOf(line)};
        deleted.deleteLine(0);
        setAmount(deleted.cheque.header.amount);
    };
    // linesChanged is set even when the header is not being edited.
    apchqdtmp_table.afterDelete = [this](db::Dataset&) { linesChanged = true; };
}

void Tkv49_dm::open(const std::filesystem::path& companyFolder, const std::filesystem::path& dataRoot, int session,
                    int languageId)
{
    language = languageId;
    Database1.setPath(companyFolder);
    Database1.open();
    {
        db::Database templates(Database1.owner(), dataRoot);
        templates.open();
        openInvoices_ = companydb::createWorkTable(Database1, "car_temp", session, templates, "car_temp1");
    }
    // The cheque tables must exist before the work table and the datasets that read them.
    // readControl runs before any new record uses accounts.
    cheques::createChequeTablesIfMissing(Database1);
    work_.create("apchqdtmp", session);
    readControl();
    words = cheques::readCurrencyWords(Database1);
    apchqdtmp_table.open();
    // Only the amount and discount fields have handlers, so writing Apchqd_payment does not set
    // off a recomputation.
    apchqdtmp_table.field("Apchqd_montant").onChange = [this](db::Field&) { lineChanged(true); };
    apchqdtmp_table.field("Apchqd_esc").onChange = [this](db::Field&) { lineChanged(false); };
    for (const char* field : {"Apchqd_montant", "Apchqd_esc", "Apchqd_payment"})
        apchqdtmp_table.field(field).displayFormat = "#,##0.00";
    CaXTempTable.setTableName(openInvoices_);
    CaXTempTable.open();
    CaXTempTable.field("Car_amount").displayFormat = "#,##0.00";
    // loading_ keeps afterScroll from filling the lines during this open.
    loading_ = true;
    apchqh_Table.open();
    loading_ = false;
    apchqh_Table.field("Apchqh_fou").onChange = [this](db::Field& code) {
        // A cleared supplier sets accnt1 to 0; otherwise it gets the payables account from ctrl.
        apchqh_Table.field("Apchqh_accnt1").setAsInteger(code.asText().empty() ? 0 : accounts[0]);
    };
    apchqh_Table.field("Apchqh_Montant").displayFormat = "#,##0.00";
    for (int line = 1; line <= cheques::DistributionLines; ++line)
        apchqh_Table.field(distributionField("dist", line)).displayFormat = "#,##0.00";
    showChequeLines();
}

void Tkv49_dm::close()
{
    for (db::Dataset* table : {&apchqh_Table, &apchqdtmp_table, &CaXTempTable})
        table->close();
    if (Database1.isOpen())
        Database1.close();
}

// Only the first ctrl row is read. When ctrl is empty, accounts keeps whatever it already held.
void Tkv49_dm::readControl()
{
    db::Dataset control(Database1);
    control.setTableName("ctrl");
    control.open();
    control.first();
    if (!control.isEmpty()) {
        accounts[0] = control.field("Ctrl_ap_accnt").asInteger();
        accounts[1] = control.field("Ctrl_bank_accnt1").asInteger();
        for (int account = 2; account <= 8; ++account)
            accounts[size_t(account)] = control.field("Ctrl_ap_disb_accnt" + std::to_string(account)).asInteger();
    }
    control.close();
}

void Tkv49_dm::showChequeLines()
{
    // linesChanged is cleared, then the work table is filled with the lines of the current stored
    // cheque. When the table is closed, empty or inserting, no sequence is passed.
    linesChanged = false;
    const bool saved = apchqh_Table.isOpen() && !apchqh_Table.isEmpty() && apchqh_Table.state() != db::DatasetState::Insert;
    work_.fill(saved ? std::optional(std::vector{apchqh_Table.field("Apchqh_seq").value()}) : std::nullopt);
}

std::vector<ChequeLine> Tkv49_dm::workLines()
{
    std::vector<ChequeLine> all;
    work_.forEachRow([&](const db::Dataset& row) { all.push_back(cheques::lineOf(row)); });
    return all;
}

cheques::ChequeEdit Tkv49_dm::currentEdit()
{
    return {{cheques::headerOf(apchqh_Table), workLines()}, linesChanged};
}

void Tkv49_dm::setAmount(Money amount)
{
    apchqh_Table.field("Apchqh_Montant").setAsMoney(amount);
    // The description is overwritten only when editorWords returns text that was written;
    // otherwise the existing words stay.
    if (const auto text = cheques::editorWords(amount, language, words); text && text->written())
        apchqh_Table.field("Apchqh_desc").setAsText(text->text.toStdString());
}

void Tkv49_dm::lineChanged(bool amount)
{
    // Nothing happens unless the header is being edited. The line's payment and the header amount
    // come from a one-line ChequeEdit seeded with the current header amount.
    if (!apchqh_Table.isEditing())
        return;
    cheques::ChequeEdit line;
    line.cheque.header.amount = apchqh_Table.field("Apchqh_Montant").asMoney();
    line.cheque.lines = {cheques::lineOf(apchqdtmp_table)};
    if (amount)
        line.enterAmount(0, line.cheque.lines[0].amount);
    else
        line.enterDiscount(0, line.cheque.lines[0].discount);
    apchqdtmp_table.field("Apchqd_payment").setAsMoney(line.cheque.lines[0].payment);
    setAmount(line.cheque.header.amount);
    linesChanged = true;
}

void Tkv49_dm::storeHeader(const cheques::ChequeHeader& header)
{
    // Only values that differ are written. Apchqh_fou is stored first because its change handler
    // resets accnt1, and the loop then writes the real accnt1. Empty supplier and words are stored
    // as null.
    auto store = [this](const std::string& field, const db::Value& value) {
        if (apchqh_Table.field(field).value() != value)
            apchqh_Table.field(field).setValue(value);
    };
    store("Apchqh_fou", header.supplier.empty() ? db::Value() : db::Value(header.supplier));
    for (int line = 1; line <= cheques::DistributionLines; ++line) {
        const auto& row = header.distribution[size_t(line - 1)];
        store(distributionField("accnt", line), db::Value(row.account));
        store(distributionField("dist", line), db::Value(row.amount));
    }
    store("Apchqh_Montant", db::Value(header.amount));
    store("Apchqh_desc", header.words.empty() ? db::Value() : db::Value(header.words));
}

void Tkv49_dm::recomputeDistribution()
{
    cheques::ChequeEdit edit = currentEdit();
    edit.recomputeDistribution();
    storeHeader(edit.cheque.header);
}

void Tkv49_dm::saveCheque(kitcore::LockWait& wait)
{
    // An existing cheque is identified by its bookmark. For a new cheque, the sequence is taken
    // again inside the callback, just before post.
    const bool inserting = apchqh_Table.state() == db::DatasetState::Insert;
    std::optional<std::int64_t> id;
    if (!inserting)
        id = apchqh_Table.bookmark(); // its lock is already held by the edit
    cheques::saveCheque(Database1, id, workLines(), wait, [&] {
        if (inserting) // the highest number now: another workstation may have added a cheque
            apchqh_Table.field("Apchqh_seq").setAsInteger(cheques::highestSequence(Database1) + 1);
        const std::int64_t seq = apchqh_Table.field("Apchqh_seq").asInteger();
        apchqh_Table.post();
        return seq;
    });
    // The lines are reloaded after the save, but linesChanged keeps the value it had.
    const bool changed = linesChanged;
    showChequeLines();
    linesChanged = changed; // the flag survives a save
}

void Tkv49_dm::deleteCheque(kitcore::LockWait& wait)
{
    // The callback removes the header row, after which the lines are refilled for whichever row is
    // now current.
    cheques::deleteCheque(Database1, apchqh_Table.bookmark(), apchqh_Table.field("Apchqh_seq").asInteger(), wait,
                          [this] { apchqh_Table.remove(); });
    showChequeLines();
}

bool Tkv49_dm::accountExists(std::int64_t account)
{
    return db::Table(Database1, "glm").readByKey({db::Value(account)}).has_value();
}

cheques::ChequeBooks Tkv49_dm::chequeBooks(const cheques::ChequeHeader& header)
{
    return cheques::readChequeBooks(Database1, header.supplier, header.seq);
}

bool Tkv49_dm::supplierExists(const std::string& code)
{
    return db::Table(Database1, "sup").readByKey({db::Value(code)}).has_value();
}

bool Tkv49_dm::copySupplier(const std::string& code)
{
    // Returns false when no supplier has this code. Otherwise the seven address fields are copied
    // by their position in the sup definition.
    const auto row = db::Table(Database1, "sup").readByKey({db::Value(code)});
    if (!row)
        return false;
    db::Table sup(Database1, "sup");
    const std::pair<const char*, const char*> fields[] = {
        {"Apchqh_nom", "Sup_name"},   {"Apchqh_adr1", "Sup_adr1"},          {"Apchqh_adr2", "Sup_adr2"},
        {"Apchqh_city", "Sup_city"},  {"Apchqh_code_postal", "Sup_postal_code"}, {"Apchqh_prov", "Sup_prov"},
        {"Apchqh_country", "Sup_country"}};
    for (const auto& [cheque, supplier] : fields)
        apchqh_Table.field(cheque).setValue(row->values[size_t(sup.fieldIndex(supplier))]);
    return true;
}

std::optional<cheques::SupplierRow> Tkv49_dm::invoiceRow(const std::string& supplier, const std::string& invoice)
{
    db::Dataset rows(Database1);
    // When several cap rows share the invoice number, the first in this order is used. The
    // reference and memo are left empty.
    rows.setSql("SELECT Cap_invoice, Cap_date, Cap_du_date, Cap_amount FROM cap WHERE Cap_supplier = :supplier"
                " AND Cap_invoice = :invoice ORDER BY COALESCE(Cap_ref, ''), COALESCE(Cap_date, ''),"
                " COALESCE(Cap_type, ''), Cap_seq");
    rows.setParam("supplier", db::Value(supplier));
    rows.setParam("invoice", db::Value(invoice));
    rows.open();
    std::optional<cheques::SupplierRow> found;
    if (!rows.isEmpty())
        found = cheques::SupplierRow{invoice, dateOf(rows.field("Cap_date")), dateOf(rows.field("Cap_du_date")),
                                     rows.field("Cap_amount").asMoney(), {}, {}};
    rows.close();
    return found;
}

void Tkv49_dm::fillOpenInvoices()
{
    const std::string supplier = apchqh_Table.field("Apchqh_fou").asText();
    db::Dataset rows(Database1);
    // All of the supplier's cap rows are read, reduced to open invoices by cheques::openInvoices,
    // and written back into the emptied work table. Each row gets type "2" and a zero payment, and
    // the table is then refreshed and positioned on its first row.
    rows.setSql("SELECT Cap_invoice, Cap_ref, Cap_date, Cap_du_date, Cap_amount, Cap_memo FROM cap"
                " WHERE Cap_supplier = :supplier ORDER BY COALESCE(Cap_invoice, ''), COALESCE(Cap_ref, ''), COALESCE(Cap_date, ''),"
                " COALESCE(Cap_type, ''), Cap_seq");
    rows.setParam("supplier", db::Value(supplier));
    rows.open();
    std::vector<cheques::SupplierRow> all;
    for (rows.first(); !rows.eof(); rows.next())
        all.push_back({rows.field("Cap_invoice").asText(), dateOf(rows.field("Cap_date")),
                       dateOf(rows.field("Cap_du_date")), rows.field("Cap_amount").asMoney(),
                       rows.field("Cap_ref").asText(), rows.field("Cap_memo").asText()});
    rows.close();
    Database1.catalogue().empty(openInvoices_);
    db::Table open(Database1, openInvoices_);
    const int fields = int(open.definition().fields.size());
    for (const cheques::SupplierRow& invoice : cheques::openInvoices(all)) {
        std::vector<db::Value> row(static_cast<std::size_t>(fields));
        row[size_t(open.fieldIndex("Car_client"))] = db::Value(supplier);
        row[size_t(open.fieldIndex("Car_invoice"))] = db::Value(invoice.invoice);
        row[size_t(open.fieldIndex("Car_ref"))] = db::Value(invoice.reference);
        row[size_t(open.fieldIndex("Car_memo"))] = db::Value(invoice.memo);
        row[size_t(open.fieldIndex("Car_date"))] = dateValue(invoice.date);
        row[size_t(open.fieldIndex("Car_type"))] = db::Value("2");
        row[size_t(open.fieldIndex("Car_du_date"))] = dateValue(invoice.dueDate);
        row[size_t(open.fieldIndex("Car_amount"))] = db::Value(invoice.amount);
        row[size_t(open.fieldIndex("Car_Payment"))] = db::Value(Money());
        open.insert(row);
    }
    CaXTempTable.refresh();
    CaXTempTable.first();
}

bool Tkv49_dm::includes(const std::string& invoice)
{
    return currentEdit().includes(invoice);
}

void Tkv49_dm::appendPickedInvoice()
{
    // Any pending line edit is cancelled before append. Writing Apchqd_montant then fires
    // lineChanged(true), which sets the payment and, while the header is being edited, the header
    // amount.
    if (apchqdtmp_table.isEditing())
        apchqdtmp_table.cancel();
    apchqdtmp_table.append();
    apchqdtmp_table.field("Apchqd_invoice").setValue(CaXTempTable.field("Car_invoice").value());
    apchqdtmp_table.field("Apchqd_date").setValue(CaXTempTable.field("Car_date").value());
    apchqdtmp_table.field("Apchqd_du_date").setValue(CaXTempTable.field("Car_du_date").value());
    apchqdtmp_table.field("Apchqd_montant").setAsMoney(CaXTempTable.field("Car_amount").asMoney());
    apchqdtmp_table.post();
}

} // namespace tamdesk::ap
