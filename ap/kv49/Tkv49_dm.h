#pragma once
// Tkv49_dm: the cheques of the list (apchqh_Table), the lines of the cheque shown, edited in the
// module's private work table apchqdtmp + session and written back to apchqd only when the cheque
// is saved, and the picker's open invoices in car_temp + session. The running cheque amount, the
// recomputed distribution and the save checks are the cheque library's rules.
#include "cheques/ChequeEditing.h"
#include "cheques/ChequeList.h"

#include "kit/core/LinesWorkTable.h"

#include "db/DataSource.h"
#include "db/Database.h"
#include "db/Dataset.h"

#include <QObject>

#include <filesystem>
#include <optional>

namespace tamdesk::kitcore {
class LockWait;
}

namespace tamdesk::ap {

class Tkv49_dm : public QObject {
public:
    explicit Tkv49_dm(db::Owner& owner);

    void open(const std::filesystem::path& companyFolder, const std::filesystem::path& dataRoot, int session,
              int language);
    void close();

    // The work table refilled with the saved lines of the current cheque; the flag cleared.
    void showChequeLines();
    // The cheque as the form holds it: the header being edited and the work table's lines.
    cheques::ChequeEdit currentEdit();
    // Writes the header fields the rules change (supplier, amount, words, distribution).
    void storeHeader(const cheques::ChequeHeader& header);
    // The ten amounts from the lines, into the header being edited.
    void recomputeDistribution();
    // Writes the work lines and the header in one transaction under the cheque's lock.
    void saveCheque(kitcore::LockWait& wait);
    void deleteCheque(kitcore::LockWait& wait);

    // What the save checks the cheque against, read now (cheques::readChequeBooks).
    cheques::ChequeBooks chequeBooks(const cheques::ChequeHeader& header);
    bool accountExists(std::int64_t account);
    bool supplierExists(const std::string& code);
    // Copies the supplier's name and address into the cheque; false when there is no such supplier.
    bool copySupplier(const std::string& code);
    // The first transaction row of the supplier's invoice; nothing when it has none.
    std::optional<cheques::SupplierRow> invoiceRow(const std::string& supplier, const std::string& invoice);
    // Refills car_temp with the invoices the picker offers for the cheque's supplier.
    void fillOpenInvoices();
    // Appends a work line paying the picker's current invoice.
    void appendPickedInvoice();
    bool includes(const std::string& invoice);

    bool linesChanged = false;
    cheques::DefaultAccounts accounts{};
    kit::CurrencyWords words;
    int language = 0;

    db::Database Database1;
    db::Dataset apchqh_Table{Database1};
    db::Dataset apchqdtmp_table{Database1};
    db::Dataset CaXTempTable{Database1};
    db::DataSource DataSource1{&apchqh_Table};
    db::DataSource DataSource2{&apchqdtmp_table};
    db::DataSource DataSource3{&CaXTempTable};

private:
    void readControl();
    // A line's amount or discount was typed: the payment and the cheque amount follow.
    void lineChanged(bool amount);
    void setAmount(db::Money amount);
    std::vector<cheques::ChequeLine> workLines();

    kitcore::LinesWorkTable work_{apchqdtmp_table, "apchqd"};
    std::string openInvoices_;
    bool loading_ = false;
};

} // namespace tamdesk::ap
