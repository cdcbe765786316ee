#include "ChequeTables.h"

#include "companydb/Schema.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Table.h"
#include "db/Transaction.h"

#include <array>

namespace tamdesk::cheques {

namespace {

db::Value dateValue(const std::optional<db::Date>& date)
{
    return date ? db::Value(*date) : db::Value();
}

} // namespace

std::optional<db::Date> dateOf(const db::Field& field)
{
    if (field.isNull())
        return std::nullopt;
    return field.asDate();
}

namespace {

std::string distributionField(const char* kind, int line)
{
    return std::string("Apchqh_") + kind + std::to_string(line + 1);
}

} // namespace

namespace {

// The fields of a dataset's cheque rows, found by name once and read row after row.
struct HeaderFields {
    explicit HeaderFields(const db::Dataset& row)
        : seq(row.field("Apchqh_seq")), supplier(row.field("Apchqh_fou")), date(row.field("Apchqh_date_imp")),
          name(row.field("Apchqh_nom")), address1(row.field("Apchqh_adr1")), address2(row.field("Apchqh_adr2")),
          city(row.field("Apchqh_city")), postalCode(row.field("Apchqh_code_postal")), province(row.field("Apchqh_prov")),
          country(row.field("Apchqh_country")), chequeNumber(row.field("Apchqh_cheque")),
          amount(row.field("Apchqh_Montant")), words(row.field("Apchqh_desc"))
    {
        for (int line = 0; line < DistributionLines; ++line) {
            accounts[size_t(line)] = &row.field(distributionField("accnt", line));
            amounts[size_t(line)] = &row.field(distributionField("dist", line));
        }
    }

    ChequeHeader read() const
    {
        ChequeHeader header;
        header.seq = seq.asInteger();
        header.supplier = supplier.asText();
        header.date = dateOf(date);
        header.name = name.asText();
        header.address1 = address1.asText();
        header.address2 = address2.asText();
        header.city = city.asText();
        header.postalCode = postalCode.asText();
        header.province = province.asText();
        header.country = country.asText();
        header.chequeNumber = chequeNumber.asText();
        header.amount = amount.asMoney();
        for (size_t line = 0; line < size_t(DistributionLines); ++line) {
            header.distribution[line].account = accounts[line]->asInteger();
            header.distribution[line].amount = amounts[line]->asMoney();
        }
        header.words = words.asText();
        return header;
    }

    const db::Field &seq, &supplier, &date, &name, &address1, &address2, &city, &postalCode, &province, &country,
        &chequeNumber, &amount, &words;
    std::array<const db::Field*, DistributionLines> accounts{};
    std::array<const db::Field*, DistributionLines> amounts{};
};

// The fields of a dataset's cheque lines, found by name once.
struct LineFields {
    explicit LineFields(const db::Dataset& row)
        : seq(row.field("Apchqd_seq")), lineNo(row.field("Apchqd_inc")), supplier(row.field("Apchqd_fou")),
          invoice(row.field("Apchqd_invoice")), date(row.field("Apchqd_date")), dueDate(row.field("Apchqd_du_date")),
          amount(row.field("Apchqd_montant")), discount(row.field("Apchqd_esc")), payment(row.field("Apchqd_payment"))
    {
    }

    ChequeLine read() const
    {
        ChequeLine line;
        line.seq = seq.asInteger();
        line.lineNo = lineNo.asInteger();
        line.supplier = supplier.asText();
        line.invoice = invoice.asText();
        line.date = dateOf(date);
        line.dueDate = dateOf(dueDate);
        line.amount = amount.asMoney();
        line.discount = discount.asMoney();
        line.payment = payment.asMoney();
        return line;
    }

    const db::Field &seq, &lineNo, &supplier, &invoice, &date, &dueDate, &amount, &discount, &payment;
};

} // namespace

ChequeHeader headerOf(const db::Dataset& row)
{
    return HeaderFields(row).read();
}

ChequeLine lineOf(const db::Dataset& row)
{
    return LineFields(row).read();
}

namespace {

std::vector<ChequeLine> readLines(db::Database& company, std::optional<std::int64_t> seq)
{
    db::Dataset rows(company);
    rows.setTableName("apchqd");
    rows.open();
    if (seq)
        rows.setRange({db::Value(*seq)}, {db::Value(*seq)});
    std::vector<ChequeLine> lines;
    const LineFields fields(rows);
    for (rows.first(); !rows.eof(); rows.next())
        lines.push_back(fields.read());
    rows.close();
    return lines;
}

} // namespace

void createChequeTablesIfMissing(db::Database& company)
{
    auto& catalogue = company.catalogue();
    if (catalogue.exists("apchqh") && catalogue.exists("ctrl1"))
        return;
    const auto& schema = companydb::Schema::installed();
    db::Transaction transaction(company);
    catalogue.invalidate();
    if (!catalogue.exists("apchqh")) {
        catalogue.create(schema.table("apchqh"));
        catalogue.replace(schema.table("apchqd"));
    }
    if (!catalogue.exists("ctrl1")) {
        catalogue.create(schema.table("ctrl1"));
        db::Table(company, "ctrl1").insert({db::Value("Dollars"), db::Value("Cents")});
    }
    transaction.commit();
}

kit::CurrencyWords readCurrencyWords(db::Database& company)
{
    db::Dataset row(company);
    row.setTableName("ctrl1");
    row.open();
    row.first();
    kit::CurrencyWords words;
    if (!row.eof()) {
        words.units = QString::fromStdString(row.field("Ctrl1_dollars").asText());
        words.cents = QString::fromStdString(row.field("Ctrl1_cents").asText());
    }
    row.close();
    return words;
}

std::vector<db::Value> headerValues(const ChequeHeader& header)
{
    std::vector<db::Value> values{db::Value(header.seq),       db::Value(header.supplier),
                                  dateValue(header.date),      db::Value(header.name),
                                  db::Value(header.address1),  db::Value(header.address2),
                                  db::Value(header.city),      db::Value(header.postalCode),
                                  db::Value(header.province),  db::Value(header.country),
                                  db::Value(header.chequeNumber), db::Value(header.amount)};
    for (const auto& line : header.distribution)
        values.emplace_back(line.account);
    for (const auto& line : header.distribution)
        values.emplace_back(line.amount);
    values.emplace_back(header.words);
    return values;
}

std::vector<db::Value> lineValues(const ChequeLine& line)
{
    return {db::Value(line.seq),
            line.lineNo == 0 ? db::Value() : db::Value(line.lineNo),
            db::Value(line.supplier),
            db::Value(line.invoice),
            dateValue(line.date),
            dateValue(line.dueDate),
            db::Value(line.amount),
            db::Value(line.discount),
            db::Value(line.payment)};
}

std::vector<Cheque> readCheques(db::Database& company)
{
    std::vector<Cheque> cheques;
    {
        db::Dataset rows(company);
        rows.setTableName("apchqh");
        rows.open();
        const HeaderFields fields(rows);
        for (rows.first(); !rows.eof(); rows.next())
            cheques.push_back({fields.read(), {}});
        rows.close();
    }
    std::size_t next = 0;
    for (ChequeLine& line : readLines(company, std::nullopt)) {
        while (next < cheques.size() && cheques[next].header.seq < line.seq)
            ++next;
        if (next < cheques.size() && cheques[next].header.seq == line.seq)
            cheques[next].lines.push_back(std::move(line));
    }
    return cheques;
}

std::optional<Cheque> readCheque(db::Database& company, std::int64_t seq)
{
    db::Dataset row(company);
    row.setTableName("apchqh");
    row.open();
    if (!row.findKey({db::Value(seq)}))
        return std::nullopt;
    Cheque cheque{headerOf(row), readLines(company, seq)};
    row.close();
    return cheque;
}

std::int64_t highestSequence(db::Database& company)
{
    db::Dataset row(company);
    row.setTableName("apchqh");
    row.open();
    row.last();
    const std::int64_t highest = row.isEmpty() ? 0 : row.field("Apchqh_seq").asInteger();
    row.close();
    return highest;
}

} // namespace tamdesk::cheques
