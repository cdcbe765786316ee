#pragma once
// Trn54_dm: the tables the year end shows its state from: the control record (Table1), the chart
// of accounts (Table2), the posted lines (Table3) in the company folder, and the company's row of
// comp.DB in the data root (Table4), which names the retained earnings account.
#include "db/Database.h"
#include "db/Dataset.h"

#include <QObject>

#include <filesystem>

namespace tamdesk::gl {

class Trn54_dm : public QObject {
public:
    explicit Trn54_dm(db::Owner& owner);

    void open(const std::filesystem::path& companyFolder, const std::filesystem::path& dataRoot, int company);
    // The exit handler's close: the first three tables, then the databases.
    void close();

    db::Database Database1; // company folder
    db::Database Database2; // data root
    db::Dataset Table1{Database1}; // ctrl.DB
    db::Dataset Table2{Database1}; // glm.DB
    db::Dataset Table3{Database1}; // gla.db
    db::Dataset Table4{Database2}; // comp.DB
};

} // namespace tamdesk::gl
