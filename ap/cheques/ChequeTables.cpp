#include "ChequeTables.h"

#include "companydb/Schema.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Table.h"
#include "db/Transaction.h"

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

ChequeHeader headerOf(const db::Dataset& row)
{
    ChequeHeader header;
    header.seq = row.field("Apchqh_seq").asInteger();
    header.supplier = row.field("Apchqh_fou").asText();
    header.date = dateOf(row.field("Apchqh_date_imp"));
    header.name = row.field("Apchqh_nom").asText();
    header.address1 = row.field("Apchqh_adr1").asText();
    header.address2 = row.field("Apchqh_adr2").asText();
    header.city = row.field("Apchqh_city").asText();
    header.postalCode = row.field("Apchqh_code_postal").asText();
    header.province = row.field("Apchqh_prov").asText();
    header.country = row.field("Apchqh_country").asText();
    header.chequeNumber = row.field("Apchqh_cheque").asText();
    header.amount = row.field("Apchqh_Montant").asMoney();
    for (int line = 0; line < DistributionLines; ++line) {
        header.distribution[size_t(line)].account = row.field(distributionField("accnt", line)).asInteger();
        header.distribution[size_t(line)].amount = row.field(distributionField("dist", line)).asMoney();
    }
    header.words = row.field("Apchqh_desc").asText();
    return header;
}

ChequeLine lineOf(const db::Dataset& row)
{
    ChequeLine line;
    line.seq = row.field("Apchqd_seq").asInteger();
    line.lineNo = row.field("Apchqd_inc").asInteger();
    line.supplier = row.field("Apchqd_fou").asText();
    line.invoice = row.field("Apchqd_invoice").asText();
    line.date = dateOf(row.field("Apchqd_date"));
    line.dueDate = dateOf(row.field("Apchqd_du_date"));
    line.amount = row.field("Apchqd_montant").asMoney();
    line.discount = row.field("Apchqd_esc").asMoney();
    line.payment = row.field("Apchqd_payment").asMoney();
    return line;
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
    for (rows.first(); !rows.eof(); rows.next())
        lines.push_back(lineOf(rows));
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
        for (rows.first(); !rows.eof(); rows.next())
            cheques.push_back({headerOf(rows), {}});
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
