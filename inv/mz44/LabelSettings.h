#pragma once
// What a shipping label can print, as data: each setting's code in the layout table, the edit
// that shows its line on the form, its caption, and the field a document label or a line label
// prints for it; the two sizes of a label; and where the layout is kept.
#include "arap/labels/FormatTable.h"
#include "arap/labels/LabelRules.h"

#include "l10n/Text.h"

#include <map>
#include <vector>

namespace tamdesk::inv {

struct LabelSetting {
    int code;
    const char* edit;
    l10n::Text caption;
    const char* documentField; // nullptr: a document label does not print it
    const char* lineField;
};

// Codes 1 to 12, in code order.
const std::vector<LabelSetting>& labelSettings();

// The number of labels across (code 97) and of lines per label (code 98).
const arap::LabelSize& labelsAcross();
const arap::LabelSize& linesPerLabel();

// The layout table `falabs`: one row per code, 1 to 12, then 97 and 98.
const arap::FormatRows& shippingLabelLayout();

// Line per setting code (0 or missing: not printed).
using LabelLines = std::map<int, int>;

// A product, description or price given a line asks for one label per document line; without
// them, one label per document.
bool printsLineLabels(const LabelLines& lines);

} // namespace tamdesk::inv
