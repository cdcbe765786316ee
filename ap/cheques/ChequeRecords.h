#pragma once
// A cheque of the list of cheques to issue (a row of apchqh) and the invoices it pays (its rows of
// apchqd, and of the editor's work table, which has the same fields). Shared by the list builder,
// the editor and the printing run.
#include "core/DateTime.h"
#include "core/Money.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tamdesk::cheques {

constexpr int DistributionLines = 10;

// One of the ten distribution lines: debit positive, credit negative; an account of 0 is none.
struct DistributionLine {
    std::int64_t account = 0;
    db::Money amount;
    friend bool operator==(const DistributionLine&, const DistributionLine&) = default;
};

struct ChequeHeader {
    std::int64_t seq = 0;
    std::string supplier; // empty for a cheque to a payee who is not a supplier
    std::optional<db::Date> date;
    std::string name, address1, address2, city, postalCode, province, country;
    std::string chequeNumber;
    db::Money amount;
    std::array<DistributionLine, DistributionLines> distribution{};
    std::string words;
    friend bool operator==(const ChequeHeader&, const ChequeHeader&) = default;
};

// What the cheque pays out of the bank account `bank`, which is its amount: minus its distribution
// lines on that account. An advance pays what no invoice line pays, so the invoice lines alone do
// not say it.
inline db::Money bankPayment(const ChequeHeader& header, std::int64_t bank)
{
    db::Money paid;
    for (const DistributionLine& line : header.distribution)
        if (line.account == bank)
            paid -= line.amount;
    return paid;
}

struct ChequeLine {
    std::int64_t seq = 0;
    std::int64_t lineNo = 0; // given by the table
    std::string supplier;
    std::string invoice;
    std::optional<db::Date> date;
    std::optional<db::Date> dueDate;
    db::Money amount;   // owed on the invoice and paid by this cheque
    db::Money discount; // taken on the invoice
    db::Money payment;
    friend bool operator==(const ChequeLine&, const ChequeLine&) = default;
};

struct Cheque {
    ChequeHeader header;
    std::vector<ChequeLine> lines;
    friend bool operator==(const Cheque&, const Cheque&) = default;
};

} // namespace tamdesk::cheques
