#pragma once
// Puts PDF files made by Qt's PDF writer one after another into one PDF file, written as it goes:
// the pages of each after those of the files before, their objects copied under new numbers
// (streams byte for byte), every page under one page tree. The first file's header, document
// information (title, creator) and catalog are the merged file's. Only the objects' places in the
// file and the list of pages are kept in memory.
#include "report/PdfObjects.h"

#include <QByteArray>

#include <vector>

class QIODevice;

namespace tamdesk::report::pdf {

class PdfMerge {
public:
    // Writes to out, which must outlive the merge. A failed write is the device's to report.
    explicit PdfMerge(QIODevice& out);

    // Copies the pages of one whole PDF; throws PdfError when it cannot be read.
    void append(QByteArrayView pdf);
    // Writes the page tree, the cross-reference table and the trailer; throws PdfError when no
    // file was appended.
    void finish();

private:
    int newNumber();
    void write(QByteArrayView bytes);
    void writeObject(int number, QByteArrayView value, const IndirectObject& stored);

    QIODevice& out_;
    qint64 written_ = 0;
    std::vector<qint64> offsets_; // by the merged file's object number
    int filesAppended_ = 0;
    QByteArray pageTree_; // the first file's page tree, renumbered
    QByteArray kids_;
    int pageCount_ = 0;
    int catalog_ = 0;
    int information_ = 0;
};

} // namespace tamdesk::report::pdf
