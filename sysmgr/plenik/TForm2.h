#pragma once
// TForm2: the folder chooser of the Tools-menu maintenance: a tree of folders, Ok and Cancel.
#include <QDialog>

class QFileSystemModel;
class QTreeView;

namespace tamdesk::sysmgr {

class TForm2 : public QDialog {
public:
    explicit TForm2(QWidget* parent = nullptr);

    // The folder chosen in the tree (empty when none); `start` is selected when the dialog opens.
    QString chosenFolder() const;
    void setStartFolder(const QString& start);

private:
    QFileSystemModel* folders_;
    QTreeView* tree_;
};

} // namespace tamdesk::sysmgr
