/*
 * Two modal dialogs used while a company is created. TUpdateForm only accepts or rejects.
 * TCopy_data runs a creation callback from both of its buttons, with or without default data. It
 * feeds the callback's percentages to its progress bar and ends Accepted or Rejected according to
 * what ui::guarded reports for the creation.
 */
#include "CreationDialogs.h"

#include "l10n/StandardCaptions.h"
#include "l10n/Text.h"
#include "ui/Guard.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace tamdesk::sysmgr {

TUpdateForm::TUpdateForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("TUpdateForm");
    // CustomizeWindowHint without other hints leaves the frame with no title-bar buttons, so
    // Proceed or Cancel closes it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint);
    auto* layout = new QVBoxLayout(this);
    auto* picture = new QLabel;
    picture->setObjectName("Image1");
    picture->setMinimumSize(320, 160);
    picture->setStyleSheet("background: teal;");
    layout->addWidget(picture);
    auto* buttons = new QHBoxLayout;
    proceed_ = new QPushButton;
    proceed_->setObjectName("Proceed_btn");
    // Enter proceeds.
    proceed_->setDefault(true);
    cancel_ = new QPushButton;
    cancel_->setObjectName("Cancel_btn");
    buttons->addWidget(proceed_);
    buttons->addWidget(cancel_);
    layout->addLayout(buttons);
    // accept and reject set the result that the caller's exec() returns.
    connect(proceed_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void TUpdateForm::applyCaptions()
{
    proceed_->setText(l10n::text("Proceed", "Débuter"));
    cancel_->setText(l10n::cancelCaption());
}

TCopy_data::TCopy_data(QWidget* parent) : QDialog(parent)
{
    setObjectName("TCopy_data");
    auto* layout = new QVBoxLayout(this);
    memo_ = new QLabel;
    memo_->setObjectName("Memo1");
    memo_->setWordWrap(true);
    memo_->setAlignment(Qt::AlignCenter);
    memo_->setStyleSheet("background: teal; color: white; font-weight: bold; font-size: 16px;");
    layout->addWidget(memo_);
    progress_ = new QProgressBar;
    progress_->setObjectName("ProgressBar1");
    progress_->setRange(0, 100);
    progress_->setValue(0);
    layout->addWidget(progress_);
    auto* buttons = new QHBoxLayout;
    ok_ = new QPushButton("OK");
    ok_->setObjectName("Ok_btn");
    ok_->setDefault(true);
    cancel_ = new QPushButton;
    cancel_->setObjectName("Cancel_btn");
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    layout->addLayout(buttons);
    // Cancel also creates the company, only without the default data; neither button backs out of
    // the creation.
    connect(ok_, &QPushButton::clicked, this, [this] { create(true); });
    connect(cancel_, &QPushButton::clicked, this, [this] { create(false); });
}

void TCopy_data::applyCaptions()
{
    setWindowTitle(l10n::text("Copy default data to new company", "Copier les données pas défaut"));
    memo_->setText(l10n::text("This procedure will copy all of the default data to the newly created company.",
                              "Cette procédure copie tous les données par défaut à la nouvelle compagnie."));
    cancel_->setText(l10n::cancelCaption());
}

bool TCopy_data::run(Creation creation)
{
    // Stores the callback for create(), which the buttons call during exec().
    creation_ = std::move(creation);
    // Clears the progress left over from an earlier run.
    progress_->setValue(0);
    return exec() == QDialog::Accepted;
}

void TCopy_data::create(bool withDefaultData)
{
    // Both buttons stay disabled while processEvents runs inside the creation, so a second
    // creation cannot start.
    ok_->setEnabled(false);
    cancel_->setEnabled(false);
    const QString caption = windowTitle();
    setWindowTitle(l10n::text("Creating new company...", "Créer une nouvelle compagnie..."));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The result of ui::guarded around the creation decides whether the dialog ends Accepted.
    const bool made = ui::guarded([&] {
        creation_(withDefaultData, [this](int percent) {
            progress_->setValue(percent);
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    });
    // Cursor, title and buttons are put back before done(), so the next run() starts from a usable
    // dialog.
    QApplication::restoreOverrideCursor();
    setWindowTitle(caption);
    ok_->setEnabled(true);
    cancel_->setEnabled(true);
    done(made ? QDialog::Accepted : QDialog::Rejected);
}

} // namespace tamdesk::sysmgr
