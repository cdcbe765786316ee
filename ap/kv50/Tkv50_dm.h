#pragma once
// Tkv50_dm: the company's database for printing the list of cheques, and its control record, which
// holds the number proposed for the next cheque.
#include "db/Database.h"
#include "db/Dataset.h"

#include <QObject>

#include <cstdint>
#include <filesystem>

namespace tamdesk::ap {

class Tkv50_dm : public QObject {
public:
    explicit Tkv50_dm(db::Owner& owner);

    // Binds the database to the company folder, makes the cheque layout's font table and the cheque
    // tables when the company has none yet, and opens the control record.
    void open(const std::filesystem::path& companyFolder);
    // The number proposed for the next cheque, as the control record now holds it.
    std::int64_t nextChequeNumber();
    // How many characters a cheque number holds.
    int chequeNumberLength();
    // Exit: the control record closed, the database disconnected.
    void close();

    db::Database Database1;        // company folder
    db::Dataset Ctrl_table{Database1}; // ctrl.DB
};

} // namespace tamdesk::ap
