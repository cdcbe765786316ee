#pragma once
// Trn48_dm: the company's database and its control record (the ledger's current period), open
// from the first activation to Exit. The accounts are read by the report's build.
#include "db/Database.h"
#include "db/Dataset.h"

#include <QObject>

#include <filesystem>

namespace tamdesk::gl {

class Trn48_dm : public QObject {
public:
    explicit Trn48_dm(db::Owner& owner);

    void open(const std::filesystem::path& companyFolder);
    void close();

    db::Database Database1;
    db::Dataset Table1{Database1};
};

} // namespace tamdesk::gl
