/*
 * The data module behind the receipt form. It creates two work tables for the session: one holds
 * the party's invoices and one holds distribution rows. It fills the invoice table from the side's
 * ledger rows, one row per invoice number. It seeds the distribution with the control account and
 * up to eight accounts from the control record. Field events keep rules on both tables: invoice
 * rows are never deleted by hand, and a distribution row keeps one side at a time. Each change of
 * a payment recomputes the applied total, which rewrites the control and bank rows. payments and
 * distributionRows read both tables back for posting.
 */
#include "TReceipt_dm.h"

#include "companydb/WorkTables.h"
#include "kit/ModuleInstance.h"
#include "kit/TTamborelCurrencyField.h"

#include "db/Table.h"
#include "db/Transaction.h"
#include "l10n/LanguageManager.h"
#include "subledger/PaymentRule.h"
#include "ui/SilentAbort.h"

#include <QScopedValueRollback>

#include <map>

namespace tamdesk::arap {

namespace {

// The fields of the open-invoice work table up to the payment, named without their prefix.
constexpr const char* invoiceFields[] = {"client", "invoice", "ref", "date", "type", "seq",
                                         "du_date", "amount", "memo", "slsm", "pro_tax", "fed_tax"};

// What only the client rows carry: a supplier's invoice leaves them empty.
bool clientOnly(const std::string& field)
{
    // Payables leave these columns out of the query and store them empty.
    return field == "slsm" || field == "pro_tax" || field == "fed_tax";
}

// One row per invoice number of the party: the fields of its first row in key order, and the sum
// of all its rows. One read along the rows' key.
std::string openInvoicesSql(const subledger::SideTables& tables)
{
    const std::string p = tables.rowPrefix;
    // The side is recognised by its row prefix. Each column is given a Car_ alias, so loadInvoices
    // reads the same names on both sides.
    const bool receivables = p == "Car_";
    std::string columns;
    for (const char* field : invoiceFields) {
        const std::string name = std::string(field);
        if (name == "seq" || name == "amount")
            continue;
        if (!receivables && clientOnly(name))
            continue;
        if (!columns.empty())
            columns += ", ";
        // For the client column, the prefix is joined to the rest of the side's party column name,
        // which rebuilds that column name.
        columns += p + (name == "client" ? std::string(tables.rowParty).substr(p.size()) : name) + " AS Car_" + name;
    }
    // The inner query sums the amount over all rows with the same invoice number. It also numbers
    // those rows by ref, date and type, with nulls first, and the outer query keeps only row 1.
    // Rows of 100.00 and -40.00 on one invoice therefore give a single row with Open_amount 60.00
    // and the first row's other fields.
    return "SELECT " + columns + ", Open_amount FROM (SELECT " + std::string(tables.rowParty) + ", " + p + "invoice, " +
           p + "ref, " + p + "date, " + p + "type, " + p + "du_date, " + p + "memo" +
           (receivables ? ", Car_slsm, Car_pro_tax, Car_fed_tax" : "") + ", SUM(" + p + "amount) OVER (PARTITION BY " +
           p + "invoice) AS Open_amount, ROW_NUMBER() OVER (PARTITION BY " + p + "invoice ORDER BY " + p +
           "ref NULLS FIRST, " + p + "date NULLS FIRST, " + p + "type NULLS FIRST) AS Row_in_invoice FROM " +
           tables.rows + " WHERE " + tables.rowParty + " = :party) invoices WHERE Row_in_invoice = 1 ORDER BY Car_invoice";
}

db::Money moneyOf(const db::Field& field)
{
    const db::Value value = field.value();
    // A null value gives zero money.
    if (value.isNull())
        return {};
    // A value that is not typed as money is read as a raw integer amount.
    return field.type() == db::FieldType::Money ? field.asMoney() : db::Money::fromRaw(value.toInt());
}

} // namespace

TReceipt_dm::TReceipt_dm(db::Owner& owner, const ReceiptSide& receiptSide)
    : SideData(owner, receiptSide.side, receiptSide.dataModuleName), side(receiptSide), DataRoot(owner)
{
    // The currency field classes are registered in the constructor, before open() opens the
    // tables.
    for (const char* field : {"Car_amount", "Car_Payment"})
        Invoices.setFieldClass(field, kit::TTamborelCurrencyField::factory());
    for (const char* field : {"Tmp_debit", "Tmp_credit"})
        Distribution.setFieldClass(field, kit::TTamborelCurrencyField::factory());
}

void TReceipt_dm::open(const std::filesystem::path& companyFolder, const std::filesystem::path& dataRoot, int session)
{
    openSideTables(companyFolder);
    // DataRoot is pointed at its folder before the work tables are made, because a source may take
    // its design from there.
    kit::ModuleInstance::pointAt(DataRoot, dataRoot);
    const auto make = [&](const WorkTableSource& source) {
        db::Database& from = source.folder == TemplateFolder::DataRoot ? DataRoot : Database1;
        // Each work table is created for this session from its source's base name, using a design
        // from DataRoot or from Database1.
        return companydb::createWorkTable(Database1, source.base, session, from, source.design);
    };
    distributionTable_ = make(side.distribution);
    invoicesTable_ = make(side.invoices);
    Distribution.setTableName(distributionTable_);
    Invoices.setTableName(invoicesTable_);
    Invoices.setIndexName("Invoice");
    for (db::Dataset* table : {&Distribution, &Invoices})
        table->open();
    setInvoiceEvents();
    setDistributionEvents();
}

void TReceipt_dm::close()
{
    for (db::Dataset* table : {&Invoices, &Distribution})
        table->close();
    closeSideTables();
    // DataRoot is closed only when it is open, so close() can be called even if open() did not
    // reach that point.
    if (DataRoot.isOpen())
        DataRoot.close();
}

void TReceipt_dm::setInvoiceEvents()
{
    // Rows stand for the client's invoices: none is added or taken away by hand.
    Invoices.beforeInsert = [this](db::Dataset&) {
        // ui::SilentAbort cancels an insert without a message. readInvoicesAgain raises filling_
        // while it puts payments back.
        if (!filling_)
            throw ui::SilentAbort();
    };
    Invoices.beforeDelete = [](db::Dataset&) { throw ui::SilentAbort(); };
    Invoices.afterScroll = [this](db::Dataset& rows) {
        // Each scroll records the payment of the new current row. paymentChanged then works from
        // what that row held, and an empty table gives zero.
        previous_ = rows.isEmpty() ? db::Money{} : rows.field("Car_Payment").asMoney();
    };
    Invoices.field("Car_Payment").onChange = [this](db::Field& payment) {
        // Payments are tracked only after a party is chosen, and not while payments are being
        // restored. readInvoicesAgain totals the restored payments itself.
        if (chosen_ && !filling_)
            paymentChanged(payment.asMoney());
    };
    for (const char* field : {"Car_amount", "Car_Payment"})
        Invoices.field(field).displayFormat = "#,##0.00";
}

void TReceipt_dm::setDistributionEvents()
{
    Distribution.onNewRecord = [](db::Dataset& row) {
        row.field("Tmp_debit").setAsMoney({});
        row.field("Tmp_credit").setAsMoney({});
    };
    // A null or unknown account makes accountCheck throw, which refuses the value. A valid account
    // fills the description, or leaves it empty when there is none.
    Distribution.field("Tmp_account").onValidate = [this](db::Field&, const db::Value& v) { accountCheck(v); };
    Distribution.field("Tmp_account").onChange = [this](db::Field& account) {
        const auto description = accountDescription(account.asInteger());
        account.dataset().field("Tmp_desc").setAsText(description.value_or(QString()).toStdString());
    };
    // One side of a row at a time: a non-zero amount clears the other.
    const auto clearOther = [](const char* other) {
        return [other](db::Field& amount) {
            db::Field& opposite = amount.dataset().field(other);
            // Setting the opposite side to zero fires its own handler, but a zero amount clears
            // nothing, so the chain stops there. For example, a debit of 50 on a row with a credit
            // of 20 sets the credit to 0.
            if (amount.asMoney() != db::Money{} && opposite.asMoney() != db::Money{})
                opposite.setAsMoney({});
        };
    };
    Distribution.field("Tmp_debit").onChange = clearOther("Tmp_credit");
    Distribution.field("Tmp_credit").onChange = clearOther("Tmp_debit");
    for (const char* field : {"Tmp_debit", "Tmp_credit"})
        Distribution.field(field).displayFormat = "#,##0.00";
}

std::int64_t TReceipt_dm::bankAccount() const
{
    return Control.field("Ctrl_bank_accnt1").asInteger();
}

bool TReceipt_dm::findParty(const QString& code)
{
    // An empty code is never looked up.
    return !code.isEmpty() && Party.findKey({db::Value(code.toStdString())});
}

void TReceipt_dm::nearParty(const QString& typed)
{
    if (!typed.isEmpty())
        Party.findNearest({db::Value(typed.toStdString())});
}

void TReceipt_dm::loadInvoices(const QString& code, const QString& reference)
{
    db::Dataset open(Database1);
    open.setSql(openInvoicesSql(side.tables()));
    open.setParam("party", db::Value(code.toStdString()));
    open.open();
    // The old rows are emptied only after the query has opened, and the new rows are written and
    // committed in one transaction.
    emptyInvoices();
    {
        db::Table work(Database1, invoicesTable_);
        db::Transaction writing(Database1, db::TransactionWrites::PrivateTables);
        // Rows are numbered as they come: left empty, each number would be sought among the rows.
        std::int64_t number = 0;
        for (open.first(); !open.eof() && !open.isEmpty(); open.next()) {
            std::vector<db::Value> row;
            for (const char* field : invoiceFields) {
                const std::string name = field;
                // Values follow invoiceFields, with the payment added last, so they must match the
                // work table's column order. Every row gets type "2" and the reference passed in
                // rather than the ledger's; seq numbers the rows 1, 2, 3.
                if (name == "seq")
                    row.emplace_back(++number);
                else if (side.side == subledger::Side::Payables && clientOnly(name))
                    row.emplace_back();
                else if (name == "amount")
                    row.emplace_back(moneyOf(open.field("Open_amount")));
                else if (name == "ref")
                    row.emplace_back(reference.toStdString());
                else if (name == "type")
                    row.emplace_back("2");
                else
                    row.push_back(open.field("Car_" + name).value());
            }
            row.emplace_back(db::Money{}); // Car_Payment
            work.insert(row);
        }
        writing.commit();
    }
    open.close();
    // The rows were written through a separate table, so the dataset is refreshed to see them.
    Invoices.refresh();
    Invoices.first();
}

int TReceipt_dm::readInvoicesAgain(const QString& code, const QString& reference, const std::string& changed)
{
    std::map<std::string, subledger::AppliedPayment> typed;
    for (subledger::AppliedPayment& payment : payments())
        typed.emplace(payment.invoice, std::move(payment));
    loadInvoices(code, reference);
    db::Money applied;
    int changedRow = 0;
    int row = 0;
    QScopedValueRollback restoring(filling_, true); // the payments put back are no typing
    for (Invoices.first(); !Invoices.eof() && !Invoices.isEmpty(); Invoices.next()) {
        const std::string invoice = Invoices.field("Car_invoice").asText();
        ++row;
        if (invoice == changed)
            changedRow = row;
        const auto kept = typed.find(invoice);
        // A payment is restored only when it is non-zero and the balance it was typed against
        // equals the reloaded balance. For example, 60.00 typed against 60.00 that is now 40.00 is
        // dropped.
        if (kept == typed.end() || kept->second.payment == db::Money() ||
            kept->second.shownBalance != Invoices.field("Car_amount").asMoney())
            continue;
        Invoices.edit();
        Invoices.field("Car_Payment").setAsMoney(kept->second.payment);
        Invoices.post();
        applied += kept->second.payment;
    }
    Invoices.first();
    // The total of the restored payments rewrites the control and bank rows. changedRow stays 0 if
    // the invoice is no longer listed.
    setPaymentRows(applied);
    return changedRow;
}

void TReceipt_dm::emptyInvoices()
{
    // A pending edit is cancelled first, so it is not posted into the table that is being emptied.
    if (Invoices.state() != db::DatasetState::Browse)
        Invoices.cancel();
    Database1.catalogue().empty(invoicesTable_);
    Invoices.refresh();
}

void TReceipt_dm::emptyDistribution()
{
    if (Distribution.state() != db::DatasetState::Browse)
        Distribution.cancel();
    Database1.catalogue().empty(distributionTable_);
    Distribution.refresh();
}

void TReceipt_dm::seedDistribution()
{
    emptyDistribution();
    // The seed accounts below are read from the control record loaded here.
    readControl();
    appendAccount(controlAccount());
    Distribution.post();
    // Reads the fields named by the side's prefix followed by 1 to 8. An account is skipped when
    // it is zero or has no description. A refused account throws and ends the loop.
    for (int n = 1; n <= 8; ++n) {
        const std::int64_t account = Control.field(side.seedAccountField + std::to_string(n)).asInteger();
        if (account != 0 && accountDescription(account)) {
            appendAccount(account);
            Distribution.post();
        }
    }
    Distribution.first();
}

void TReceipt_dm::appendAccount(std::int64_t account)
{
    // A pending row is posted first, so appending does not discard it.
    if (Distribution.state() != db::DatasetState::Browse)
        Distribution.post();
    Distribution.append();
    try {
        Distribution.field("Tmp_account").setValue(db::Value(account));
    } catch (...) {
        // When the account is rejected, the appended row is cancelled, so no empty row is left
        // behind.
        Distribution.cancel();
        throw;
    }
}

void TReceipt_dm::startPayments(bool chosen)
{
    chosen_ = chosen;
    // Clears the total and the last row payment, so the next payment change counts from zero.
    applied_ = {};
    previous_ = {};
}

std::vector<subledger::AppliedPayment> TReceipt_dm::payments()
{
    // A payment still being edited is posted first, so it is included. A separate dataset reads
    // the table in Invoice order without moving the grid's cursor.
    if (Invoices.state() != db::DatasetState::Browse)
        Invoices.post();
    db::Dataset rows(Database1);
    rows.setTableName(invoicesTable_);
    rows.setIndexName("Invoice");
    rows.open();
    std::vector<subledger::AppliedPayment> applied;
    for (rows.first(); !rows.eof() && !rows.isEmpty(); rows.next())
        applied.push_back({rows.field("Car_invoice").asText(), rows.field("Car_slsm").asText(),
                           rows.field("Car_Payment").asMoney(), rows.field("Car_amount").asMoney()});
    rows.close();
    return applied;
}

std::vector<subledger::DistributionRow> TReceipt_dm::distributionRows()
{
    if (Distribution.state() != db::DatasetState::Browse)
        Distribution.post();
    db::Dataset rows(Database1);
    rows.setTableName(distributionTable_);
    rows.open();
    std::vector<subledger::DistributionRow> distribution;
    for (rows.first(); !rows.eof() && !rows.isEmpty(); rows.next())
        distribution.push_back({rows.field("Tmp_account").asInteger(), rows.field("Tmp_debit").asMoney(),
                                rows.field("Tmp_credit").asMoney()});
    rows.close();
    return distribution;
}

void TReceipt_dm::payInFull()
{
    if (!chosen_ || Invoices.isEmpty())
        return;
    const db::Money amount = Invoices.field("Car_amount").asMoney();
    // A row that is already paid in full is left alone. Otherwise posting the payment fires its
    // onChange, which updates the distribution.
    if (Invoices.field("Car_Payment").asMoney() == amount)
        return;
    if (Invoices.state() == db::DatasetState::Browse)
        Invoices.edit();
    Invoices.field("Car_Payment").setAsMoney(amount);
    Invoices.post();
}

void TReceipt_dm::paymentChanged(db::Money payment)
{
    setPaymentRows(subledger::appliedTotal(applied_, previous_, payment));
    // The new payment becomes the row's previous value, so a second change to the same row counts
    // from it.
    previous_ = payment;
}

void TReceipt_dm::setPaymentRows(db::Money applied)
{
    applied_ = applied;
    const subledger::PaymentRows rows = subledger::paymentRows(side.side, applied_);
    setRowAmounts(controlAccount(), rows.control.debit, rows.control.credit);
    setRowAmounts(bankAccount(), rows.bank.debit, rows.bank.credit);
}

void TReceipt_dm::setRowAmounts(std::int64_t account, db::Money debit, db::Money credit)
{
    if (Distribution.state() != db::DatasetState::Browse)
        Distribution.post();
    // When the account is not among the rows, nothing changes.
    if (!Distribution.locate("Tmp_account", {db::Value(account)}))
        return;
    Distribution.edit();
    // Both sides are zeroed before the new amounts are set. Under the one-side rule, a pair with
    // both sides non-zero ends with only the credit.
    Distribution.field("Tmp_debit").setAsMoney({});
    Distribution.field("Tmp_credit").setAsMoney({});
    Distribution.field("Tmp_debit").setAsMoney(debit);
    Distribution.field("Tmp_credit").setAsMoney(credit);
    Distribution.post();
}

void TReceipt_dm::accountCheck(const db::Value& account)
{
    if (!account.isNull() && Accounts.findKey({account}))
        return;
    // The message is the side's text for an invalid account.
    throw EInvalidAccount(side.invalidAccount().toStdString());
}

} // namespace tamdesk::arap
