/*
 * Builds the year end's error dialog: a word-wrapped teal label named Memo1, whose text the caller
 * sets through memo(), above a default OK button named BitBtn1 that accepts the dialog.
 */
#include "TError_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tamdesk::gl {

TError_dialog::TError_dialog(QWidget* parent) : QDialog(parent)
{
    setObjectName("TError_dialog");
    setWindowTitle("Error");
    memo_ = new QLabel;
    memo_->setObjectName("Memo1");
    memo_->setWordWrap(true);
    memo_->setStyleSheet("background-color: teal; color: white; padding: 8px;");
    memo_->setMinimumSize(320, 80);
    auto* ok = new QPushButton("OK");
    ok->setObjectName("BitBtn1");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(memo_);
    layout->addWidget(ok, 0, Qt::AlignCenter);
}

} // namespace tamdesk::gl
