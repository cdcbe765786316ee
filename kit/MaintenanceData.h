#pragma once
// TMaintenanceData: the data module of a master-file form: the database that holds the edited table
// (the company's, or the data root for the installation's own files), the cursor the form edits and
// a second one on the same table for key tests only, the data source of the form's controls, read
// cursors on other tables of that database, and (when asked) the data root beside the company,
// whose company list some checks read. Everything opens and closes together.
#include "db/DataSource.h"
#include "db/Database.h"
#include "db/Dataset.h"

#include <QObject>

#include <deque>
#include <string>
#include <vector>

namespace tamdesk::kit {

class ModuleInstance;

class TMaintenanceData : public QObject {
public:
    // Where the edited table lives.
    enum class Storage { Company, DataRoot };
    struct Options {
        Storage storage = Storage::Company;
        bool withDataRoot = false;     // the company's table, with the data root open beside it
        std::string indexName{};       // the order of both cursors; none: the primary key's
        std::vector<std::string> readTables{}; // one read cursor each, in `reads`, in this order
    };
    TMaintenanceData(ModuleInstance& module, const char* tableName, bool withDataRoot = false);
    TMaintenanceData(ModuleInstance& module, const char* tableName, const Options& options);

    // The edited table, for a module that knows it only when it opens; both cursors follow.
    void setTableName(const std::string& tableName);

    // Points the databases at the company folder and the data root as the options ask and opens
    // every cursor.
    void open();
    // Closes the cursors and the databases; safe when they are already closed.
    void close();

    db::Database company;
    db::Database dataRoot;
    db::Dataset table;     // the cursor the form edits
    db::Dataset keyLookup; // key tests only
    db::DataSource source{&table};
    std::deque<db::Dataset> reads; // on the edited table's database; a table named later is set before open

private:
    ModuleInstance& module_;
    Options options_;
};

} // namespace tamdesk::kit
