#pragma once
// A general journal entry as the journal tables hold it until it is posted: the header of
// jglh.DB with its lines of jgld.DB. The entry module writes these, the posting module reads them;
// both name the entry types through this file. Only the type text's first character counts.
// The standard headers come first: moc cannot read <compare> when it is the first one it meets.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/DateTime.h"
#include "core/Money.h"

#include "l10n/Text.h"

namespace tamdesk::gl {

enum class EntryType { Regular, Recurring, Reversing };

// "0- Regular" / "0- Régulier", "1- Recurring" / "1- Récurrent", "2- Reversing" / "2- Renversé".
l10n::Text entryTypeText(EntryType type);
// The type of a stored type text: "1..." recurring, "2..." reversing, anything else regular.
EntryType entryTypeOf(std::string_view typeText);

// One line of jgld.DB. A line carries a debit or a credit; an account of 0 is no account.
struct JournalLine {
    std::int64_t account = 0;
    db::Money debit;
    db::Money credit;
    friend bool operator==(const JournalLine&, const JournalLine&) = default;
};

// One header of jglh.DB with its lines in line-number order. Period, reference and date are the
// key of the header and are copied onto each of its lines.
struct JournalEntry {
    int period = 0;
    std::string reference;
    db::Date date;
    std::string type;
    db::Money totalDebit;
    db::Money totalCredit;
    std::string memo;
    std::vector<JournalLine> lines;
    friend bool operator==(const JournalEntry&, const JournalEntry&) = default;
};

} // namespace tamdesk::gl
