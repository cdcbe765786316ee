#pragma once
// What the statements' selection means, read from the texts typed on the form: the clients (a
// range of codes in string order, an exact territory, a minimum balance), the print date, the
// yearly interest rate and whether rows after the print date print too. A text that cannot say
// what it must is refused with a message in the user's language, and nothing prints.
#include "core/Money.h"

#include <QDate>
#include <QString>

#include <optional>

namespace tamdesk::ar {

struct StatementSelection {
    QString fromClient; // empty: open
    QString toClient;   // empty: open
    QString territory;  // empty: every territory; otherwise exactly this one
    std::optional<db::Money> minimumBalance; // only above 0: the client's balance is at least it
    QDate printDate;
    QString printDateText; // the date as it prints on the statement
    db::Money yearlyRate;  // percent a year
    bool includeSubsequent = false; // rows after the print date print and count too
};

struct TypedStatementSelection {
    QString fromClient;
    QString toClient;
    QString territory;
    QString minimumBalance;
    QString printDate;
    QString interestRate;
    bool includeSubsequent = false;
};

enum class SelectionField { None, InterestRate, MinimumBalance, PrintDate };

struct SelectionReading {
    StatementSelection selection;
    QString refusal;                             // empty when the selection can print
    SelectionField field = SelectionField::None; // the field to correct
    bool printDateReplaced = false;              // the print date typed was no date and became today
};

// `today` in the short date format in force replaces a print date that is no date, unless rows
// after the print date print too: such a date is then refused.
SelectionReading readStatementSelection(const TypedStatementSelection& typed, const QDate& today);

} // namespace tamdesk::ar
