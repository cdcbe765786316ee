/*
 * Reads a rich-text template into a ColouredText, pairing each position of the raw text with its
 * foreground colour, and writes tags and page breaks at a cursor in their own colours. The colour
 * positions follow the raw text exactly, so the position searches over the text can read colours
 * by the same index.
 */
#include "ledger/StatementDocument.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <memory>

namespace tamdesk::ledger {

ColouredText colouredText(const QTextDocument& document)
{
    // Shared so the colour vector outlives this call inside the lambda, and copies of the
    // ColouredText share one vector.
    auto colours = std::make_shared<std::vector<std::uint32_t>>();
    colours->reserve(size_t(document.characterCount()));
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QBrush brush = fragment.charFormat().foreground();
            // A fragment without a foreground brush counts as plain text; alpha is masked off so
            // the colour compares equal to the 0xRRGGBB constants.
            const std::uint32_t colour =
                brush.style() == Qt::NoBrush ? TextColour : (brush.color().rgb() & 0xFFFFFFu);
            colours->insert(colours->end(), size_t(fragment.length()), colour);
        }
        // Each block end takes one position in the raw text, so it gets one colour entry; without
        // it every later colour would be off by one per block.
        colours->push_back(TextColour); // the block's end
    }
    return {document.toRawText(), [colours](int i) {
                return i >= 0 && size_t(i) < colours->size() ? (*colours)[size_t(i)] : TextColour;
            }};
}

namespace {

void insertColoured(QTextCursor& cursor, const QString& text, std::uint32_t colour)
{
    QTextCharFormat format = cursor.charFormat();
    format.setForeground(QColor::fromRgb(QRgb(colour)));
    cursor.insertText(text, format);
    // Resets the cursor's format after the insert, so text typed next is not in the mark's colour.
    format.setForeground(QColor::fromRgb(QRgb(TextColour)));
    cursor.setCharFormat(format);
}

} // namespace

void insertTag(QTextCursor& cursor, int number) { insertColoured(cursor, tagText(number), TagColour); }

void insertPageBreak(QTextCursor& cursor) { insertColoured(cursor, PageBreakText, PageBreakColour); }

} // namespace tamdesk::ledger
