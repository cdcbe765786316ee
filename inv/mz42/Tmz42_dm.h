#pragma once
// Tmz42_dm: the tables the document entry reads while it is open (clients, products, salesreps,
// the data root's terms) and the private work table that holds the lines of the document being
// typed. Nothing here writes the shared company file: the document is written at Accept.
#include "EntryControl.h"

#include "db/DataSource.h"
#include "db/Database.h"
#include "db/Dataset.h"

#include <QObject>
#include <QString>

#include <filesystem>
#include <string>

namespace tamdesk::inv {

class Tmz42_dm : public QObject {
public:
    explicit Tmz42_dm(db::Owner& owner);

    // Opens the company's tables and makes this instance's work table anew, empty.
    void open(const std::filesystem::path& companyFolder, const std::filesystem::path& dataRoot, int session);
    void close();
    bool isOpen() const { return mz42db.isOpen(); }

    const EntryControl& control() const { return control_; }
    // The month name of a period; empty when the period has none.
    QString monthOf(int period);
    // The work table's name: its base name and the session number.
    const std::string& workTableName() const { return workTable_; }

    db::Database mz42db;     // the company folder
    db::Database dataRootDb; // the data root: the terms every company shares
    db::Dataset cli_table{mz42db};
    db::Dataset ivprod_table{mz42db};
    db::Dataset slsm_table{mz42db};
    db::Dataset fadetTmp_Table{mz42db};
    db::DataSource cli_ds{&cli_table};
    db::DataSource ivprod_ds{&ivprod_table};
    db::DataSource fadet_ds{&fadetTmp_Table};

private:
    EntryControl control_;
    std::string workTable_;
};

} // namespace tamdesk::inv
