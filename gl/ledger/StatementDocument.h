#pragma once
// A statement template held as a rich-text document: its characters with their colours, read from
// the document, and the writing of tags and page breaks in their own colours.
#include "ledger/StatementText.h"

class QTextCursor;
class QTextDocument;

namespace tamdesk::ledger {

// The document's characters (block ends as U+2029, at the positions a cursor uses) and their colours.
ColouredText colouredText(const QTextDocument& document);

// Writes a tag or page break at the cursor in its colour; what is typed after it is black again.
void insertTag(QTextCursor& cursor, int number);
void insertPageBreak(QTextCursor& cursor);

} // namespace tamdesk::ledger
