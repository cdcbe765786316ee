#include "Tplenik_dm.h"

namespace tamdesk::sysmgr {

Tplenik_dm::Tplenik_dm(db::Owner& owner) : Database1(owner)
{
    setObjectName("Tplenik_dm");
    Table1.setTableName("apps");
    // A new entry is an outside program until it is marked as a module library.
    Table1.onNewRecord = [](db::Dataset& table) { table.field("Application_type").setAsBoolean(false); };
}

void Tplenik_dm::open(const std::filesystem::path& dataRoot)
{
    Database1.setPath(dataRoot);
    Database1.open();
    Table1.open();
}

void Tplenik_dm::close()
{
    Table1.close();
    if (Database1.isOpen())
        Database1.close();
}

QStringList Tplenik_dm::componentNames() const
{
    QStringList names{"Database1", "Table1", "DataSource1", "Mypopup"};
    for (const auto& field : Table1.fields())
        names << QStringLiteral("Table1") + QString::fromStdString(field->name());
    return names;
}

} // namespace tamdesk::sysmgr
