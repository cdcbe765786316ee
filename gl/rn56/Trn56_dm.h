#pragma once
// Trn56_dm: the company's database, open from the first activation to Exit; the report reads the
// chart of accounts through it.
#include "db/Database.h"

#include <QObject>

#include <filesystem>

namespace tamdesk::gl {

class Trn56_dm : public QObject {
public:
    explicit Trn56_dm(db::Owner& owner);

    void open(const std::filesystem::path& companyFolder);
    void close();

    db::Database Database1;
};

} // namespace tamdesk::gl
