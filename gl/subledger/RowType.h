#pragma once
// The five types of subledger rows, stored as "1" to "5" in both subledgers, with their names and
// report abbreviations in both languages, and the four kinds an entry form offers.
#include "Side.h"

#include <QString>

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tamdesk::subledger {

enum class RowType { Sale = 1, Receipt = 2, Adjustment = 3, Debit = 4, Credit = 5 };

// "1" to "5".
std::string typeCode(RowType type);
// The type a stored code names; nothing for any other text.
std::optional<RowType> typeOfCode(std::string_view code);

// "Sale" / "Vente" on receivables, "Purchase" / "Achat" on payables, and so on.
QString typeName(Side side, RowType type, int languageId);
// "IV" / "FA", "PMT", "ADJ" / "AJT", "DM" / "ND", "CM" / "NC".
QString typeAbbreviation(RowType type, int languageId);

// The entry forms' list, in its order: Sale (Purchase), Debit, Credit, Adjustment.
inline constexpr std::array<RowType, 4> EntryTypes{RowType::Sale, RowType::Debit, RowType::Credit,
                                                   RowType::Adjustment};

} // namespace tamdesk::subledger
