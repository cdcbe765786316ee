#pragma once
// Trn50_dm: the company's database with its control record (the ledger's current period) and the data
// root's database with the companies, open from the first activation to Exit. The statement run reads
// the templates, their tags and each chosen company's accounts itself, and writes nothing.
#include "db/Database.h"
#include "db/Dataset.h"

#include <QObject>

#include <filesystem>
#include <string>

namespace tamdesk::gl {

class Trn50_dm : public QObject {
public:
    explicit Trn50_dm(db::Owner& owner);

    void open(const std::filesystem::path& companyFolder, const std::filesystem::path& dataRoot);
    void close();

    // The company of the user with this code; `otherwise` when the user is not found.
    int usersCompany(const std::string& userCode, int otherwise);

    db::Database Database1; // the company folder
    db::Database Database2; // the data root
    db::Dataset Table1{Database1};
};

} // namespace tamdesk::gl
