#pragma once
// DataSource: the link between a Dataset and what shows it (widgets, grids, detail datasets). It
// relays the dataset's notifications: the record or the rows changed, the state changed, one field
// changed, and a post is about to write the record (so that what shows it stores pending input).
#include <QObject>

namespace tamdesk::db {

class Dataset;
class Field;

class DataSource : public QObject {
    Q_OBJECT
public:
    explicit DataSource(Dataset* dataset = nullptr, QObject* parent = nullptr);
    ~DataSource() override;

    Dataset* dataset() const { return dataset_; }
    void setDataset(Dataset* dataset);

signals:
    void dataChanged();            // another record is current, or the rows were re-read
    void stateChanged();           // browse, edit, insert, inactive
    void fieldChanged(tamdesk::db::Field* field);
    void updateRecord();           // Post is about to write the record: before beforePost runs

private:
    friend class Dataset;
    Dataset* dataset_ = nullptr;
};

} // namespace tamdesk::db
