/*
 * Fills a cloned template for output and derives its PDF and clipboard forms. filledStatement
 * locates tags by text and colour and overwrites each defined tag with black text.
 * writeStatementPdf copies the pieces between page breaks into a fresh document, one page break
 * before each piece after the first, and prints it to a Letter PDF. clipboardStatement blanks out
 * the page-break markers of a copy.
 */
#include "ledger/StatementPrint.h"

#include "ledger/StatementDocument.h"

#include <QFile>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <algorithm>

namespace tamdesk::ledger {

namespace {

QTextCharFormat blackFormat(QTextCursor& cursor)
{
    QTextCharFormat format = cursor.charFormat();
    // Replaced text is black, so tagsIn no longer finds a tag where one was filled.
    format.setForeground(QColor(Qt::black));
    return format;
}

} // namespace

std::unique_ptr<QTextDocument> filledStatement(const QTextDocument& statementTemplate, const StatementFill& fill,
                                               const l10n::Formatter& formatter)
{
    std::unique_ptr<QTextDocument> filled(statementTemplate.clone());
    auto tags = tagsIn(colouredText(*filled));
    // From the last tag back, so the positions of those before stay where they were found.
    std::reverse(tags.begin(), tags.end());
    for (const TagPlace& place : tags) {
        const auto definition = fill.tags.find(place.number);
        if (definition == fill.tags.end())
            continue;
        const TagDefinition& tag = definition->second;
        QString text;
        if (tag.fieldType == PresentationDateType)
            text = fill.presentationDate;
        else if (tag.fieldType == PeriodType)
            text = fill.period;
        else {
            const auto amount = fill.amounts.find(place.number);
            // A tag with a definition but no computed amount prints zero.
            text = statementAmountText(amount == fill.amounts.end() ? db::Money() : amount->second, tag.debit,
                                       formatter);
        }
        QTextCursor cursor(filled.get());
        cursor.setPosition(place.position);
        // Selects exactly the tag's 15 characters, so insertText replaces the tag and nothing
        // around it.
        cursor.setPosition(place.position + TagLength, QTextCursor::KeepAnchor);
        cursor.insertText(text, blackFormat(cursor));
    }
    return filled;
}

bool writeStatementPdf(const QTextDocument& filled, const QString& path)
{
    // An empty statement counts as written, though no file is made.
    if (filled.isEmpty())
        return true;
    const auto pages = pageRanges(colouredText(filled));
    QTextDocument book;
    book.setDefaultFont(filled.defaultFont());
    QTextCursor into(&book);
    for (size_t i = 0; i < pages.size(); ++i) {
        if (i > 0) {
            QTextBlockFormat newPage;
            newPage.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            into.insertBlock(newPage);
        }
        // QTextCursor takes a non-const document; this cursor only selects and reads.
        QTextCursor piece(const_cast<QTextDocument*>(&filled));
        piece.setPosition(pages[i].first);
        piece.setPosition(pages[i].second, QTextCursor::KeepAnchor);
        into.insertFragment(piece.selection());
    }
    QPdfWriter writer(path);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                     QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
    book.print(&writer);
    // Success is judged only by the file existing afterward.
    return QFile::exists(path);
}

std::unique_ptr<QTextDocument> clipboardStatement(const QTextDocument& filled)
{
    std::unique_ptr<QTextDocument> copy(filled.clone());
    auto pages = pageRanges(colouredText(*copy));
    // pageRanges always returns at least one piece, so for a single page the loop does not run.
    // The piece before i ends where marker i starts; blanks of the same length keep every other
    // position valid.
    for (size_t i = pages.size() - 1; i > 0; --i) {
        QTextCursor cursor(copy.get());
        cursor.setPosition(pages[i - 1].second);
        cursor.setPosition(pages[i - 1].second + PageBreakLength, QTextCursor::KeepAnchor);
        cursor.insertText(QString(PageBreakLength, u' '), blackFormat(cursor));
    }
    return copy;
}

} // namespace tamdesk::ledger
