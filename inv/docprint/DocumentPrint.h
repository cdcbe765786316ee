#pragma once
// A saved invoice, order or quote printed on the layout its company drew for its type: the layout's
// header section at the top of every page, its detail section once per line of the document, its
// footer section at the bottom of every page with the document's totals on the page of its last line
// only. The document, its client, salesrep, terms, products, control record and company row are read
// once into memory; the print never locks or changes them.
#include "report/ReportDefinition.h"

#include <QString>

#include <memory>
#include <stdexcept>
#include <vector>

namespace tamdesk::db {
class Database;
}
namespace tamdesk::report {
class DataSource;
}

namespace tamdesk::docprint {

// Where a document is read: the company's tables, and the data root that holds the company's row.
struct PrintPlace {
    db::Database& company;
    db::Database& dataRoot;
    int companyNumber = 1;
};

// A stored document by the key of the header table: its type (1 invoice, 2 order, 3 quote) and its
// number.
struct DocumentKey {
    int type = 1;
    QString number;
};

inline constexpr int MaxCopies = 10;

// Why a document cannot be printed, in the user's language.
class DocumentNotPrinted : public std::runtime_error {
public:
    explicit DocumentNotPrinted(const QString& message) : std::runtime_error(message.toStdString()), message(message) {}
    QString message;
};

// Whether the header table holds the document.
bool documentOnFile(db::Database& company, const DocumentKey& document);

// The document as a report ready for a printer or a PDF file, `copies` times over (1 to 10), each copy
// from a new page. Raises DocumentNotPrinted when the document is not on file, its type is none of
// the three, or its layout's page sizes cannot hold a page.
class DocumentPrint {
public:
    DocumentPrint(const PrintPlace& place, const DocumentKey& document, int copies = 1);
    ~DocumentPrint();
    DocumentPrint(const DocumentPrint&) = delete;
    DocumentPrint& operator=(const DocumentPrint&) = delete;

    report::ReportDefinition& report() { return report_; }

private:
    report::DataSource& keep(std::unique_ptr<report::DataSource> source);

    report::ReportDefinition report_;
    std::vector<std::unique_ptr<report::DataSource>> sources_;
};

} // namespace tamdesk::docprint
