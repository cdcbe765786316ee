#pragma once
// Tmz45_dm: the two registers, read only. Each register's documents are a table in the order of
// its descending number index, so that a history of any length opens at once and numbers list as
// text, newest first ("9" before "10"); the lines and the client of the document chosen follow it.
#include "RegisterSide.h"

#include "db/DataSource.h"
#include "db/Database.h"
#include "db/Dataset.h"

#include <QObject>

#include <filesystem>

namespace tamdesk::inv {

// One register's datasets: its documents, the lines of the document chosen and its client.
struct RegisterData {
    RegisterData(db::Database& database, const RegisterSide& side);
    void open();
    void close();
    // The e-mail address of the chosen document's client; empty without a client row.
    QString clientEmail() const;

    const RegisterSide& side;
    db::Dataset Documents;
    db::DataSource DocumentSource{&Documents};
    db::Dataset Lines;
    db::DataSource LineSource{&Lines};
    db::Dataset Client;
    db::DataSource ClientSource{&Client};
};

class Tmz45_dm : public QObject {
public:
    explicit Tmz45_dm(db::Owner& owner);

    void open(const std::filesystem::path& companyFolder);
    void close();

    db::Database Database1;
    RegisterData Current{Database1, currentRegister()};
    RegisterData History{Database1, historyRegister()};
};

} // namespace tamdesk::inv
