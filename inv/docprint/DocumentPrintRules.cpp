/*
 * Decides, line by line, which description prints and whether figures show, and which layout codes
 * belong to line figures and to totals.
 */
#include "DocumentPrintRules.h"

#include "DocumentRecords.h"

namespace tamdesk::docprint {

namespace {

// Blank, "0" and "1" read the first language; any other trimmed code, such as " 2 ", reads the
// second.
bool readsSecondLanguage(const QString& language)
{
    const QString code = language.trimmed();
    return !code.isEmpty() && code != "0" && code != "1";
}

// Text lines and remark lines have no product.
bool hasProduct(const QString& lineCode, const QString& itemCode)
{
    // An R in either case marks a remark line.
    const QString code = lineCode.trimmed();
    return !code.isEmpty() && !itemCode.trimmed().isEmpty() && !inv::isTextLineCode(code.toStdString())
        && code.compare("R", Qt::CaseInsensitive) != 0;
}

} // namespace

QString printedDescription(const LineToDescribe& line)
{
    if (!readsSecondLanguage(line.clientLanguage) || !hasProduct(line.lineCode, line.itemCode) || !line.product)
        return line.description;
    // The stored description must equal the product's first description exactly, untrimmed, for
    // the second one to replace it.
    if (line.description == line.product->first && !line.product->second.isEmpty())
        return line.product->second;
    return line.description;
}

bool showsLineFigures(double quantityOrdered)
{
    return quantityOrdered != 0;
}

bool isLineFigureCode(int code)
{
    return code == 50 || code == 51 || (code >= 54 && code <= 56);
}

bool isDocumentTotalCode(int code)
{
    return code >= 25 && code <= 28;
}

} // namespace tamdesk::docprint
