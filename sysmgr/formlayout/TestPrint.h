#pragma once
// The designers' test prints: the stored layout printed on the sample tables of the data root, as a
// report ready for the preview, a printer or a PDF file. Each print reads its data once into
// memory; it never locks or changes the sample tables. A page whose sizes cannot hold a page is
// refused with CannotPrint before anything is read.
#include "FormLayout.h"
#include "PageRules.h"
#include "PrintData.h"
#include "report/ReportDefinition.h"

#include <QDateTime>

#include <memory>
#include <vector>

namespace tamdesk::db {
class Database;
}

namespace tamdesk::formlayout {

struct TestPrintData {
    db::Database& dataRoot;
    db::Database& company;
    int companyNumber = 1;
    int languageId = 10;
    QDateTime now; // the moment of the print (the kit's clock)
    int documentType = 1; // the document test print: the type whose layout it shows
};

// A built test print: the report and the data its bands read.
class TestPrint {
public:
    report::ReportDefinition& report() { return report_; }

protected:
    TestPrint() = default;
    report::DataSource& keep(std::unique_ptr<report::DataSource> source);

    report::ReportDefinition report_;
    std::vector<std::unique_ptr<report::DataSource>> sources_;
};

// One statement per sample client: the header section once per client, the detail section once per
// transaction, the footer section at the bottom of every page.
class StatementTestPrint : public TestPrint {
public:
    StatementTestPrint(const TestPrintData& data, const FormLayout& layout, const PageSizes& page);
};

// One cheque per payee of the sample invoices, each on its own page: the first stub at the top of
// every page, the cheque, then the second stub once per invoice paid. Raises CannotPrint also when
// a cheque's amount cannot be written in words.
class ChequeTestPrint : public TestPrint {
public:
    ChequeTestPrint(const TestPrintData& data, const FormLayout& layout, const PageSizes& page);
};

// Every sample document, whatever its type, on its own page, with its lines.
class DocumentTestPrint : public TestPrint {
public:
    DocumentTestPrint(const TestPrintData& data, const FormLayout& layout, const PageSizes& page);
};

} // namespace tamdesk::formlayout
