#pragma once
// TMaintenanceData: the data module of a master-file form in the usual case: the company database,
// the cursor the form edits and a second one on the same table for key tests only, the data source
// of the form's controls, and (when asked) the data root, whose company list some checks read.
#include "db/DataSource.h"
#include "db/Database.h"
#include "db/Dataset.h"

#include <QObject>

namespace tamdesk::kit {

class ModuleInstance;

class TMaintenanceData : public QObject {
    Q_OBJECT
public:
    TMaintenanceData(ModuleInstance& module, const char* tableName, bool withDataRoot = false);

    // Points the databases at the company folder (and the data root) and opens both cursors.
    void open();
    // Closes the cursors and the databases; safe when they are already closed.
    void close();

    db::Database company;
    db::Database dataRoot;
    db::Dataset table{company};     // the cursor the form edits
    db::Dataset keyLookup{company}; // key tests only
    db::DataSource source{&table};

private:
    ModuleInstance& module_;
    bool withDataRoot_;
};

} // namespace tamdesk::kit
