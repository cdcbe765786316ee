#pragma once
// The purge of orders and quotes' data: the headers of one type (orders or quotes) in number
// order, and the client of the header shown.
#include "inv/documents/DocumentRecords.h"

#include "db/DataSource.h"
#include "db/Database.h"
#include "db/Dataset.h"

#include <QObject>

namespace tamdesk::inv {

class Tmz47_dm : public QObject {
public:
    explicit Tmz47_dm(db::Owner& owner);

    // Opens the tables on the company's folder, showing the headers of `type`.
    void open(const std::filesystem::path& companyFolder, DocumentType type);
    void close();
    // Shows the headers of another type, from its first.
    void showType(DocumentType type);
    // The headers read again, the one of `key` or else the next after it current.
    void showFrom(const std::string& doc, const std::string& number);
    // The number of the header shown; empty when none of the type is left.
    std::string currentNumber() const;

    db::Database Database1;
    db::Dataset Table1; // fahdr, one type
    db::Dataset Table3; // cli, the client of the header shown
    db::DataSource DataSource1;
    db::DataSource DataSource3;
};

} // namespace tamdesk::inv
