#pragma once
// The sample cheques of the cheque designer's test print: the invoice lines, in payee-name order,
// make one cheque per run of lines of one payee, for the sum of their net amounts (amount less
// discount). The first cheque bears the cheque number of its first line; every further cheque takes
// the next of the sample numbers, counting up from the control record's next cheque number.
#include "core/Money.h"

#include <QString>

#include <vector>

namespace tamdesk::formlayout {

struct SampleLine {
    QString payee;
    QString chequeNumber;
    db::Money amount;
    db::Money discount;
};

struct SampleCheque {
    QString payee;
    QString number;
    db::Money amount;
    std::size_t firstLine = 0; // the line whose address the cheque takes
};

std::vector<SampleCheque> sampleCheques(const std::vector<SampleLine>& lines, qint64 nextChequeNumber);

} // namespace tamdesk::formlayout
