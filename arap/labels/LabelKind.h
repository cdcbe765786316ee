#pragma once
// The two kinds of mailing labels, clients and suppliers, as data: where the format is kept, which
// table the labels read, the items a label can print with their edits and captions, and how the
// items' states carry from one run to the next. One label module serves both.
#include "arap/reports/PartySelection.h"
#include "l10n/Text.h"

#include <vector>

namespace tamdesk::arap {

// The codes of the format's two sizes, beside the items' own codes.
inline constexpr int AcrossCode = 98;
inline constexpr int LinesCode = 99;

struct LabelItem {
    int code;
    const char* edit;  // the line edit's name on the form
    l10n::Text caption;
    const char* field; // the field of the client or supplier it prints
};

struct LabelSize {
    int code;
    const char* edit;
    l10n::Text caption;
};

struct LabelKind {
    const char* formatTable;   // one row per item code: the line it prints on
    const char* formatCode;    // the format table's item code field
    const char* formatLine;    // the format table's line field
    bool formatInDataRoot;     // one format for every company rather than one per company
    PartyFields parties;       // whose rows get labels; without a salesrep, no salesrep range nor order
    const char* balanceField;
    std::vector<LabelItem> items; // in code order
    LabelSize across;
    LabelSize lines;
    // Whether an item whose edit is empty keeps the state of the last run (true), or is not printed.
    bool emptyEditKeepsState;
    // The item printed at the top left before any run gave it a line (0: none).
    int printedAtFirstRun;
};

const LabelKind& clientLabels();
const LabelKind& supplierLabels();

} // namespace tamdesk::arap
