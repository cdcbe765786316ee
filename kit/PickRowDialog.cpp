/*
 * A modal dialog for choosing one row of a dataset by its key, with a search edit above a
 * read-only single-selection grid. Typing in the edit filters the model and makes the first match
 * current; the arrow and page keys are sent on to the grid, so the user can type and move without
 * leaving the edit. OK is enabled only while a row is current, and accepting stores that row's key
 * in chosen_ before closing. load() fills the model and applies any search text already typed.
 */
#include "kit/PickRowDialog.h"

#include "l10n/LanguageManager.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace tamdesk::kit {

PickRowDialog::PickRowDialog(const l10n::Text& caption, std::vector<PickColumn> columns, QWidget* parent)
    : QDialog(parent), model_(std::move(columns))
{
    setObjectName("PickRowDialog");
    setWindowTitle(caption());
    resize(560, 420);

    auto* searchLabel = new QLabel(l10n::text("Search", "Recherche"));
    search_ = new QLineEdit;
    search_->setObjectName("Search_edit");
    searchLabel->setBuddy(search_);
    // The edit's key presses pass through eventFilter() first, which sends the list keys to the
    // grid.
    search_->installEventFilter(this);
    connect(search_, &QLineEdit::textChanged, this, &PickRowDialog::search);

    grid_ = new QTableView;
    grid_->setObjectName("Rows_grid");
    grid_->setModel(&model_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setTabKeyNavigation(false);
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->horizontalHeader()->setStretchLastSection(true);
    // A double click accepts the clicked row, since a click makes it the current row.
    connect(grid_, &QAbstractItemView::doubleClicked, this, [this] { accept(); });
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &PickRowDialog::currentRowChanged);

    const l10n::Language& language = l10n::LanguageManager::instance().currentLanguage();
    ok_ = new QPushButton(language.caption(l10n::MsgButton::Ok));
    ok_->setObjectName("Ok_btn");
    ok_->setDefault(true);
    auto* cancel = new QPushButton(language.caption(l10n::MsgButton::Cancel));
    cancel->setObjectName("Cancel_btn");
    connect(ok_, &QPushButton::clicked, this, &PickRowDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &PickRowDialog::reject);

    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(searchLabel);
    searchRow->addWidget(search_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(searchRow);
    layout->addWidget(grid_, 1);
    layout->addLayout(buttons);

    search_->setFocus();
    // The model is still empty here, so OK starts disabled.
    currentRowChanged();
}

void PickRowDialog::load(db::Dataset& dataset, const PickKey& key)
{
    model_.load(dataset, key);
    // Reapplying the current text filters the new rows as already typed and makes the first of
    // them current.
    search(search_->text());
    grid_->resizeColumnsToContents();
}

void PickRowDialog::search(const QString& text)
{
    model_.setSearchText(text);
    // Making the first match current lets Enter, through the default OK button, pick it at once;
    // with no match the current index is no longer valid, so OK turns off.
    if (model_.rowCount() > 0)
        grid_->setCurrentIndex(model_.index(0, 0));
    currentRowChanged();
}

void PickRowDialog::currentRowChanged()
{
    ok_->setEnabled(grid_->currentIndex().isValid());
}

void PickRowDialog::accept()
{
    const QModelIndex current = grid_->currentIndex();
    // Without a current row the dialog stays open and chosen_ keeps its earlier value.
    if (!current.isValid())
        return;
    chosen_ = model_.keyAt(current.row());
    QDialog::accept();
}

bool PickRowDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The list keys move in the list while the focus stays in the search edit.
    if (watched == search_ && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            // Returning true keeps the key from the edit, which would otherwise handle it too.
            QApplication::sendEvent(grid_, event);
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace tamdesk::kit
