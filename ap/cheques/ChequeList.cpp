#include "ChequeList.h"

#include "ChequeTables.h"

#include "kit/core/LockSet.h"
#include "kit/core/Posting.h"
#include "subledger/RowType.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Table.h"
#include "core/MoneyPercent.h"

#include <algorithm>

namespace tamdesk::cheques {

namespace {

constexpr auto HalfAway = db::Rounding::HalfAwayFromZero;

} // namespace

ChequeListPlan::ChequeListPlan(ListSettings settings) : settings_(std::move(settings)) {}

void ChequeListPlan::beginSupplier(const ChequeSupplier& supplier)
{
    current_ = {};
    ChequeHeader& header = current_.header;
    header.seq = std::int64_t(cheques_.size()) + 1;
    header.supplier = supplier.code;
    header.date = settings_.chequeDate;
    header.name = supplier.name;
    header.address1 = supplier.address1;
    header.address2 = supplier.address2;
    header.city = supplier.city;
    header.postalCode = supplier.postalCode;
    header.province = supplier.province;
    header.country = supplier.country;
    for (std::size_t line = 0; line < settings_.accounts.size(); ++line)
        header.distribution[line].account = settings_.accounts[line];
    discountPercent_ = supplier.discountPercent;
    invoiceRows_.clear();
}

void ChequeListPlan::addRow(const PayableRow& row)
{
    if (!invoiceRows_.empty() && invoiceRows_.front().invoice != row.invoice)
        closeInvoice();
    invoiceRows_.push_back(row);
}

// An invoice falls due with its purchase row, whatever the due dates of the rows that pay or amend
// it; one without a purchase row with its first row that has a due date. An invoice whose rows
// have none is due at once. A credit (an advance, a credit note: rows that come to less than zero)
// is taken whatever its date: it can only lower what the supplier is paid.
void ChequeListPlan::closeInvoice()
{
    const std::vector<PayableRow> rows = std::move(invoiceRows_);
    invoiceRows_.clear();
    const auto purchase = std::ranges::find_if(rows, &PayableRow::purchase);
    std::optional<db::Date> due;
    if (purchase != rows.end())
        due = purchase->dueDate;
    else if (const auto dated = std::ranges::find_if(rows, [](const PayableRow& row) { return row.dueDate.has_value(); });
             dated != rows.end())
        due = dated->dueDate;
    db::Money total;
    for (const PayableRow& row : rows)
        total += row.amount;
    if (due && *due > settings_.dueBefore && total >= db::Money())
        return;
    const PayableRow& first = purchase != rows.end() ? *purchase : rows.front();
    ChequeLine line;
    line.seq = current_.header.seq;
    line.supplier = current_.header.supplier;
    line.invoice = first.invoice;
    line.date = first.date;
    line.dueDate = due;
    invoiceTotal_ = bankTotal_ = discountTotal_ = {};
    for (const PayableRow& row : rows)
        addToLine(line, row);
    closeLine(std::move(line));
}

void ChequeListPlan::addToLine(ChequeLine& line, const PayableRow& row)
{
    line.amount += row.amount;
    invoiceTotal_ += row.amount;
    bankTotal_ -= row.amount;
    if (line.dueDate && settings_.chequeDate <= *line.dueDate) {
        const db::Money discount = db::percentRoundedToCents(row.amount, discountPercent_, HalfAway);
        bankTotal_ += discount;
        discountTotal_ -= discount;
    }
}

// An invoice that nets to zero is no line. One whose discounts do not lower what is paid (a credit)
// takes no discount, so that the cheque's ten lines still sum to zero.
void ChequeListPlan::closeLine(ChequeLine line)
{
    if (invoiceTotal_ == db::Money())
        return;
    if (!settings_.discountAccountExists || discountTotal_ >= db::Money()) {
        bankTotal_ = -invoiceTotal_;
        discountTotal_ = {};
    }
    line.discount = -discountTotal_;
    line.payment = line.amount - line.discount;
    // Numbered here: a number left to the table would be looked for among every line written so far.
    line.lineNo = std::int64_t(current_.lines.size()) + 1;
    current_.lines.push_back(line);
    auto& distribution = current_.header.distribution;
    distribution[0].amount += invoiceTotal_;
    distribution[1].amount += bankTotal_;
    distribution[2].amount += discountTotal_;
    current_.header.amount = distribution[0].amount + distribution[2].amount;
}

// A cheque below zero would debit the bank with money that never came in: the supplier's credits
// stay open until its invoices reach them. A cheque of 0 settles the rows and moves no money. A
// discount is earned by money paid early: when only the discounts take the cheque below zero (the
// credits cover the invoices), it nets them without its discounts.
void ChequeListPlan::endSupplier()
{
    if (!invoiceRows_.empty())
        closeInvoice();
    if (current_.header.amount < db::Money() && current_.header.distribution[0].amount >= db::Money())
        dropDiscounts();
    if (current_.lines.empty() || current_.header.amount < db::Money())
        return;
    ChequeHeader& header = current_.header;
    const auto words = kit::AmountInWords(header.amount, settings_.language, settings_.words,
                                          kit::ZeroAmount::NonNegotiable);
    if (words && words->written())
        header.words = words->text.toStdString();
    else if (words)
        toSplit_.push_back(header.supplier);
    cheques_.push_back(std::move(current_));
    current_ = {};
}

void ChequeListPlan::dropDiscounts()
{
    for (ChequeLine& line : current_.lines) {
        line.discount = {};
        line.payment = line.amount;
    }
    auto& distribution = current_.header.distribution;
    distribution[1].amount = -distribution[0].amount;
    distribution[2].amount = {};
    current_.header.amount = distribution[0].amount;
}

namespace {

ListSettings readSettings(db::Database& company, const ListRequest& request)
{
    ListSettings settings;
    settings.chequeDate = request.chequeDate;
    settings.dueBefore = request.dueBefore;
    settings.language = request.language;
    settings.words = readCurrencyWords(company);
    db::Dataset control(company);
    control.setTableName("ctrl");
    control.open();
    control.first();
    if (!control.eof()) {
        settings.accounts[0] = control.field("Ctrl_ap_accnt").asInteger();
        settings.accounts[1] = control.field("Ctrl_bank_accnt1").asInteger();
        for (int account = 2; account <= 8; ++account)
            settings.accounts[size_t(account)]
                = control.field("Ctrl_ap_disb_accnt" + std::to_string(account)).asInteger();
    }
    control.close();
    settings.discountAccountExists
        = db::Table(company, "glm").readByKey({db::Value(settings.accounts[2])}).has_value();
    return settings;
}

// Every row of the suppliers in range, in one pass: by supplier code (code-point order), then by
// invoice, in the order of the supplier transactions' key. Whether an invoice is due is told by all
// its rows together.
std::string supplierRowsSql(const ListRequest& request)
{
    std::string sql
        = "SELECT s.Sup_code, s.Sup_name, s.Sup_adr1, s.Sup_adr2, s.Sup_city, s.Sup_postal_code, s.Sup_prov,"
          " s.Sup_country, s.Sup_pmt_discount, c.Cap_invoice, c.Cap_date, c.Cap_du_date, c.Cap_amount, c.Cap_type"
          " FROM sup s JOIN cap c ON c.Cap_supplier = s.Sup_code";
    const bool from = !request.fromSupplier.isEmpty(), to = !request.toSupplier.isEmpty();
    if (from)
        sql += " WHERE s.Sup_code >= :fromCode";
    if (to)
        sql += from ? " AND s.Sup_code <= :toCode" : " WHERE s.Sup_code <= :toCode";
    sql += " ORDER BY s.Sup_code, COALESCE(c.Cap_invoice, ''), COALESCE(c.Cap_ref, ''),"
           " COALESCE(c.Cap_date, ''), COALESCE(c.Cap_type, ''), c.Cap_seq";
    return sql;
}

void planFromRows(db::Database& company, const ListRequest& request, ChequeListPlan& plan)
{
    db::Dataset rows(company);
    rows.setSql(supplierRowsSql(request));
    if (!request.fromSupplier.isEmpty())
        rows.setParam("fromCode", db::Value(request.fromSupplier.toStdString()));
    if (!request.toSupplier.isEmpty())
        rows.setParam("toCode", db::Value(request.toSupplier.toStdString()));
    rows.open();
    std::optional<std::string> supplier;
    for (rows.first(); !rows.eof(); rows.next()) {
        const std::string code = rows.field("Sup_code").asText();
        if (code != supplier) {
            if (supplier)
                plan.endSupplier();
            supplier = code;
            plan.beginSupplier({code, rows.field("Sup_name").asText(), rows.field("Sup_adr1").asText(),
                                rows.field("Sup_adr2").asText(), rows.field("Sup_city").asText(),
                                rows.field("Sup_postal_code").asText(), rows.field("Sup_prov").asText(),
                                rows.field("Sup_country").asText(), rows.field("Sup_pmt_discount").asFloat()});
        }
        plan.addRow({rows.field("Cap_invoice").asText(), dateOf(rows.field("Cap_date")),
                     dateOf(rows.field("Cap_du_date")), rows.field("Cap_amount").asMoney(),
                     rows.field("Cap_type").asText() == subledger::typeCode(subledger::RowType::Sale)});
    }
    if (supplier)
        plan.endSupplier();
    rows.close();
}

} // namespace

ListOutcome buildChequeList(db::Database& company, const ListRequest& request, kitcore::LockWait& wait)
{
    kitcore::LockSet locks(company);
    locks.addTableWrite("apchqh");
    locks.addTableWrite("apchqd");
    locks.acquire(wait);
    ChequeListPlan plan(readSettings(company, request));
    planFromRows(company, request, plan);
    kitcore::postAtomically(company, locks, wait, [&] {
        company.catalogue().empty("apchqh");
        company.catalogue().empty("apchqd");
        db::Table headers(company, "apchqh");
        db::Table lines(company, "apchqd");
        for (const Cheque& cheque : plan.cheques()) {
            headers.insert(headerValues(cheque.header));
            for (const ChequeLine& line : cheque.lines)
                lines.insert(lineValues(line));
        }
    });
    return {int(plan.cheques().size()), plan.suppliersToSplit()};
}

} // namespace tamdesk::cheques
