#pragma once
// The kit's data grid: shows its data source's dataset (read through the engine's grid model,
// which reads only the rows in view), makes the clicked row the dataset's current record, and
// reports every mouse press through OnMouseDown after its own handling, also a press that starts
// a row selection, so that a drag can start from any cell.
#include "db/DataSource.h"

#include <QPointer>
#include <QTableView>
#include <memory>

namespace tamdesk::kit {

class TTamborelDBGrid : public QTableView {
    Q_OBJECT
public:
    explicit TTamborelDBGrid(QWidget* parent = nullptr);
    ~TTamborelDBGrid() override;

    db::DataSource* DataSource() const { return source_; }
    void setDataSource(db::DataSource* source);

    struct Column {
        QString field;
        QString title;
        int width = 0; // in average characters; 0 keeps the default
    };
    void setColumns(std::vector<Column> columns);

signals:
    void OnMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint position);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    class Model;
    void datasetChanged();
    void rowChosen(int row);
    void showColumns();

    QPointer<db::DataSource> source_;
    std::unique_ptr<Model> model_;
    std::vector<Column> columns_;
    bool moving_ = false; // the grid itself is moving the dataset
};

} // namespace tamdesk::kit
