#pragma once
// The statement designer's rules apart from its form: the texts of the field-type list, the name a
// statement needs before it is saved, and what the field dialog accepts for the total level and
// the account list, with the messages in the user's language.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace tamdesk::gl {

// The 28 texts of the field-type list: the fourteen English ones, then the fourteen French ones.
// A tag row keeps the chosen text; readers take its first two characters.
QStringList fieldTypeTexts();

enum class NameRefusal { Empty, Taken };

// Why a trimmed statement name may not be saved; `takenByAnother`: another statement has it.
std::optional<NameRefusal> nameRefusal(const QString& trimmedName, bool takenByAnother);
QString nameMessage(NameRefusal refusal);

// The total level as typed: one digit, 0 to 9; nothing for anything else.
std::optional<int> totalLevelFrom(const QString& typed);
QString totalLevelMessage();

// The first line of an account list (counted from 1) that names no account: a line that is not a
// whole number from 1 to the largest account number. Blank lines are allowed; nothing when every
// line is good.
std::optional<int> badAccountLine(const QString& lines);
QString accountLineMessage(int line);

// The list with `account` added as a new last line.
QString withAccountAdded(const QString& lines, std::int64_t account);

} // namespace tamdesk::gl
