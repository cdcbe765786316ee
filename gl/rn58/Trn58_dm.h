#pragma once
// Trn58_dm: the report definitions of one ledger in the data root, an edited cursor and a second
// one for testing typed numbers, and the ledger's field catalogue that the form's grid shows.
#include "db/DataSource.h"
#include "db/Database.h"
#include "db/Dataset.h"

#include "DesignerRules.h"

#include <QObject>

#include <filesystem>

namespace tamdesk::gl {

class Trn58_dm : public QObject {
    Q_OBJECT
public:
    explicit Trn58_dm(db::Owner& owner);

    // Opens the tables of the selector's domain; a general-ledger catalogue loses its older names.
    void open(const std::filesystem::path& dataRoot, const DesignerTables& tables, bool generalLedger);
    void close();

    db::Database Database1;
    db::Dataset Table1{Database1};
    db::Dataset Table2{Database1};
    db::DataSource DataSource1{&Table1};
    db::Dataset Catalogue{Database1};
    db::DataSource CatalogueSource{&Catalogue};
};

} // namespace tamdesk::gl
