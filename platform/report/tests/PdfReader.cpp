/*
 * Runs the PDF command-line tools through pdfToolOutput and turns what they print into test data.
 * pdfWords parses the XML of pdftotext -bbox into words with page and box, and findWord searches
 * that list. pdfInfo picks the page count and page size out of pdfinfo's lines with regular
 * expressions, and pdfFonts hands back pdffonts' table as printed.
 */
#include "PdfReader.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QXmlStreamReader>

namespace tamdesk::report::test {

using ::tamdesk::test::pdfToolOutput;

std::vector<PdfWord> pdfWords(const QString& file)
{
    std::vector<PdfWord> words;
    QXmlStreamReader xml(pdfToolOutput(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")}));
    // Pages are counted at each page start element, so the first page is 1 and each word carries
    // the page it falls within.
    int page = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"page") {
            ++page;
        } else if (xml.name() == u"word") {
            const auto a = xml.attributes();
            const QPointF topLeft(a.value(QLatin1String("xMin")).toDouble(), a.value(QLatin1String("yMin")).toDouble());
            const QPointF bottomRight(a.value(QLatin1String("xMax")).toDouble(), a.value(QLatin1String("yMax")).toDouble());
            // The attributes are read before readElementText, which moves the reader to the word's
            // end element.
            words.push_back(PdfWord{page, xml.readElementText(), QRectF(topLeft, bottomRight)});
        }
    }
    return words;
}

PdfWord findWord(const std::vector<PdfWord>& words, const QString& text, int page)
{
    for (const PdfWord& word : words)
        if (word.text == text && (page == 0 || word.page == page))
            return word;
    ADD_FAILURE() << "word not found: " << text.toStdString() << " on page " << page;
    // Once the failure is recorded, the test goes on with an empty word on page 0 and a null box.
    return PdfWord{0, QString(), QRectF()};
}

PdfInfo pdfInfo(const QString& file)
{
    const QString text = pdfToolOutput(QStringLiteral("pdfinfo"), {file});
    PdfInfo info;
    const auto pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(text);
    // If pdfinfo prints no such line, captured gives an empty string and toInt gives 0.
    info.pages = pages.captured(1).toInt();
    const auto size = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(text);
    // "Page size: 612 x 792 pts" gives 612 by 792; a missing line leaves both at 0.
    info.pageSize = QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble());
    return info;
}

QString pdfFonts(const QString& file)
{
    return pdfToolOutput(QStringLiteral("pdffonts"), {file});
}

} // namespace tamdesk::report::test
