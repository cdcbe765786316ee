#pragma once
// The list of cheques printed on the company's cheque form, as its cheque layout lays it out: on
// every page the first stub, with the cheque under it; then one line of the second stub per invoice
// the cheque pays, 23 pixels each. Every cheque starts a page. The amount in words prints on a
// cheque's first page; a cheque whose invoices run onto further pages prints "NON NEGOCIABLE" there
// instead. A second stub of no length prints no invoice lines. The print reads the layout and the
// list once, as they stand when it is built; it never changes them.
#include "report/MemorySource.h"
#include "report/ReportDefinition.h"

#include <cstddef>
#include <memory>

namespace tamdesk::db {
class Database;
}

namespace tamdesk::chequeform {

// The words that replace the amount in words on the further pages of a cheque.
inline const QString notNegotiable = QStringLiteral("NON NEGOCIABLE");

class ChequeFormPrint {
public:
    // Raises formlayout::CannotPrint when the layout's page sizes cannot hold a page.
    explicit ChequeFormPrint(db::Database& company);
    ChequeFormPrint(const ChequeFormPrint&) = delete;
    ChequeFormPrint& operator=(const ChequeFormPrint&) = delete;
    ~ChequeFormPrint();

    report::ReportDefinition& report() { return report_; }
    // How many cheques the print holds (none: there is nothing to print).
    std::size_t chequeCount() const { return chequeCount_; }

private:
    class ChequeRows;

    report::ReportDefinition report_{QStringLiteral("Tkv50_qrfrm1")};
    std::unique_ptr<ChequeRows> cheques_;
    std::unique_ptr<report::MemorySource> lines_;
    std::size_t chequeCount_ = 0;
};

} // namespace tamdesk::chequeform
