#pragma once
// Trn41_dm: the chart of accounts (glm) of the company, an edited cursor and a second one for
// testing typed numbers, and the data root, whose company list names the retained-earnings account.
#include "db/DataSource.h"
#include "db/Database.h"
#include "db/Dataset.h"

#include <QObject>
#include <QString>

#include <filesystem>

namespace tamdesk::gl {

class Trn41_dm : public QObject {
    Q_OBJECT
public:
    explicit Trn41_dm(db::Owner& owner);

    void open(const std::filesystem::path& companyFolder, const std::filesystem::path& dataRoot);
    void close();

    // A new account: the given type word and 0 in every amount column.
    void newAccountDefaults(const QString& type);

    db::Database Database1;
    db::Database DataRoot;
    db::Dataset Table1{Database1};
    db::Dataset Table2{Database1};
    db::DataSource DataSource1{&Table1};
};

} // namespace tamdesk::gl
