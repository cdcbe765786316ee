/*
 * Writes a one-sheet .ods workbook cell by cell. newDocument opens a temporary rows file beside
 * the target and resets all state. setCellValue expects rows in ascending order and columns
 * ascending within a row; it pads gaps with repeated empty rows and cells, then appends the typed
 * cell through a buffer, creating a cell style and data style the first time a format is seen.
 * closeDocument builds content.xml from the head, the streamed rows and the closing tags, then
 * zips it with the mimetype and manifest. discardDocument, also called by the destructor, drops
 * the rows file.
 */
#include "export/OdsSink.h"

#include "export/OdfDataStyle.h"
#include "export/ZipPackage.h"

#include <QLocale>
#include <QTemporaryFile>

#include <stdexcept>

namespace tamdesk::exporting {

namespace {

// OpenDocument readers recognise the package by this uncompressed first entry.
const QByteArray mimeType = "application/vnd.oasis.opendocument.spreadsheet";

const QByteArray manifest = QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n")
    + "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" manifest:version=\"1.3\">"
      "<manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.3\" manifest:media-type=\"" + mimeType + "\"/>"
      "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>"
      "</manifest:manifest>";

const QByteArray contentStart = QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n")
    + "<office:document-content"
      " xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
      " xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\""
      " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
      " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
      " xmlns:number=\"urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0\""
      " xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\""
      " office:version=\"1.3\">";

// Closes the one table opened in contentHead; the last row's end tag is written just before this.
const QByteArray contentEnd = "</table:table></office:spreadsheet></office:body></office:document-content>";

// A column of n characters as wide as a spreadsheet shows it: seven pixels a character and five
// of padding, at 96 pixels an inch.
QByteArray columnInches(int characters)
{
    // For example, 12 characters: (84 + 5) / 96 = 0.92708…, written as 0.9271in.
    return QByteArray::number((characters * 7 + 5) / 96.0, 'f', 4) + "in";
}

// Text as the paragraphs of a cell: XML characters escaped, blanks that XML would collapse kept
// as spaces of their own, tabs as tabs; characters XML cannot hold are dropped.
QByteArray paragraphs(const QString& text)
{
    QString xml = QStringLiteral("<text:p>");
    int blanks = 0;
    bool lineStart = true;
    const auto flushBlanks = [&](bool lineEnd) {
        // One blank between words is plain text; blanks at either end of a line or in a run are
        // spaces of their own.
        const int plain = lineStart || lineEnd ? 0 : 1;
        if (plain)
            xml += u' ';
        if (blanks > plain)
            xml += QStringLiteral("<text:s text:c=\"%1\"/>").arg(blanks - plain);
        blanks = 0;
    };
    for (QChar c : text) {
        if (c == u' ') {
            ++blanks;
            continue;
        }
        const bool lineEnd = c == u'\n';
        if (blanks > 0)
            flushBlanks(lineEnd);
        if (lineEnd) {
            xml += QStringLiteral("</text:p><text:p>");
            lineStart = true;
            continue;
        }
        lineStart = false;
        switch (c.unicode()) {
        case u'\t':
            xml += QStringLiteral("<text:tab/>");
            break;
        case u'&':
            xml += QStringLiteral("&amp;");
            break;
        case u'<':
            xml += QStringLiteral("&lt;");
            break;
        case u'>':
            xml += QStringLiteral("&gt;");
            break;
        default:
            // Other control characters, and U+FFFE and U+FFFF, are not allowed in XML and are left
            // out. So a carriage return is dropped, while a newline starts a new paragraph.
            if (c.unicode() >= 0x20 && c.unicode() != 0xFFFE && c.unicode() != 0xFFFF)
                xml += c;
        }
    }
    // Trailing blanks count as a line end, so all of them become a text:s.
    if (blanks > 0)
        flushBlanks(true);
    // Empty text still yields one empty paragraph.
    xml += QStringLiteral("</text:p>");
    return xml.toUtf8();
}

} // namespace

OdsSink::OdsSink(l10n::FormatSettings formats) : cells_(std::move(formats)) {}

OdsSink::~OdsSink()
{
    // Destroying a sink that was never closed releases its temporary rows file, so an export that
    // stops early leaves no work file behind.
    discardDocument();
}

void OdsSink::newDocument(const QString& path)
{
    path_ = path;
    // QTemporaryFile replaces the XXXXXX with a unique suffix.
    auto rows = std::make_unique<QTemporaryFile>(path + QStringLiteral(".rows.XXXXXX"));
    if (!rows->open())
        throw std::runtime_error(rows->errorString().toStdString());
    rows_ = std::move(rows);
    rowsBuffer_.clear();
    row_ = 0;
    column_ = 0;
    // Styles and widths restart, so style names begin again at ce1 and N1 in each document.
    cellStyles_.clear();
    dataStyles_.clear();
    widths_.clear();
    widthsSet_ = false;
}

const QByteArray& OdsSink::cellStyle(const QString& numberFormat)
{
    // try_emplace adds an entry only for a format not seen before, and the map's size then numbers
    // it. For example, the third distinct format gets cell style ce3 and data style N3.
    auto [at, added] = cellStyles_.try_emplace(numberFormat);
    if (added) {
        const QByteArray number = QByteArray::number(cellStyles_.size());
        at->second = "ce" + number;
        dataStyles_ += odfDataStyle(numberFormat, "N" + number);
        dataStyles_ += "<style:style style:name=\"" + at->second + "\" style:family=\"table-cell\" style:data-style-name=\"N"
                       + number + "\"/>";
    }
    return at->second;
}

// Rows and cells that hold nothing are written as repeated empty ones.
void OdsSink::moveTo(int row, int column)
{
    // Rows are 1-based, and row_ 0 means no row is open yet. For example, at row 2, moving to row
    // 5 closes row 2, writes one empty row repeated twice (for rows 3 and 4), then opens row 5
    // with column_ back at 0.
    if (row != row_) {
        if (row_ > 0)
            write("</table:table-row>");
        const int skipped = row - row_ - 1;
        if (skipped > 0)
            write("<table:table-row table:number-rows-repeated=\"" + QByteArray::number(skipped)
                  + "\"><table:table-cell/></table:table-row>");
        write("<table:table-row>");
        row_ = row;
        column_ = 0;
    }
    const int skipped = column - column_ - 1;
    // Columns are 1-based too. Moving from column 2 to column 5 writes one empty cell repeated
    // twice.
    if (skipped > 0)
        write("<table:table-cell table:number-columns-repeated=\"" + QByteArray::number(skipped) + "\"/>");
    column_ = column;
}

void OdsSink::setCellValue(int row, int column, const QString& text)
{
    // The reader types the cell from its text. An empty cell writes nothing and leaves the column
    // width untouched.
    const CellValue cell = cells_.read(text);
    switch (cell.kind) {
    case CellValue::Kind::Empty:
        return;
    case CellValue::Kind::Text:
        moveTo(row, column);
        // Text keeps its spaces and line breaks exactly. Number and date cells show their trimmed
        // text, while the value itself goes in an attribute.
        write("<table:table-cell office:value-type=\"string\">" + paragraphs(text) + "</table:table-cell>");
        break;
    case CellValue::Kind::Number:
        moveTo(row, column);
        write("<table:table-cell table:style-name=\"" + cellStyle(cell.format)
              + "\" office:value-type=\"float\" office:value=\""
              + QByteArray::number(cell.number, 'g', QLocale::FloatingPointShortest) + "\">"
              + paragraphs(text.trimmed()) + "</table:table-cell>");
        break;
    case CellValue::Kind::Date:
        moveTo(row, column);
        write("<table:table-cell table:style-name=\"" + cellStyle(cell.format)
              + "\" office:value-type=\"date\" office:date-value=\"" + cell.date.toString(Qt::ISODate).toLatin1()
              + "\">" + paragraphs(text.trimmed()) + "</table:table-cell>");
        break;
    }
    widths_.fit(column, text);
}

void OdsSink::setColumnsWidth()
{
    // Only records that widths are wanted. The widths are measured in setCellValue all along and
    // applied in contentHead.
    widthsSet_ = true;
}

void OdsSink::write(const QByteArray& xml)
{
    rowsBuffer_ += xml;
    // Keeps the buffer near 64 KiB; whatever is left over is flushed by closeDocument.
    if (rowsBuffer_.size() > (1 << 16))
        flushRows();
}

void OdsSink::flushRows()
{
    // A short write, such as on a full disk, throws and ends the export.
    if (rows_->write(rowsBuffer_) != rowsBuffer_.size())
        throw std::runtime_error(rows_->errorString().toStdString());
    rowsBuffer_.clear();
}

// Everything the rows need before them: the styles and the columns.
QByteArray OdsSink::contentHead() const
{
    QByteArray columns;
    QByteArray columnStyles;
    for (int c = 0; c < widths_.columnCount(); ++c) {
        // Without setColumnsWidth, every column gets the default width.
        const int characters = widthsSet_ ? widths_.characters(c) : 0;
        if (characters == 0) {
            columns += "<table:table-column/>";
            continue;
        }
        const QByteArray name = "co" + QByteArray::number(c + 1);
        columnStyles += "<style:style style:name=\"" + name
                        + "\" style:family=\"table-column\"><style:table-column-properties style:column-width=\""
                        + columnInches(characters) + "\"/></style:style>";
        columns += "<table:table-column table:style-name=\"" + name + "\"/>";
    }
    // A sheet with no cells still needs one column element.
    if (columns.isEmpty())
        columns = "<table:table-column/>";
    // The styles must come before the rows that name them. This is why the head can only be built
    // at closing, once every format and width is known.
    return contentStart + "<office:automatic-styles>" + dataStyles_ + columnStyles
           + "</office:automatic-styles><office:body><office:spreadsheet><table:table table:name=\"Sheet1\">"
           + columns;
}

void OdsSink::writeContent(QFile& content)
{
    const auto put = [&](const QByteArray& data) {
        if (content.write(data) != data.size())
            throw std::runtime_error(content.errorString().toStdString());
    };
    put(contentHead());
    // The rows follow the head a block at a time.
    for (QByteArray block = rows_->read(1 << 16); !block.isEmpty(); block = rows_->read(1 << 16))
        put(block);
    // Closes the last open row; a sheet without cells gets one empty row instead.
    put(row_ > 0 ? QByteArray("</table:table-row>") : QByteArray("<table:table-row><table:table-cell/></table:table-row>"));
    put(contentEnd);
    if (!content.flush())
        throw std::runtime_error(content.errorString().toStdString());
}

void OdsSink::closeDocument()
{
    // The buffered rest goes out first, then the file is rewound so writeContent reads it from the
    // start.
    flushRows();
    if (!rows_->flush() || !rows_->seek(0))
        throw std::runtime_error(rows_->errorString().toStdString());
    // content.xml is assembled in a second work file so that ZipPackage can add it from disk.
    QTemporaryFile content(path_ + QStringLiteral(".content.XXXXXX"));
    if (!content.open())
        throw std::runtime_error(content.errorString().toStdString());
    writeContent(content);
    rows_.reset(); // the rows are in the content now

    // The content work file still exists here; it is removed when content goes out of scope after
    // commit.
    ZipPackage package(path_);
    package.addBuffer("mimetype", mimeType, ZipPackage::Storage::Stored);
    package.addBuffer("META-INF/manifest.xml", manifest);
    package.addFile("content.xml", content.fileName());
    package.commit();
}

void OdsSink::discardDocument() noexcept
{
    rows_.reset(); // the temporary rows file goes with it
    // path_, styles and widths are left as they are; the next newDocument resets them.
    rowsBuffer_.clear();
}

} // namespace tamdesk::exporting
