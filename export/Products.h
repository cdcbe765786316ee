#pragma once
// The products of the export dialog, in the order of its list: each a file format with its
// extension and type, a family (word processor or spreadsheet) and the filter that writes it.
// The word-processor filter writes no live date or time fields from the dialog: dates and times
// go out as printed.
#include "export/SpreadsheetFilter.h"
#include "export/WordProcessorFilter.h"

#include <functional>
#include <memory>
#include <vector>

namespace tamdesk::exporting {

enum class Family { WordProcessor, Spreadsheet };

struct FilterOptions {
    ExportTarget target;
    int firstPage = 1;
    int lastPage = 1;
    BandSet bands;           // spreadsheets only
    bool spaceBands = false; // spreadsheets only
};

struct Product {
    QString name;      // shown in the list and in messages
    QString extension; // without the dot
    QString mimeType;  // how the desktop knows its application
    Family family;
    std::function<std::unique_ptr<SinkFilter>(const FilterOptions&)> makeFilter;
};

const std::vector<Product>& products();

} // namespace tamdesk::exporting
