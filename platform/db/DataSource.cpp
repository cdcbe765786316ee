/*
 * Links a DataSource to its dataset when built and unlinks it, through setDataset, when destroyed.
 */
#include "db/DataSource.h"

#include "db/Dataset.h"

namespace tamdesk::db {

DataSource::DataSource(Dataset* dataset, QObject* parent) : QObject(parent)
{
    setDataset(dataset);
}

DataSource::~DataSource()
{
    setDataset(nullptr);
}

} // namespace tamdesk::db
