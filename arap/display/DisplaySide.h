#pragma once
// What makes the client display and the supplier display differ, as data: the subledger shown, the
// names of the form and its data module, the captions and the fields of each page, the bottom bar's
// buttons and the wording that the international setting changes. The shared form reads only this.
#include "subledger/Side.h"

#include "kit/ModuleForm.h"
#include "l10n/Text.h"

#include <array>
#include <optional>
#include <vector>

namespace tamdesk::arap {

// A data control of a page: an edit by default, a check box or a memo.
enum class ControlKind { Edit, Check, Memo };

struct DisplayField {
    const char* field;
    l10n::Text label;
    ControlKind kind = ControlKind::Edit;
};

// The field controls of a page; a page of two columns starts its second at `secondColumn`.
struct DisplayPage {
    l10n::Text caption;
    std::vector<DisplayField> fields;
    size_t secondColumn = 0; // 0: one column
};

// A caption that the international setting replaces, found by the field it labels.
struct NeutralCaption {
    const char* field;
    l10n::Text text;
};

enum class BarButton { PrintScreen, QuickLink, Email, Exit, Help };
struct DisplayButton {
    BarButton role;
    const char* name;
    l10n::Text text; // the print-screen button shows it as its hint
};

struct DisplaySide {
    const char* formName;       // "Tdw44_frm"
    const char* dataModuleName; // "Tdw44_dm"
    int helpContext;
    subledger::Side side;
    l10n::Text caption;
    bool priceList;    // the client's price list name, `price_name`
    bool rowIndicator; // the grids mark the current row in a column of their own

    l10n::Text listPage;
    std::vector<kit::TModuleForm::GridColumn> listColumns;
    l10n::Text addressGroup;
    DisplayPage general; // the address fields are its 3rd to 8th
    DisplayPage control;
    DisplayPage comments;
    l10n::Text statementPage;
    std::vector<kit::TModuleForm::GridColumn> statementColumns;

    std::vector<DisplayButton> buttons; // in the bar's order
    const char* emailField;

    // With the international setting on: labels replaced, and the statement's reference column.
    std::vector<NeutralCaption> neutralCaptions;
    std::optional<kit::TModuleForm::GridColumn> neutralReferenceColumn;
};

const DisplaySide& clientDisplay();
const DisplaySide& supplierDisplay();

} // namespace tamdesk::arap
