/*
 * Works out a line's total and taxes, and keeps a document's four totals as the sums of its lines,
 * with every calculated amount rounded half away from zero. recalculateDocument reworks each line
 * through recalculateLine and accumulates it with addLine, which is replaceLine from a default
 * line.
 */
#include "LineRules.h"

#include "core/MoneyPercent.h"

#include <cctype>

namespace tamdesk::inv {

namespace {

constexpr db::Rounding CalculatedAmount = db::Rounding::HalfAwayFromZero;

char firstLetter(std::string_view postalCode)
{
    // Goes through unsigned char so that a byte above 127 reaches toupper as a valid value; an
    // empty code gives '\0'.
    return postalCode.empty() ? '\0' : static_cast<char>(std::toupper(static_cast<unsigned char>(postalCode.front())));
}

bool isOneOf(char letter, std::string_view letters)
{
    return letter != '\0' && letters.find(letter) != std::string_view::npos;
}

} // namespace

db::Money RoundToCents(double x)
{
    // A Money of exactly 1 (raw value scale) times x, rounded to cents by the shared rule.
    return db::Money::fromRaw(db::Money::scale).timesRoundedToCents(x, CalculatedAmount);
}

bool discountAllowed(double discountPercent)
{
    // NaN fails both comparisons and is refused; infinities fall outside the range.
    return discountPercent >= LowestDiscount && discountPercent <= HighestDiscount;
}

db::Money lineTotal(double qtyShip, double price, double discountPercent)
{
    return db::discountedProductRoundedToCents(qtyShip, price, discountPercent, CalculatedAmount);
}

LineTaxes lineTaxes(db::Money total, bool tax1Code, bool tax2Code, std::string_view shipToPostalCode,
                    const TaxRates& rates)
{
    const char letter = firstLetter(shipToPostalCode);
    LineTaxes taxes;
    if (tax1Code) {
        const double rate = isOneOf(letter, "ABE") ? rates.provincial2 : rates.federal;
        taxes.tax1 = db::percentRoundedToCents(total, rate, CalculatedAmount);
    }
    if (tax2Code) {
        // At the test rates for H2X 1Y4, tax 1 is 7 % of 100.00 = 7.00 and tax 2 is 8 % of 107.00
        // = 8.56. The base adds the already rounded tax1, which is 0 when tax1Code is false.
        const db::Money base = isOneOf(letter, "CGHJ") ? total + taxes.tax1 : total;
        taxes.tax2 = db::percentRoundedToCents(base, rates.provincial1, CalculatedAmount);
    }
    return taxes;
}

void recalculateLine(DocumentLine& line, std::string_view shipToPostalCode, const TaxRates& rates)
{
    // The total comes first, because both taxes are worked out from it once it is rounded.
    line.total = lineTotal(line.qtyShip, line.price, line.discount);
    const LineTaxes taxes = lineTaxes(line.total, line.tax1Code, line.tax2Code, shipToPostalCode, rates);
    line.tax1 = taxes.tax1;
    line.tax2 = taxes.tax2;
}

// Each change is worked out whole before the totals take it: totals that no amount can hold are
// refused with every total as it was, so that the next change is counted from them.
void DocumentTotals::replaceLine(const DocumentLine& before, const DocumentLine& after)
{
    DocumentTotals next = *this;
    next.total += after.total - before.total;
    next.tax1 += after.tax1 - before.tax1;
    next.tax2 += after.tax2 - before.tax2;
    // The grand total is recomputed from the three new sums.
    next.gTotal = next.total + next.tax1 + next.tax2;
    *this = next;
}

void DocumentTotals::addLine(const DocumentLine& line)
{
    replaceLine(DocumentLine{}, line);
}

void DocumentTotals::removeLine(const DocumentLine& line)
{
    DocumentTotals next = *this;
    next.total -= line.total;
    next.tax1 -= line.tax1;
    next.tax2 -= line.tax2;
    // Here the grand total is adjusted by the line's three amounts rather than recomputed.
    next.gTotal -= line.total + line.tax1 + line.tax2;
    *this = next;
}

DocumentTotals recalculateDocument(std::vector<DocumentLine>& lines, std::string_view shipToPostalCode,
                                   const TaxRates& rates)
{
    DocumentTotals totals;
    // Lines are changed in place, so the caller's vector ends up holding the new totals and taxes.
    for (DocumentLine& line : lines) {
        recalculateLine(line, shipToPostalCode, rates);
        totals.addLine(line);
    }
    return totals;
}

} // namespace tamdesk::inv
