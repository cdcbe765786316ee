#pragma once
// Documents as the save tests type them: client ABC (salesrep REP1), dated 14/03/2025, due a month
// later, shipped to a postal code where tax 2 is on the total and tax 1, with lines whose totals and
// taxes are given (at the rates the save tests' company has, 7 % and 8 %), the header's totals their
// sums.
#include "DocumentSave.h"
#include "TestAmounts.h"

#include <initializer_list>
#include <string>
#include <utility>

namespace tamdesk::inv::test {

inline constexpr std::int64_t Bank = 1010, Receivables = 1200, FederalTax = 2310, ProvincialTax = 2330,
                              Sales = 4000, Services = 4010, OtherIncome = 4300;
// The company's "On account" kind (on the receivables account) and "Cash" (on the bank).
inline constexpr int OnAccountKind = 6, CashKind = 1;

struct LineAmounts {
    std::int64_t account = Sales;
    const char* total = "0.00";
    const char* tax1 = "0.00";
    const char* tax2 = "0.00";
    const char* lineCode = "AB ";
};

inline DocumentLine documentLine(const LineAmounts& amounts)
{
    DocumentLine line;
    line.lineCode = amounts.lineCode;
    line.itemCode = "X1";
    line.desc = "Widget";
    line.qtyOrder = 1;
    line.qtyShip = 1;
    line.price = m(amounts.total).toDouble();
    line.salesAccnt = int(amounts.account);
    line.total = m(amounts.total);
    line.tax1 = m(amounts.tax1);
    line.tax2 = m(amounts.tax2);
    line.tax1Code = line.tax1 != db::Money();
    line.tax2Code = line.tax2 != db::Money();
    return line;
}

inline DocumentToSave document(DocumentType type, std::initializer_list<LineAmounts> lines,
                               const std::string& client = "ABC")
{
    DocumentToSave made;
    made.type = type;
    DocumentHeader& header = made.header;
    header.client = client;
    header.date = {2025, 3, 14};
    header.dueDate = {2025, 4, 13};
    header.slsm = "REP1";
    header.shpNom = "Acme Ltd";
    header.shpCp = "H2X 1Y4";
    header.terms = 30;
    header.memo = "Thank you";
    for (const LineAmounts& amounts : lines) {
        made.lines.push_back(documentLine(amounts));
        const DocumentLine& line = made.lines.back();
        header.total += line.total;
        header.tax1 += line.tax1;
        header.tax2 += line.tax2;
    }
    header.gTotal = header.total + header.tax1 + header.tax2;
    return made;
}

// 100.00 of sales with 7.00 and 8.56 of taxes.
inline DocumentToSave invoiceOf115(std::initializer_list<std::pair<int, const char*>> payments = {
                                       {OnAccountKind, "115.56"}})
{
    DocumentToSave made = document(DocumentType::Invoice, {{Sales, "100.00", "7.00", "8.56"}});
    for (const auto& [kind, amount] : payments)
        made.header.pmt[size_t(kind - 1)] = m(amount);
    return made;
}

} // namespace tamdesk::inv::test
