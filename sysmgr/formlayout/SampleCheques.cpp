/*
 * Makes the cheques in one pass, starting a new one whenever the payee differs from the previous
 * line's.
 */
#include "SampleCheques.h"

namespace tamdesk::formlayout {

std::vector<SampleCheque> sampleCheques(const std::vector<SampleLine>& lines, qint64 nextChequeNumber)
{
    std::vector<SampleCheque> cheques;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const SampleLine& line = lines[i];
        if (cheques.empty() || cheques.back().payee != line.payee) {
            // Example: next number 500 and payees A, A, B, C give cheques numbered with A's first
            // line, then 500, then 501.
            const QString number = cheques.empty() ? line.chequeNumber : QString::number(nextChequeNumber++);
            cheques.push_back({line.payee, number, {}, i});
        }
        cheques.back().amount += line.amount - line.discount;
    }
    return cheques;
}

} // namespace tamdesk::formlayout
