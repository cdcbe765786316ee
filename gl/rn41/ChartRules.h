#pragma once
// What the chart of accounts may save and delete, and why not: no widgets and no database, so
// every rule is tested from a table of cases. The form shows the message of the id returned.
#include "core/Money.h"

#include <QStringList>

#include <optional>
#include <string_view>

namespace tamdesk::gl {

// The module's messages: the first three are the form's own list, the others the refusals that
// keep the rest of the books whole.
enum class ChartMessage {
    DescriptionMissing = 0,
    HasPostedLines = 1,
    HasOpeningBalance = 2,
    InUnpostedJournal,
    InControlRecord,
    RetainedEarnings,
    AccountOutOfRange,
};

// The type words of the type list in the form's language: its own five first, then the other's.
// A new account takes the first.
QStringList accountTypeWords(int languageId);

// Why a record cannot be saved as typed. A number that is empty or begins with "0" is refused
// without a message (the focus goes back to it); other problems carry their message.
struct SaveRefusal {
    bool focusAccount = false; // otherwise the description
    std::optional<ChartMessage> message;
};
std::optional<SaveRefusal> saveRefusal(std::string_view typedAccount, std::string_view description);

// What else in the books names an account, read when a deletion is asked for.
struct AccountUse {
    bool postedLines = false;
    db::Money openingBalance{};
    bool unpostedJournalLines = false;
    bool controlAccount = false;
    bool retainedEarnings = false;
};
// The first reason an account may not be deleted, in the order the user is told them.
std::optional<ChartMessage> deletionRefusal(const AccountUse& use);

} // namespace tamdesk::gl
