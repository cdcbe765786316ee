/*
 * Builds a small dialog with the given caption: a two-language notice above a centred default OK
 * button. OK accepts the dialog.
 */
#include "TEoy_dlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tamdesk::arap {

TEoy_dlg::TEoy_dlg(l10n::Text caption, QWidget* parent) : QDialog(parent)
{
    setObjectName("TEoy_dlg");
    // The caption is a text object called to get its wording.
    setWindowTitle(caption());
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel;
    text->setObjectName("Label1");
    text->setText(l10n::text("The end of year procedure for the G/L \nmodule has not been performed.  ",
                             "La procédure de fin d'année pour le \nGrand Livre n'a pas été effectuée."));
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
