#pragma once
// Reading and saving a layout set in a company's database. A save replaces the layout rows, the
// font rows and the picture row in one transaction: a failure anywhere keeps the previous layout
// whole. The picture and its name live in the set's picture table (one row), so every workstation
// prints the same picture and the layout moves with the company's data.
#include "FormLayout.h"

namespace tamdesk::db {
class Database;
}

namespace tamdesk::formlayout {

// Creates the font and picture tables of a set when the company has none yet (older companies).
void ensureLayoutTables(db::Database& company, const LayoutSet& set);

// The rows in table order; rows whose band names no section are skipped; the picture row is the
// row whose text is exactly "~" in any section of a statement or a document, with the picture
// table's row (a missing picture leaves the rest of the layout as it is).
FormLayout readLayout(db::Database& company, const LayoutSet& set);

// The page row (the defaults of PageSizes when the table holds none).
PageSizes readPage(db::Database& company, const LayoutSet& set);

// Replaces the layout: rows in the order given (labels of the header, then the detail, then the
// footer, as the designers walk their sections), each label's font row under the index its row
// received, and the picture. Texts longer than 30 characters are cut by the field. Raises the
// engine's error and leaves the stored layout unchanged on any failure.
void saveLayout(db::Database& company, const LayoutSet& set, const FormLayout& layout);

// Writes the page row (inserting it when the table has none), in its own transaction.
void savePage(db::Database& company, const LayoutSet& set, const PageSizes& page);

} // namespace tamdesk::formlayout
