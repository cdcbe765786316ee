// The grid model reads blocks of rows around those asked for, never the whole table.
#include "EngineFixture.h"

#include "db/DataSource.h"
#include "db/Dataset.h"
#include "db/DatasetModel.h"
#include "db/Transaction.h"

using namespace tamdesk::db;
using namespace tamdesk::db::test;

TEST_F(EngineTest, GridModelReadsOnlyTheRowsAskedFor)
{
    constexpr int rows = 2000;
    db->catalogue().create({"big", {{"No", FieldType::Integer}, {"Name", FieldType::String, 10}}, {"No"}, {}, false});
    {
        Table big(*db, "big");
        Transaction t(*db);
        for (int i = 0; i < rows; ++i)
            big.insert({i, "N" + std::to_string(i)});
        t.commit();
    }
    Dataset ds(*db);
    ds.setTableName("big");
    ds.open();
    ds.moveBy(7);
    DatasetModel model(ds);
    DataSource source(&ds);
    int notified = 0;
    QObject::connect(&source, &DataSource::dataChanged, [&] { ++notified; });
    ASSERT_EQ(model.rowCount(), rows);
    ASSERT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Name");

    const struct {
        int row;
        int cached; // rows held after reading it
    } reads[] = {
        {0, DatasetModel::BlockSize},        {63, DatasetModel::BlockSize},
        {64, 2 * DatasetModel::BlockSize},   {1500, DatasetModel::BlockSize}, // a block around 1500
        {1467, 2 * DatasetModel::BlockSize}, {1999, DatasetModel::BlockSize},
        {1950, DatasetModel::BlockSize},
    };
    for (const auto& r : reads) {
        EXPECT_EQ(model.data(model.index(r.row, 0)).toString(), QString::number(r.row));
        EXPECT_EQ(model.data(model.index(r.row, 1)).toString(), "N" + QString::number(r.row));
        EXPECT_EQ(model.cachedRows(), r.cached) << r.row;
    }
    EXPECT_EQ(ds.field("No").asInteger(), 7); // the cursor is back where it was
    EXPECT_EQ(notified, 0);                    // and forms bound to it saw nothing move
}
