#pragma once
// Reads a PDF back the way a person checks paper: words with their boxes in points (pdftotext
// -bbox), the page text (pdftotext -layout), page size and count (pdfinfo), fonts (pdffonts).
#include "ExportedText.h"

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <vector>

namespace tamdesk::report::test {

struct PdfWord {
    int page; // 1-based
    QString text;
    QRectF box; // points from the page's top-left corner
};

struct PdfInfo {
    int pages = 0;
    QSizeF pageSize; // points
};

std::vector<PdfWord> pdfWords(const QString& file);
// The first word equal to text (on a given page when page > 0); fails the test when absent.
PdfWord findWord(const std::vector<PdfWord>& words, const QString& text, int page = 0);
using ::tamdesk::test::pdfPageTexts; // one layout text per page
PdfInfo pdfInfo(const QString& file);
QString pdfFonts(const QString& file);

} // namespace tamdesk::report::test
