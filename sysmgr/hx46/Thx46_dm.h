#pragma once
// Thx46_dm: the data root (users and companies), connected from the first activation to Exit.
#include "db/Database.h"

#include <QObject>

#include <filesystem>

namespace tamdesk::sysmgr {

class Thx46_dm : public QObject {
public:
    explicit Thx46_dm(db::Owner& owner);

    void open(const std::filesystem::path& dataRoot);
    void close();

    db::Database Database1;
};

} // namespace tamdesk::sysmgr
