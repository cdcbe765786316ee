#pragma once
// A cheque of the list of cheques to issue (a row of apchqh) and the invoices it pays (its rows of
// apchqd, and of the editor's work table, which has the same fields). Shared by the list builder,
// the editor and the printing run, which reads a cheque as a RunCheque.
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
using Distribution = std::array<DistributionLine, DistributionLines>;

struct ChequeHeader {
    std::int64_t seq = 0;
    std::string supplier; // empty for a cheque to a payee who is not a supplier
    std::optional<db::Date> date;
    std::string name, address1, address2, city, postalCode, province, country;
    std::string chequeNumber;
    db::Money amount;
    Distribution distribution{};
    std::string words;
    friend bool operator==(const ChequeHeader&, const ChequeHeader&) = default;
};

// What a cheque of these distribution lines pays out of the bank account `bank`, which is its
// amount: minus its lines on that account. An advance pays what no invoice line pays, so the
// invoice lines alone do not say it.
inline db::Money bankPayment(const Distribution& distribution, std::int64_t bank)
{
    db::Money paid;
    for (const DistributionLine& line : distribution)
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

// A cheque as the printing run reads, checks and posts it, from its first steps to the posting:
// its header without the payee's address and the amount in words, and of each line the invoice and
// what the cheque pays on it. The run reads no more of a list of thousands of lines; what prints a
// cheque reads it whole (Cheque).
struct RunHeader {
    std::int64_t seq = 0;
    std::string supplier; // empty for a cheque to a payee who is not a supplier
    std::optional<db::Date> date;
    std::string name;
    std::string chequeNumber;
    db::Money amount;
    Distribution distribution{};
    friend bool operator==(const RunHeader&, const RunHeader&) = default;
};

struct RunLine {
    std::string invoice;
    db::Money amount; // owed on the invoice and paid by this cheque
    friend bool operator==(const RunLine&, const RunLine&) = default;
};

struct RunCheque {
    RunHeader header;
    std::vector<RunLine> lines;
    friend bool operator==(const RunCheque&, const RunCheque&) = default;
};

} // namespace tamdesk::cheques
