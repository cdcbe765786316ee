/*
 * Writes a .docx document as the report is exported. newDocument opens the streamed body, and the
 * export calls append runs to the paragraph being made. Each paragraph that ends is held back in
 * ended_ until the next one ends or a section starts, so that a page break can still be put inside
 * it. SectionedText keeps the written XML apart by body, header and footer. closeDocument writes
 * the section properties after the last paragraph; writePackage then zips the fixed parts, the
 * relations and content types for whichever of header and footer got content, and the body file
 * into the target path.
 */
#include "export/DocxSink.h"

#include "export/FieldCode.h"
#include "export/ZipPackage.h"
#include "report/Units.h"


#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tamdesk::exporting {

namespace {

constexpr const char* namespaces =
    " xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\""
    " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\""
    " xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:o=\"urn:schemas-microsoft-com:office:office\"";

constexpr const char* xmlDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

int twips(double inches)
{
    // There are 1440 twips to an inch, rounded to the nearest: 0.5 in gives 720 and 8.5 in gives
    // 12240.
    return int(std::lround(inches * 1440));
}

QByteArray number(double value)
{
    // QByteArray::number ignores the locale, so the decimal separator is always a dot, as VML
    // point values need: 12.5 becomes 12.50.
    return QByteArray::number(value, 'f', 2);
}

// Text as XML character data; characters XML cannot hold are dropped.
QByteArray escaped(const QString& text)
{
    QString clean;
    clean.reserve(text.size());
    // Characters below U+0020 other than tab and newline are not allowed in XML 1.0, so they are
    // skipped rather than escaped.
    for (QChar c : text)
        if (c.unicode() >= 0x20 || c == u'\t' || c == u'\n')
            clean += c;
    // toHtmlEscaped turns <, >, & and the double quote into entities, so the result fits both
    // element text and attribute values such as the font family and the field instruction.
    return clean.toHtmlEscaped().toUtf8();
}

// Left open on purpose: writePackage appends the header and footer overrides it needs and the
// closing tag.
const QByteArray contentTypesStart = QByteArray(xmlDeclaration) +
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/word/document.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
    "<Override PartName=\"/word/styles.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
    ;

const QByteArray packageRelations = QByteArray(xmlDeclaration) +
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"word/document.xml\"/>"
    "</Relationships>";

// Paragraphs without spacing, so that a line of the report is a line of the document.
const QByteArray styles = QByteArray(xmlDeclaration) +
    "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:docDefaults>"
    "<w:rPrDefault><w:rPr><w:rFonts w:ascii=\"Times New Roman\" w:hAnsi=\"Times New Roman\" w:cs=\"Times New Roman\"/>"
    "<w:sz w:val=\"20\"/><w:szCs w:val=\"20\"/></w:rPr></w:rPrDefault>"
    "<w:pPrDefault><w:pPr><w:spacing w:before=\"0\" w:after=\"0\" w:line=\"240\" w:lineRule=\"auto\"/></w:pPr></w:pPrDefault>"
    "</w:docDefaults></w:styles>";

} // namespace

DocxSink::DocxSink(l10n::FormatSettings formats) : formats_(std::move(formats)) {}

DocxSink::~DocxSink()
{
    discardDocument();
}

void DocxSink::newDocument(const QString& path)
{
    // Kept for writePackage, which zips the package to this path when the document closes.
    path_ = path;
    text_.open(path);
    // Paragraph, held-back paragraph, tab stops and page size from an earlier document are
    // cleared; the margins stay as last set.
    paragraph_.clear();
    ended_.clear();
    tabs_.clear();
    pageSize_.clear();
    // The opening tags go to the body before any paragraph, and closeDocument writes the matching
    // closing tags.
    text_.write(QByteArray(xmlDeclaration) + "<w:document" + namespaces + "><w:body>");
    // Runs written before any font is given use 10 pt Times New Roman, the same as the defaults in
    // the styles part.
    initCurrentFont();
}

void DocxSink::setPaperFormat(const report::PageSetup& page)
{
    // The report's own paper, as the report prints it.
    const QSizeF size = page.pageSize();
    // Width and height are taken as pageSize gives them, and the landscape attribute is added only
    // for a landscape orientation.
    pageSize_ = "<w:pgSz w:w=\"" + QByteArray::number(twips(report::toInches(size.width()))) + "\" w:h=\""
                + QByteArray::number(twips(report::toInches(size.height()))) + "\""
                + (page.orientation == QPageLayout::Landscape ? " w:orient=\"landscape\"" : "") + "/>";
}

void DocxSink::setMargins(double left, double right, double top, double bottom)
{
    const double given[4] = {left, right, top, bottom};
    // minimumMargins is read at the same index, so it must list its values in the same left,
    // right, top, bottom order.
    for (int i = 0; i < 4; ++i)
        margins_[i] = std::max(given[i], minimumMargins[i]);
}

void DocxSink::startSection(DocSection section)
{
    // The paragraph being made is ended and the held-back one written before the switch, so that
    // both land in the section they were made in.
    if (!paragraph_.isEmpty())
        endParagraph();
    writeEndedParagraph();
    text_.setSection(section);
}

void DocxSink::initCurrentFont()
{
    setFont(report::FontSpec{QStringLiteral("Times New Roman"), 10});
}

void DocxSink::setFont(const report::FontSpec& font)
{
    const QByteArray family = escaped(font.family);
    // Word sizes are in half-points: 10 pt gives 20 and 10.5 pt gives 21.
    const QByteArray size = QByteArray::number(std::lround(font.pointSize * 2));
    // Built once for each font change and then copied into every run that follows until the next
    // change.
    runProperties_ = "<w:rPr><w:rFonts w:ascii=\"" + family + "\" w:hAnsi=\"" + family + "\" w:cs=\"" + family
                     + "\"/>" + (font.bold ? "<w:b/>" : "") + (font.italic ? "<w:i/>" : "")
                     + (font.underline ? "<w:u w:val=\"words\"/>" : "") + "<w:sz w:val=\"" + size
                     + "\"/><w:szCs w:val=\"" + size + "\"/></w:rPr>";
}

void DocxSink::addRun(const QByteArray& content)
{
    paragraph_ += "<w:r>" + runProperties_ + content + "</w:r>";
}

void DocxSink::exportText(const QString& text, const report::FontSpec* font)
{
    if (font)
        setFont(*font);
    int from = 0;
    // The loop runs one past the end so that the last piece is flushed. For "a\tb\n" this gives a
    // text run a, a tab run, a text run b, and then ends the paragraph; text after the last
    // newline stays in paragraph_ for later calls.
    for (int i = 0; i <= text.size(); ++i) {
        const bool end = i == text.size();
        if (!end && text.at(i) != u'\t' && text.at(i) != u'\n')
            continue;
        // Two separators in a row leave nothing between them, so no empty text run is made.
        if (i > from)
            addRun("<w:t xml:space=\"preserve\">" + escaped(text.mid(from, i - from)) + "</w:t>");
        if (!end) {
            if (text.at(i) == u'\t')
                addRun("<w:tab/>");
            else
                endParagraph();
        }
        from = i + 1;
    }
}

void DocxSink::endParagraph()
{
    // The tab stops in force when the paragraph ends apply to all of it, even if they changed
    // while its runs were being added.
    QByteArray xml = "<w:p>";
    if (!tabs_.isEmpty())
        xml += "<w:pPr><w:tabs>" + tabs_ + "</w:tabs></w:pPr>";
    xml += paragraph_ + "</w:p>";
    paragraph_.clear();
    // The paragraph held back before is written first, which keeps the order; the new one now
    // waits in ended_.
    writeEndedParagraph();
    ended_ = xml;
}

void DocxSink::writeEndedParagraph()
{
    if (!ended_.isEmpty())
        text_.write(ended_);
    ended_.clear();
}

void DocxSink::clearTabs()
{
    // setTabs appends to tabs_, so without this call stops from earlier calls pile up on the next
    // paragraphs.
    tabs_.clear();
}

void DocxSink::setTabs(const TabSet& tabs)
{
    for (const Tab& tab : tabs.tabs()) {
        // Right wins over centre, and any other alignment, justify included, gives a left stop.
        const char* alignment = tab.alignment & Qt::AlignRight ? "right"
                                : tab.alignment & Qt::AlignHCenter ? "center"
                                                                    : "left";
        tabs_ += "<w:tab w:val=\"" + QByteArray(alignment) + "\" w:pos=\""
                 + QByteArray::number(twips(report::toInches(tab.position))) + "\"/>";
    }
}

void DocxSink::insertPageBreak()
{
    // The break ends the page's last paragraph: a paragraph of its own, or one that starts with
    // it, would add an empty line to every page.
    static const QByteArray pageBreak = "<w:r><w:br w:type=\"page\"/></w:r>";
    static const QByteArray paragraphEnd = "</w:p>";
    // With nothing in the current paragraph the break goes just before the closing tag of the
    // held-back one: "<w:p>…</w:p>" becomes "<w:p>…<w:r><w:br w:type="page"/></w:r></w:p>".
    if (paragraph_.isEmpty() && !ended_.isEmpty()) {
        ended_.insert(ended_.size() - paragraphEnd.size(), pageBreak);
        return;
    }
    // Otherwise the break closes the paragraph under way, which then becomes the held-back one.
    paragraph_ += pageBreak;
    endParagraph();
}

void DocxSink::exportSysData(report::SystemData kind)
{
    // A simple field whose instruction comes from fieldCode; the run inside it, showing 1, is the
    // cached result a word processor shows until it updates the field.
    paragraph_ += "<w:fldSimple w:instr=\"" + escaped(fieldCode(kind, formats_)) + "\">";
    addRun("<w:t>1</w:t>");
    paragraph_ += "</w:fldSimple>";
}

void DocxSink::exportShape(const PageElem& shape)
{
    // Lines drawn from the line's paragraph, x measured from the left margin.
    const double left = shape.rect.left() * 72 - margins_[0] * 72;
    const double right = shape.rect.right() * 72 - margins_[0] * 72;
    // Pen widths below a quarter point, zero among them, are drawn at 0.25 pt.
    const double weight = std::max(shape.penWidth * 72, 0.25);
    const auto line = [&](double y) {
        addRun("<w:pict><v:line from=\"" + number(left) + "pt," + number(y) + "pt\" to=\"" + number(right) + "pt,"
               + number(y) + "pt\" strokeweight=\"" + number(weight)
               + "pt\" style=\"position:absolute;mso-position-horizontal-relative:margin;"
                 "mso-position-vertical-relative:line\"/></w:pict>");
    };
    if (shape.shape == report::ShapeKind::HorizontalLine) {
        // The line sits at half the shape's height plus 2 pt: a shape 0.25 in high puts it at 9 +
        // 2 = 11 pt.
        line(shape.rect.height() * 72 / 2 + 2);
    } else if (shape.shape == report::ShapeKind::TopAndBottom) {
        // Two lines, at 2 pt and at the full height plus 2 pt; other shape kinds draw nothing.
        line(2);
        line(shape.rect.height() * 72 + 2);
    }
}

QByteArray DocxSink::sectionProperties() const
{
    QByteArray xml = "<w:sectPr>";
    // A reference is written only for a section that got content, and the ids match the relations
    // writePackage adds under the same conditions.
    if (!text_.header().isEmpty())
        xml += "<w:headerReference w:type=\"default\" r:id=\"rIdHeader\"/>";
    if (!text_.footer().isEmpty())
        xml += "<w:footerReference w:type=\"default\" r:id=\"rIdFooter\"/>";
    xml += pageSize_;
    // Margins are in twips, and header and footer sit halfway into the top and bottom margins: a 1
    // in top margin gives w:top 1440 and w:header 720.
    xml += "<w:pgMar w:left=\"" + QByteArray::number(twips(margins_[0])) + "\" w:right=\""
           + QByteArray::number(twips(margins_[1])) + "\" w:top=\"" + QByteArray::number(twips(margins_[2]))
           + "\" w:bottom=\"" + QByteArray::number(twips(margins_[3])) + "\" w:header=\""
           + QByteArray::number(twips(margins_[2] / 2)) + "\" w:footer=\""
           + QByteArray::number(twips(margins_[3] / 2)) + "\" w:gutter=\"0\"/>";
    return xml + "</w:sectPr>";
}

void DocxSink::closeDocument()
{
    // Flushes the last paragraphs into the section they belong to and switches back to the body,
    // so that the section properties and closing tags follow them there.
    startSection(DocSection::Body);
    text_.write(sectionProperties() + "</w:body></w:document>");
    // The body must be finished before the package reads its file, and the streamed text is
    // discarded only after commit; if writePackage throws, the destructor's discardDocument still
    // drops it.
    text_.finish();
    writePackage();
    text_.discard();
}

void DocxSink::writePackage()
{
    QByteArray relations = QByteArray(xmlDeclaration)
        + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
          "<Relationship Id=\"rIdStyles\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" Target=\"styles.xml\"/>";
    if (!text_.header().isEmpty())
        relations += "<Relationship Id=\"rIdHeader\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/header\" Target=\"header1.xml\"/>";
    if (!text_.footer().isEmpty())
        relations += "<Relationship Id=\"rIdFooter\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/footer\" Target=\"footer1.xml\"/>";
    relations += "</Relationships>";
    // Both parts are built every time but added to the zip only when their section has content.
    const QByteArray header = QByteArray(xmlDeclaration) + "<w:hdr" + namespaces + ">" + text_.header() + "</w:hdr>";
    const QByteArray footer = QByteArray(xmlDeclaration) + "<w:ftr" + namespaces + ">" + text_.footer() + "</w:ftr>";

    QByteArray contentTypes = contentTypesStart;
    if (!text_.header().isEmpty())
        contentTypes += "<Override PartName=\"/word/header1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.header+xml\"/>";
    if (!text_.footer().isEmpty())
        contentTypes += "<Override PartName=\"/word/footer1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.footer+xml\"/>";
    contentTypes += "</Types>";
    // Nothing is stored until commit. The body goes in by the name of the file text_ streamed it
    // to.
    ZipPackage package(path_);
    package.addBuffer("[Content_Types].xml", contentTypes);
    package.addBuffer("_rels/.rels", packageRelations);
    package.addBuffer("word/_rels/document.xml.rels", relations);
    package.addBuffer("word/styles.xml", styles);
    if (!text_.header().isEmpty())
        package.addBuffer("word/header1.xml", header);
    if (!text_.footer().isEmpty())
        package.addBuffer("word/footer1.xml", footer);
    package.addFile("word/document.xml", text_.body().fileName());
    package.commit();
}

void DocxSink::discardDocument() noexcept
{
    // It is noexcept because the destructor calls it, and it only discards what text_ holds.
    text_.discard();
}

} // namespace tamdesk::exporting
