#pragma once
// A statement filled for printing: a copy of its template with each tag replaced by its text, and the
// filled statement written one page piece per new page. The template itself is never changed.
#include "ledger/StatementAmounts.h"

#include <QString>

#include <map>
#include <memory>
#include <vector>

class QTextDocument;

namespace tamdesk::report {
class MemorySource;
class ReportDefinition;
} // namespace tamdesk::report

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

// The field of the statement's page rows: the rich text (HTML) of one printed page.
inline const QString StatementPageField = QStringLiteral("Rnfoptmp_rtf");

// The filled statement as the report that prints, previews and writes it: Letter, portrait, 10 mm
// margins, no header or footer, one row of `pages` (fields: StatementPageField) per printed page.
// Each page piece (the page-break markers left out) starts a new page; a piece longer than a page
// runs on over the next ones, cut between paragraphs. An empty statement gives no rows, so nothing
// prints. `pages` must outlive the report's runs.
void setUpStatementReport(report::ReportDefinition& report, report::MemorySource& pages, const QTextDocument& filled);

// The statement's report written to a PDF file. Nothing is written for an empty statement; false
// when the file cannot be written.
bool writeStatementPdf(const QTextDocument& filled, const QString& path);

// The text for the clipboard: the page-break markers become blanks, in black.
std::unique_ptr<QTextDocument> clipboardStatement(const QTextDocument& filled);

} // namespace tamdesk::ledger
