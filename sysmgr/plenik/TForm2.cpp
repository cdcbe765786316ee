/*
 * A modal folder chooser over a file-system model that lists folders only, with Ok accepting and
 * Cancel rejecting. Callers set the start folder, run exec(), then read the path of the tree's
 * current row.
 */
#include "TForm2.h"

#include "l10n/Text.h"

#include <QDir>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace tamdesk::sysmgr {

TForm2::TForm2(QWidget* parent) : QDialog(parent)
{
    setObjectName("TForm2");
    setWindowTitle("Browse");
    auto* layout = new QVBoxLayout(this);
    folders_ = new QFileSystemModel(this);
    // Only folders are listed, and the . and .. entries are left out.
    folders_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    folders_->setRootPath(QDir::rootPath());
    tree_ = new QTreeView;
    tree_->setObjectName("DirectoryListBox1");
    tree_->setModel(folders_);
    // Columns from 1 on are hidden, leaving only the name column.
    for (int column = 1; column < folders_->columnCount(); ++column)
        tree_->hideColumn(column);
    layout->addWidget(tree_);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton("Ok");
    ok->setObjectName("Ok_btn");
    auto* cancel = new QPushButton("Cancel");
    cancel->setObjectName("Cancel_btn");
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString TForm2::chosenFolder() const
{
    return folders_->filePath(tree_->currentIndex());
}

void TForm2::setStartFolder(const QString& start)
{
    // A blank start opens the tree on the home folder.
    const QModelIndex index = folders_->index(start.isEmpty() ? QDir::homePath() : start);
    tree_->setCurrentIndex(index);
    tree_->scrollTo(index);
}

} // namespace tamdesk::sysmgr
