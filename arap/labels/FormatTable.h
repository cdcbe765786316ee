#pragma once
// The label format as a table keeps it: one row per item code with the line the item prints on,
// and the two sizes under their own codes.
#include "LabelKind.h"

#include <map>

namespace tamdesk::db {
class Database;
}

namespace tamdesk::arap {

// Line (or size) per code, from the rows in stored order: a later row of a code wins, a code the
// kind does not know is passed over.
std::map<int, int> readFormat(db::Database& db, const LabelKind& kind);

// Replaces the stored format by one row per code of the kind, items first, then the labels across
// and the lines per label, in that order; a code missing from `lines` is stored as 0. The rows are
// emptied and written in one transaction: a failure anywhere keeps the format stored before.
void saveFormat(db::Database& db, const LabelKind& kind, const std::map<int, int>& lines);

} // namespace tamdesk::arap
