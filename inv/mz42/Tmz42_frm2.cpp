#include "Tmz42_frm2.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tamdesk::inv {

Tmz42_frm2::Tmz42_frm2(QWidget* parent) : QDialog(parent)
{
    setObjectName("Tmz42_frm2");
    setWindowTitle(caption());
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(notice());
    text->setObjectName("Label1");
    layout->addWidget(text);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName("OKBtn");
    ok->setDefault(true);
    row->addWidget(ok);
    row->addStretch(1);
    layout->addLayout(row);
    connect(ok, &QPushButton::clicked, this, &Tmz42_frm2::OKBtnClick);
}

void Tmz42_frm2::OKBtnClick()
{
    accept();
}

} // namespace tamdesk::inv
