/*
 * Fills the test company once per test, in one transaction, with fixed clients, products and
 * payment-kind names. addDocument then writes a header and its lines straight into either the
 * current tables or the history tables. Both sets share their column names apart from the prefix,
 * so one routine serves both. money formats an expected amount the way the report prints it, so
 * tests can compare report text.
 */
#include "DocumentCompany.h"

#include "core/Money.h"
#include "db/Transaction.h"

namespace tamdesk::inv::test {

namespace {

using db::Value;

// As text, C10 sorts between C1 and C2. C2 has no sales rep.
const Row clients[] = {
    {{"Cli_code", Value("C1")}, {"Cli_name", Value("Alpha Ltd")}, {"Cli_salesrep", Value("S1")}},
    {{"Cli_code", Value("C10")}, {"Cli_name", Value("Bravo Inc")}, {"Cli_salesrep", Value("S2")}},
    {{"Cli_code", Value("C2")}, {"Cli_name", Value("Charlie Co")}},
};

// The line codes carry a trailing blank. Item X1 exists under two lines and line AB holds three
// items.
const Row products[] = {
    {{"Ivprod_line_code", Value("AB ")}, {"Ivprod_item_code", Value("X1")}, {"Ivprod_desc_1", Value("Blue widget")}},
    {{"Ivprod_line_code", Value("AC ")}, {"Ivprod_item_code", Value("X1")}, {"Ivprod_desc_1", Value("Green widget")}},
    {{"Ivprod_line_code", Value("AB ")}, {"Ivprod_item_code", Value("AZ100")}, {"Ivprod_desc_1", Value("Azure pump")}},
    {{"Ivprod_line_code", Value("AB ")}, {"Ivprod_item_code", Value("B1")}, {"Ivprod_desc_1", Value("Brass bolt")}},
};

} // namespace

void DocumentCompanyTest::SetUp()
{
    createCompany({"cli", "ctrl", "ivprod", "fahdr", "fadet", "fahdra", "fadeta"});
    if (IsSkipped())
        return;
    // All the rows are inserted in one transaction, and nothing is kept unless commit is reached.
    db::Transaction transaction(company);
    for (const Row& row : clients)
        insert("cli", row);
    for (const Row& row : products)
        insert("ivprod", row);
    // The second payment kind has no name: it is not in use.
    insert("ctrl", {{"Ctrl_pmt_name1", Value("Cash")}, {"Ctrl_pmt_name3", Value("Cheque")}});
    transaction.commit();
}

void DocumentCompanyTest::addDocument(const char* type, const char* number, const char* client, db::Date date,
                                      const std::map<int, const char*>& payments, const std::vector<StoredLine>& lines,
                                      bool history)
{
    // History rows use the Fahdra_ and Fadeta_ prefixes; current rows use Fahdr_ and Fadet_.
    const std::string h = history ? "Fahdra_" : "Fahdr_";
    const std::string l = history ? "Fadeta_" : "Fadet_";
    Row header{{h + "doc", Value(type)}, {h + "invoice", Value(number)}, {h + "client", Value(client)},
               {h + "date", Value(date)}, {h + "shp_adr1", Value(std::string("1 Dock Road ") + number)},
               {h + "shp_city", Value("Laval")}};
    // Payment kind n fills column pmt<n>; for example {3, "12.50"} sets Fahdr_pmt3. Kinds that are
    // not given stay unset.
    for (const auto& [kind, amount] : payments)
        header[h + "pmt" + std::to_string(kind)] = Value(db::Money::fromText(amount));
    insert(history ? "fahdra" : "fahdr", header);
    for (const StoredLine& line : lines)
        insert(history ? "fadeta" : "fadet",
               {{l + "doc", Value(type)}, {l + "invoice", Value(number)}, {l + "line_code", Value(line.lineCode)},
                {l + "item_code", Value(line.itemCode)}, {l + "desc", Value(line.description)},
                {l + "qty_order", Value(line.ordered)}, {l + "qty_ship", Value(line.shipped)},
                {l + "price", Value(line.price)}, {l + "discount", Value(line.discount)},
                {l + "total", Value(db::Money::fromText(line.total))}, {l + "tax1", Value(db::Money::fromText(line.tax1))},
                {l + "tax2", Value(db::Money::fromText(line.tax2))}});
}

QString DocumentCompanyTest::money(qint64 tenThousandths)
{
    // To cents, halves away from zero, as the report's masks print.
    const qint64 cents = (tenThousandths + (tenThousandths < 0 ? -50 : 50)) / 100;
    QString whole = QString::number(std::abs(cents) / 100);
    // Inserts a comma every three digits from the right: "1234567" gets a comma at index 4, then
    // at index 1, giving "1,234,567".
    for (auto at = whole.size() - 3; at > 0; at -= 3)
        whole.insert(at, ',');
    // The sign goes before the dollar sign and the cents are padded to two digits, so -124 cents
    // gives "-$1.24".
    return QStringLiteral("%1$%2.%3").arg(cents < 0 ? "-" : "", whole).arg(std::abs(cents) % 100, 2, 10, QChar('0'));
}

} // namespace tamdesk::inv::test
