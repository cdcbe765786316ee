#pragma once
// What makes the current register and the history register differ in the registers browse, as
// data: their tables, the captions of their pages, the columns of their grids and the wording of
// their shipping and summary pages. The form and its data module read only this.
#include "kit/ModuleForm.h"
#include "l10n/Text.h"

#include <array>
#include <string>
#include <vector>

namespace tamdesk::inv {

struct RegisterSide {
    const char* headerTable; // "fahdr"
    const char* lineTable;   // "fadet"
    const char* headerPrefix; // "Fahdr_"
    const char* linePrefix;   // "Fadet_"
    bool typeWord;            // the list shows the type of each document

    l10n::Text listPage;
    l10n::Text shippingPage;
    std::vector<kit::TModuleForm::GridColumn> documentColumns;
    std::vector<kit::TModuleForm::GridColumn> lineColumns;
    // Sub-total, tax 1, tax 2 and grand total.
    std::array<l10n::Text, 4> summaryCaptions;

    std::string headerField(const char* suffix) const { return headerPrefix + std::string(suffix); }
    std::string lineField(const char* suffix) const { return linePrefix + std::string(suffix); }
};

const RegisterSide& currentRegister();
const RegisterSide& historyRegister();

// The descending index on the document number that both header tables carry.
inline constexpr const char* NumberDescendingIndex = "invoicedesc";

} // namespace tamdesk::inv
