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

// The model reads beside the cursor: a record being edited is neither posted nor moved, and shows
// as typed; filtered rows and calculated fields read as the dataset reads them, and the current
// record's calculated fields are left as they were.
TEST_F(EngineTest, GridModelLeavesTheRecordBeingEditedAlone)
{
    db->catalogue().create({"few", {{"No", FieldType::Integer}, {"Name", FieldType::String, 10}}, {"No"}, {}, false});
    {
        Table few(*db, "few");
        for (int i = 0; i < 10; ++i)
            few.insert({i, "N" + std::to_string(i)});
    }
    Dataset ds(*db);
    ds.setTableName("few");
    ds.addCalculatedField({"Twice", FieldType::Integer, 0, false, FieldKind::Calculated});
    ds.onCalcFields = [](Dataset& d) { d.field("Twice").setAsInteger(d.field("No").asInteger() * 2); };
    ds.onFilterRecord = [](Dataset& d) { return d.field("No").asInteger() % 2 == 0; };
    ds.setFiltered(true);
    ds.open();
    int posts = 0;
    ds.beforePost = [&](Dataset&) { ++posts; };
    ds.next(); // No 2
    ds.edit();
    ds.field("Name").setAsText("typed");
    DatasetModel model(ds);
    ASSERT_EQ(model.rowCount(), 5);
    for (int row = 0; row < 5; ++row) {
        EXPECT_EQ(model.data(model.index(row, 0)).toString(), QString::number(2 * row));
        EXPECT_EQ(model.data(model.index(row, 2)).toString(), QString::number(4 * row));
    }
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), "typed");
    EXPECT_EQ(model.data(model.index(2, 1)).toString(), "N4");
    EXPECT_EQ(posts, 0);
    EXPECT_EQ(ds.state(), DatasetState::Edit);
    EXPECT_EQ(ds.field("No").asInteger(), 2);
    EXPECT_EQ(ds.field("Twice").asInteger(), 4);
    EXPECT_EQ(ds.field("Name").asText(), "typed");
    ds.cancel();

    ds.append(); // shown below the stored rows until it is posted
    ds.field("No").setAsInteger(11);
    model.refresh();
    ASSERT_EQ(model.rowCount(), 6);
    EXPECT_EQ(model.data(model.index(5, 0)).toString(), "11");
    EXPECT_EQ(model.data(model.index(4, 0)).toString(), "8");
    EXPECT_EQ(posts, 0);
    EXPECT_EQ(ds.state(), DatasetState::Insert);
}

// Rows read again without a reset show what was posted meanwhile, as long as their number holds.
TEST_F(EngineTest, GridModelReadsItsRowsAgainWithoutAReset)
{
    db->catalogue().create({"few", {{"No", FieldType::Integer}, {"Name", FieldType::String, 10}}, {"No"}, {}, false});
    {
        Table few(*db, "few");
        for (int i = 0; i < 3; ++i)
            few.insert({i, "N" + std::to_string(i)});
    }
    Dataset ds(*db);
    ds.setTableName("few");
    ds.open();
    DatasetModel model(ds);
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), "N1");
    int resets = 0;
    int changes = 0;
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });
    QObject::connect(&model, &QAbstractItemModel::dataChanged, [&] { ++changes; });
    ds.next();
    ds.edit();
    ds.field("Name").setAsText("typed");
    ds.post();
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), "N1") << "read before the post";
    EXPECT_TRUE(model.reread());
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), "typed");
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(changes, 1);

    ds.append();
    ds.field("No").setAsInteger(9);
    ds.post();
    EXPECT_FALSE(model.reread()) << "one more row: only a refresh shows it";
    EXPECT_EQ(model.rowCount(), 3);
}
