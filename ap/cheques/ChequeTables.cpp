/*
 * Maps cheque records to and from rows of apchqh, apchqd and ctrl1. Each field-name list fixes an
 * order, and the matching *From function takes values by position in that order, so a list and its
 * reader must be changed together. Readers fetch the header rows and then the line rows, both in
 * key order, and attach each line to its cheque with a cursor that only moves forward. Writers
 * build values in table order, with empty dates stored as null and null dates read back as none.
 */
#include "ChequeTables.h"

#include "companydb/Schema.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Table.h"
#include "db/Transaction.h"

#include <string>
#include <utility>

namespace tamdesk::cheques {

namespace {

db::Value dateValue(const std::optional<db::Date>& date)
{
    return date ? db::Value(*date) : db::Value();
}

std::optional<db::Date> dateIn(const db::Value& value)
{
    if (value.isNull())
        return std::nullopt;
    return value.toDate();
}

std::string distributionField(const char* kind, int line)
{
    // The line index counts from 0 and the field suffix from 1. Example: ("accnt", 0) gives
    // "Apchqh_accnt1", and ("dist", 9) gives "Apchqh_dist10".
    return std::string("Apchqh_") + kind + std::to_string(line + 1);
}

// The distribution lines' fields added to `names`: the ten accounts, then the ten amounts.
void addDistributionFields(std::vector<std::string>& names)
{
    for (int line = 0; line < DistributionLines; ++line)
        names.push_back(distributionField("accnt", line));
    for (int line = 0; line < DistributionLines; ++line)
        names.push_back(distributionField("dist", line));
}

// The distribution lines of the values read from `from` on, in addDistributionFields' order.
Distribution distributionFrom(const std::vector<db::Value>& values, size_t from)
{
    Distribution distribution;
    for (size_t line = 0; line < size_t(DistributionLines); ++line) {
        // The accounts sit at from, from + 1, and so on, and each line's amount sits
        // DistributionLines places after its account.
        distribution[line].account = values[from + line].toInt();
        distribution[line].amount = values[from + size_t(DistributionLines) + line].toMoney();
    }
    return distribution;
}

// A cheque row's fields, in the order headerFrom takes their values.
const std::vector<std::string>& headerFields()
{
    // The list is built once, at the first call, and then shared by every later call.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> names{"Apchqh_seq",  "Apchqh_fou",         "Apchqh_date_imp", "Apchqh_nom",
                                       "Apchqh_adr1", "Apchqh_adr2",        "Apchqh_city",     "Apchqh_code_postal",
                                       "Apchqh_prov", "Apchqh_country",     "Apchqh_cheque",   "Apchqh_Montant"};
        addDistributionFields(names);
        names.push_back("Apchqh_desc");
        return names;
    }();
    return names;
}

// The fields of a cheque row the printing run reads, in the order runHeaderFrom takes them.
const std::vector<std::string>& runHeaderFields()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> names{"Apchqh_seq", "Apchqh_fou",    "Apchqh_date_imp",
                                       "Apchqh_nom", "Apchqh_cheque", "Apchqh_Montant"};
        addDistributionFields(names);
        return names;
    }();
    return names;
}

RunHeader runHeaderFrom(const std::vector<db::Value>& values)
{
    RunHeader header;
    // Positions follow runHeaderFields: seq 0, supplier 1, date 2, name 3, number 4, amount 5,
    // then the distribution from 6.
    header.seq = values[0].toInt();
    header.supplier = values[1].toText();
    header.date = dateIn(values[2]);
    header.name = values[3].toText();
    header.chequeNumber = values[4].toText();
    header.amount = values[5].toMoney();
    header.distribution = distributionFrom(values, 6);
    return header;
}

// A cheque of the run without its lines, which are read after it.
RunCheque runChequeFrom(const std::vector<db::Value>& values)
{
    return {runHeaderFrom(values), {}};
}

ChequeHeader headerFrom(const std::vector<db::Value>& values)
{
    ChequeHeader header;
    header.seq = values[0].toInt();
    header.supplier = values[1].toText();
    header.date = dateIn(values[2]);
    header.name = values[3].toText();
    header.address1 = values[4].toText();
    header.address2 = values[5].toText();
    header.city = values[6].toText();
    header.postalCode = values[7].toText();
    header.province = values[8].toText();
    header.country = values[9].toText();
    header.chequeNumber = values[10].toText();
    header.amount = values[11].toMoney();
    header.distribution = distributionFrom(values, 12);
    // The words follow the twelve fixed fields and the distribution's two values per line. With
    // ten lines that is position 12 + 20 = 32.
    header.words = values[12 + 2 * size_t(DistributionLines)].toText();
    return header;
}

// A cheque line's fields, in the order lineFrom takes their values.
const std::vector<std::string>& lineFields()
{
    static const std::vector<std::string> names{"Apchqd_seq",  "Apchqd_inc",     "Apchqd_fou",
                                                "Apchqd_invoice", "Apchqd_date", "Apchqd_du_date",
                                                "Apchqd_montant", "Apchqd_esc",  "Apchqd_payment"};
    return names;
}

ChequeLine lineFrom(const std::vector<db::Value>& values)
{
    ChequeLine line;
    line.seq = values[0].toInt();
    line.lineNo = values[1].toInt();
    line.supplier = values[2].toText();
    line.invoice = values[3].toText();
    line.date = dateIn(values[4]);
    line.dueDate = dateIn(values[5]);
    line.amount = values[6].toMoney();
    line.discount = values[7].toMoney();
    line.payment = values[8].toMoney();
    return line;
}

// The values of the named fields of a dataset's current row.
std::vector<db::Value> valuesOf(const db::Dataset& row, const std::vector<std::string>& names)
{
    std::vector<db::Value> values;
    values.reserve(names.size());
    for (const std::string& name : names)
        values.push_back(row.field(name).value());
    return values;
}

// The rows of a table whose key begins with `prefix` (none: every row), in key order, as `made`
// makes them of the named fields' values.
template <class Made>
std::vector<Made> readRows(db::Database& company, const char* table, const std::vector<db::Value>& prefix,
                           const std::vector<std::string>& names, Made (*made)(const std::vector<db::Value>&))
{
    // Field positions are looked up once, before the scan, and are not looked up again for each
    // row.
    db::Table rows(company, table);
    std::vector<int> fields;
    fields.reserve(names.size());
    for (const std::string& name : names)
        fields.push_back(rows.fieldIndex(name));
    std::vector<Made> read;
    rows.forEachByKeyPrefix(prefix, fields, [&](const std::vector<db::Value>& row) { read.push_back(made(row)); });
    return read;
}

std::vector<ChequeLine> readLines(db::Database& company, const std::vector<db::Value>& prefix)
{
    return readRows(company, "apchqd", prefix, lineFields(), lineFrom);
}

// The cheque a line of sequence number `seq` belongs to, looked for from `at` on: the cheques and
// their lines are both read in sequence order. None for a line of no cheque, which is left out.
template <class ChequeType>
ChequeType* chequeOfLine(std::vector<ChequeType>& cheques, typename std::vector<ChequeType>::iterator& at,
                         std::int64_t seq)
{
    // The cursor is never moved back, which works only because the cheques and the lines are both
    // in sequence order. A line whose seq falls between two cheques stops at the next cheque
    // without passing it, and every line after the last cheque finds the end.
    while (at != cheques.end() && at->header.seq < seq)
        ++at;
    return at != cheques.end() && at->header.seq == seq ? &*at : nullptr;
}

} // namespace

std::optional<db::Date> dateOf(const db::Field& field)
{
    return dateIn(field.value());
}

ChequeHeader headerOf(const db::Dataset& row)
{
    return headerFrom(valuesOf(row, headerFields()));
}

ChequeLine lineOf(const db::Dataset& row)
{
    return lineFrom(valuesOf(row, lineFields()));
}

void createChequeTablesIfMissing(db::Database& company)
{
    auto& catalogue = company.catalogue();
    // When both tables exist, the function returns at once without opening a transaction.
    if (catalogue.exists("apchqh") && catalogue.exists("ctrl1"))
        return;
    const auto& schema = companydb::Schema::installed();
    db::Transaction transaction(company);
    // The catalogue is reread inside the transaction, so the checks below see a table another
    // workstation made after the first check, and that table is not made twice.
    catalogue.invalidate();
    if (!catalogue.exists("apchqh")) {
        catalogue.create(schema.table("apchqh"));
        // apchqd is replaced, not created, because a lines table can remain when its headers table
        // is gone; those lines would belong to no cheque.
        catalogue.replace(schema.table("apchqd"));
    }
    if (!catalogue.exists("ctrl1")) {
        catalogue.create(schema.table("ctrl1"));
        // The new ctrl1 gets its single row with the two words in its field order.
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
    // An empty ctrl1 gives the words' default values, which the caller then receives.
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
    // Accounts come first, then amounts, the same order as addDistributionFields.
    for (const auto& line : header.distribution)
        values.emplace_back(line.account);
    for (const auto& line : header.distribution)
        values.emplace_back(line.amount);
    values.emplace_back(header.words);
    return values;
}

std::vector<db::Value> lineValues(const ChequeLine& line)
{
    // A line number of 0 is stored as null so that the table assigns it.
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
    std::vector<ChequeHeader> headers = readRows(company, "apchqh", {}, headerFields(), headerFrom);
    std::vector<Cheque> cheques;
    cheques.reserve(headers.size());
    for (ChequeHeader& header : headers)
        cheques.push_back({std::move(header), {}});
    auto at = cheques.begin();
    for (ChequeLine& line : readLines(company, {}))
        if (Cheque* cheque = chequeOfLine(cheques, at, line.seq))
            cheque->lines.push_back(std::move(line));
    return cheques;
}

std::vector<RunCheque> readRunCheques(db::Database& company)
{
    // Run headers are read first, then one pass over apchqd that takes only seq, invoice and
    // amount for each line.
    std::vector<RunCheque> cheques = readRows(company, "apchqh", {}, runHeaderFields(), runChequeFrom);
    db::Table lines(company, "apchqd");
    const std::vector<int> fields{lines.fieldIndex("Apchqd_seq"), lines.fieldIndex("Apchqd_invoice"),
                                  lines.fieldIndex("Apchqd_montant")};
    auto at = cheques.begin();
    lines.forEachByKeyPrefix({}, fields, [&](std::vector<db::Value>& line) {
        // line[0] is the seq, because it was listed first in `fields`.
        if (RunCheque* cheque = chequeOfLine(cheques, at, line[0].toInt()))
            cheque->lines.push_back({line[1].toText(), line[2].toMoney()});
    });
    return cheques;
}

std::optional<Cheque> readCheque(db::Database& company, std::int64_t seq)
{
    auto header = readRows(company, "apchqh", {db::Value(seq)}, headerFields(), headerFrom);
    if (header.empty())
        return std::nullopt;
    // Lines are read by the same one-value key prefix, so only that cheque's lines are scanned.
    return Cheque{std::move(header.front()), readLines(company, {db::Value(seq)})};
}

std::int64_t highestSequence(db::Database& company)
{
    db::Dataset row(company);
    row.setTableName("apchqh");
    row.open();
    // Rows come in key order, and readCheque looks up a cheque by a key prefix of its seq, so the
    // last row holds the highest sequence number.
    row.last();
    const std::int64_t highest = row.isEmpty() ? 0 : row.field("Apchqh_seq").asInteger();
    row.close();
    return highest;
}

} // namespace tamdesk::cheques
