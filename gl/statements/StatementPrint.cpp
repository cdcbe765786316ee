/*
 * Turns a statement template into a printable statement. filledStatement replaces each defined tag
 * with its date, period or amount in black. setUpStatementReport then splits the filled document
 * at its page breaks, cuts each piece further so it fits the printable area, and appends every
 * part as one row of a memory source that feeds a single stretching rich-text band, which starts a
 * new page for each row. writeStatementPdf runs that report to a PDF file, while
 * clipboardStatement instead turns the page breaks of a copy into blanks.
 */
#include "statements/StatementPrint.h"

#include "ledger/StatementDocument.h"

#include "report/FontTable.h"
#include "report/MemorySource.h"
#include "report/ReportDefinition.h"
#include "report/StoredTextDocument.h"
#include "report/Run.h"
#include "report/Units.h"

#include <QAbstractTextDocumentLayout>
#include <QMarginsF>
#include <QPageLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>

#include <algorithm>

namespace tamdesk::ledger {

namespace {

QTextCharFormat blackFormat(QTextCursor& cursor)
{
    // The format keeps the cursor's font and weight and only sets the colour to black, so replaced
    // text no longer reads as a tag or a page break.
    QTextCharFormat format = cursor.charFormat();
    format.setForeground(QColor(Qt::black));
    return format;
}

// The rich text of [begin, end) of the document.
QString pieceHtml(const QTextDocument& document, int begin, int end)
{
    // QTextCursor needs a non-const document; the cursor only reads the selection.
    QTextCursor piece(const_cast<QTextDocument*>(&document));
    piece.setPosition(begin);
    piece.setPosition(end, QTextCursor::KeepAnchor);
    return piece.selection().toHtml();
}

// A page piece cut into the parts that fit a page, between paragraphs, measured as the report's
// layout measures rich text, so that each part fits the page it is printed on. A paragraph taller
// than a page stays whole (the layout cuts it at the page's foot).
std::vector<QString> pagesOfPiece(const QString& html, QSizeF area, const report::FontSpec& font)
{
    // The piece is measured with the report's measuring device, font and zero margin, and with its
    // width scaled by measureScale, so its heights compare directly with the page height.
    report::StoredTextDocument piece;
    piece.documentLayout()->setPaintDevice(report::FontTable::measureDevice());
    piece.setDefaultFont(report::FontTable::font(font));
    piece.setDocumentMargin(0);
    piece.setHtml(html);
    piece.setTextWidth(area.width() * report::FontTable::measureScale);
    const double pageHeight = area.height() * report::FontTable::measureScale;
    // A piece that fits as a whole is returned unchanged as one page.
    if (piece.size().height() <= pageHeight)
        return {html};

    std::vector<QString> pages;
    int pageStart = 0;
    double pageTop = 0;
    for (QTextBlock block = piece.begin(); block.isValid(); block = block.next()) {
        if (QTextCursor(block).currentFrame() != piece.rootFrame())
            continue; // never cut inside a table
        const QRectF box = piece.documentLayout()->blockBoundingRect(block);
        // A block whose bottom lies more than a page below the current part's top starts a new
        // part, unless it is that part's first block. The position > pageStart check keeps an
        // oversized paragraph whole.
        if (box.bottom() - pageTop > pageHeight && block.position() > pageStart) {
            // Ending at block.position() - 1 leaves out the paragraph separator just before the
            // block that opens the next part.
            pages.push_back(pieceHtml(piece, pageStart, block.position() - 1));
            pageStart = block.position();
            // The next part is measured from the top of the block that opens it.
            pageTop = box.top();
        }
    }
    QTextCursor end(&piece);
    end.movePosition(QTextCursor::End);
    // Whatever follows the last cut becomes the final part.
    pages.push_back(pieceHtml(piece, pageStart, end.position()));
    return pages;
}

} // namespace

std::unique_ptr<QTextDocument> filledStatement(const QTextDocument& statementTemplate, const StatementFill& fill,
                                               const l10n::Formatter& formatter)
{
    // The template is cloned, so the caller's template is left untouched.
    std::unique_ptr<QTextDocument> filled(statementTemplate.clone());
    auto tags = tagsIn(colouredText(*filled));
    // From the last tag back, so the positions of those before stay where they were found.
    std::reverse(tags.begin(), tags.end());
    for (const TagPlace& place : tags) {
        const auto definition = fill.tags.find(place.number);
        // A tag with no definition in the fill stays in the text as it is.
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
            // A tag with no amount prints a default-constructed Money.
            text = statementAmountText(amount == fill.amounts.end() ? db::Money() : amount->second, tag.debit,
                                       formatter);
        }
        QTextCursor cursor(filled.get());
        cursor.setPosition(place.position);
        // Selects the whole tag, TagLength characters, so that the value replaces it completely.
        cursor.setPosition(place.position + TagLength, QTextCursor::KeepAnchor);
        cursor.insertText(text, blackFormat(cursor));
    }
    return filled;
}

void setUpStatementReport(report::ReportDefinition& report, report::MemorySource& pages, const QTextDocument& filled)
{
    report.page.paper = report::PageSetup::Paper::Letter;
    report.page.orientation = QPageLayout::Portrait;
    const double margin = report::millimetres(10);
    report.page.margins = QMarginsF(margin, margin, margin, margin);
    // With printIfEmpty false, a source with no rows is reported as NothingToPrint.
    report.printIfEmpty = false;
    report.master = &pages;
    const QRectF area = report.page.printableRect();

    report::Band& page = report.detail();
    // A zero height together with stretch lets the band grow to each row's text, and forceNewPage
    // puts every row on a page of its own.
    page.height = 0;
    page.forceNewPage = true;
    report::ReportItem& text = page.addRichText(QStringLiteral("QRDBRichText1"), QString(), QRectF(0, 0, area.width(), 0));
    text.field = StatementPageField;
    text.stretch = true;

    // An empty document leaves the report set up but with no rows.
    if (filled.isEmpty())
        return;
    for (const auto& [begin, end] : pageRanges(colouredText(filled)))
        for (const QString& html : pagesOfPiece(pieceHtml(filled, begin, end), area.size(), report.font))
            pages.append({html});
}

bool writeStatementPdf(const QTextDocument& filled, const QString& path)
{
    report::ReportDefinition report(QStringLiteral("Balance_sheet_form"));
    report::MemorySource pages({StatementPageField});
    setUpStatementReport(report, pages, filled);
    const report::Outcome outcome = report::runToPdf(report, path);
    // An empty statement writes nothing, and that is no failure.
    return outcome.result.status == report::RunStatus::NothingToPrint || outcome.message.isEmpty();
}

std::unique_ptr<QTextDocument> clipboardStatement(const QTextDocument& filled)
{
    std::unique_ptr<QTextDocument> copy(filled.clone());
    auto pages = pageRanges(colouredText(*copy));
    // Works from the last page break back; break i - 1 starts where range i - 1 ends.
    for (size_t i = pages.size() - 1; i > 0; --i) {
        QTextCursor cursor(copy.get());
        cursor.setPosition(pages[i - 1].second);
        cursor.setPosition(pages[i - 1].second + PageBreakLength, QTextCursor::KeepAnchor);
        // The same number of blanks keeps every position in place and removes the page-break
        // colour.
        cursor.insertText(QString(PageBreakLength, u' '), blackFormat(cursor));
    }
    return copy;
}

} // namespace tamdesk::ledger
