#pragma once
// A statement filled for printing: a copy of its template with each tag replaced by its text, and the
// filled statement written one page piece per new page. The template itself is never changed.
#include "ledger/StatementAmounts.h"

#include <QString>

#include <map>
#include <memory>

class QTextDocument;

namespace tamdesk::ledger {

struct StatementFill {
    std::map<int, TagDefinition> tags; // by number
    std::map<int, db::Money> amounts;  // by number, ledger sign
    QString presentationDate;          // as shown in the form
    QString period;                    // as typed
};

// A copy of the template in which every tag that has a definition becomes its text in black: the
// presentation date, the period, or the amount as statementAmountText writes it. A tag without a
// definition is left as it stands.
std::unique_ptr<QTextDocument> filledStatement(const QTextDocument& statementTemplate, const StatementFill& fill,
                                               const l10n::Formatter& formatter);

// The page pieces of the filled statement, the page-break markers left out, each piece starting a new
// page (a long piece runs on over the next ones); Letter, portrait, 10 mm margins. Nothing is written
// for an empty statement; false when the file cannot be written.
bool writeStatementPdf(const QTextDocument& filled, const QString& path);

// The text for the clipboard: the page-break markers become blanks, in black.
std::unique_ptr<QTextDocument> clipboardStatement(const QTextDocument& filled);

} // namespace tamdesk::ledger
