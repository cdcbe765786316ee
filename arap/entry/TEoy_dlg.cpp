#include "TEoy_dlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tamdesk::arap {

TEoy_dlg::TEoy_dlg(l10n::Text caption, QWidget* parent, l10n::Text notice) : QDialog(parent)
{
    setObjectName("TEoy_dlg");
    setWindowTitle(caption());
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel;
    text->setObjectName("Label1");
    text->setText(notice());
    layout->addWidget(text);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName("OKBtn");
    ok->setDefault(true);
    row->addWidget(ok);
    row->addStretch(1);
    layout->addLayout(row);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

} // namespace tamdesk::arap
