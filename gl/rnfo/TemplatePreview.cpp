/*
 * Splits a template document at its page breaks into HTML pieces and builds a report that prints
 * one piece a page. Each piece becomes a record of the in-memory source. The detail band starts a
 * new page for each record and stretches its rich-text field to the piece's height.
 */
#include "TemplatePreview.h"

#include "ledger/StatementDocument.h"

#include "report/Units.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

namespace tamdesk::gl {

QStringList templatePages(const QTextDocument& document)
{
    QStringList pages;
    for (const auto& [begin, end] : ledger::pageRanges(ledger::colouredText(document))) {
        // The cursor only selects; the fragment copies the selected range out of the document.
        QTextCursor piece(const_cast<QTextDocument*>(&document));
        piece.setPosition(begin);
        piece.setPosition(end, QTextCursor::KeepAnchor);
        pages << QTextDocumentFragment(piece).toHtml();
    }
    return pages;
}

std::unique_ptr<TemplatePreview> templatePreview(const QTextDocument& document)
{
    if (document.isEmpty())
        return nullptr;
    auto preview = std::make_unique<TemplatePreview>();
    for (const QString& page : templatePages(document))
        preview->pages.append({page});
    report::ReportDefinition& report = preview->report;
    report.page.margins = QMarginsF(report::millimetres(10), report::millimetres(10), report::millimetres(10),
                                    report::millimetres(10));
    // The report reads the source owned by the same struct, so the two live and die together.
    report.master = &preview->pages;
    const QRectF printable = report.page.printableRect();
    report::Band& detail = report.detail();
    // One record, one page: the band is set to a quarter inch and stretches to fit its text.
    detail.forceNewPage = true;
    detail.height = report::inches(0.25);
    auto& text = detail.addRichText("QRRichText1", {}, QRectF(0, 0, printable.width(), detail.height));
    text.field = "Rnfoptmp_rtf";
    text.stretch = true;
    return preview;
}

} // namespace tamdesk::gl
