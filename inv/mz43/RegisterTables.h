#pragma once
// Where the register reads its documents and how it prints them: the current documents and the
// history share one design, and differ only by what this holds.
#include "l10n/Text.h"

#include <QString>

#include <string>

namespace tamdesk::inv {

struct RegisterTables {
    std::string headers;     // the documents' table
    std::string lines;       // their lines, keyed by type and number
    std::string headerField; // the prefix of the headers' fields ("Fahdr_")
    std::string lineField;   // the prefix of the lines' fields ("Fadet_")
    QString priceMask; // also the line's taxes
    QString lineTotalMask;
    QString salesrepCaption; // the same in both languages
    l10n::Text countCaption;
    bool neutralTaxHeadings; // whether the international setting changes the tax headings
    double margin;           // design units
};

const RegisterTables& registerTables(bool current);

} // namespace tamdesk::inv
