#pragma once
// The label format as a table keeps it: one row per item code with the line the item prints on,
// and the two sizes under their own codes. The mailing labels and the shipping labels keep their
// formats so, each in a table of its own.
#include "LabelKind.h"

#include <map>
#include <vector>

namespace tamdesk::db {
class Database;
}

namespace tamdesk::arap {

// Where a format is kept and the codes it knows, items first, then the labels across and the lines
// per label.
struct FormatRows {
    const char* table;
    const char* codeField;
    const char* lineField;
    std::vector<int> codes;
};
FormatRows formatRowsOf(const LabelKind& kind);

// Line (or size) per code, from the rows in stored order: a later row of a code wins, a code the
// format does not know is passed over.
std::map<int, int> readFormat(db::Database& db, const FormatRows& format);

// Replaces the stored format by one row per code, in the order of the codes; a code missing from
// `lines` is stored as 0. The rows are emptied and written in one transaction: a failure anywhere
// keeps the format stored before.
void saveFormat(db::Database& db, const FormatRows& format, const std::map<int, int>& lines);

// The same for a kind of mailing labels.
std::map<int, int> readFormat(db::Database& db, const LabelKind& kind);
void saveFormat(db::Database& db, const LabelKind& kind, const std::map<int, int>& lines);

} // namespace tamdesk::arap
