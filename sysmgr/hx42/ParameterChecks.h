#pragma once
// The rules of the parameters form, without widgets: what a typed text means for its field, the
// check on leaving a period field, and the checks before anything is written at Accept, which
// take the typed texts in the order of the form's controls and give the first fault.
#include "db/TableDef.h"
#include "db/Value.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <string>
#include <vector>

namespace tamdesk::sysmgr {

enum ParametersTab { GeneralTab, ReceivablesTab, PayablesTab, InvoicingTab };

// One edit of the form as the checks see it.
struct ParameterEntry {
    std::string field;
    QString text;
    db::FieldType type = db::FieldType::String;
    int tab = GeneralTab;
    int accountGroup = 0; // 1 to 4 for an account edit (its tab + 1); 0 for any other edit
};

// The first fault found: its message in the user's language, whether it is only information
// (an information box rather than an error box), and where the focus goes.
struct ParameterFault {
    QString message;
    bool information = false;
    int tab = GeneralTab;
    std::string field;
    bool found() const { return !message.isEmpty(); }
};

// Whether an account edit names no account ("0" or nothing, blanks aside).
bool namesNoAccount(const QString& text);
// The fields of the number of periods and the four current periods, in the order they are checked.
const std::vector<std::string>& periodFields();

// Leaving a period field: the message when its text is not empty and no valid period.
QString periodLeftFault(const QString& text);
// Leaving a number field (an account or period edit has its own checks): the reason when the
// text is no number that the field can hold; empty when it is one.
QString numberFault(const ParameterEntry& entry);

// Every check before Accept writes anything, the first fault only: the discount account, the
// periods, the accounts (against `accountExists` for the ones that name an account), then the
// texts of the other number fields.
ParameterFault checkParameters(const std::vector<ParameterEntry>& entries,
                               const std::function<bool(int account)>& accountExists);

// The items of the "Date Format" list.
const QStringList& dateFormatItems();
// The item that shows the stored format, whatever its letter case; -1 when none does.
int dateFormatItem(const QString& stored);
// Whether Accept writes the chosen item: one is chosen and it is not the stored format already
// (a stored "DD/MM/YYYY" stays as it is when "dd/mm/yyyy" is left chosen).
bool writesDateFormat(const QString& stored, int chosen);

// The value a checked text gives its field: a number field left empty holds 0.
db::Value typedValue(const QString& text, db::FieldType type);

} // namespace tamdesk::sysmgr
