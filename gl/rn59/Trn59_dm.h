#pragma once
// Trn59_dm: the definitions of the domain in the data root, and the company's database that the
// report reads, both open from the first activation to Exit.
#include "db/Database.h"
#include "db/Dataset.h"

#include <QObject>

#include <filesystem>

namespace tamdesk::gl {

class Trn59_dm : public QObject {
public:
    explicit Trn59_dm(db::Owner& owner);

    void open(const std::filesystem::path& dataRoot, const std::string& definitions,
              const std::filesystem::path& companyFolder);
    void close();

    db::Database Database1; // the data root
    db::Dataset Table1{Database1};
    db::Database Company;
};

} // namespace tamdesk::gl
