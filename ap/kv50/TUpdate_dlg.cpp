/*
 * Asks, once printing is over, whether to post the cheques. The constructor lays out a centred
 * teal label above Ok and Cancel a single time. confirmed() then fills in the title, the text and
 * both button captions in the language current at the moment of the call, and shows the dialog
 * modally. Because the text is set again on each call, the same instance can be shown again after
 * the language changes.
 */
#include "TUpdate_dlg.h"

#include "l10n/LanguageManager.h"
#include "l10n/Text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tamdesk::ap {

namespace {

// The dialog's text, a line each, as it is shown (blanks included).
const l10n::Text updateLines[] = {
    {"The cheques have been printed.  Click ", "Les chèques ont été imprimés.  "},
    {"the Ok button to proceed with the ", "Cliquez sur Ok pour procéder à la "},
    {"update.  Click the Cancel button to ", "mise à jour.  Cliquez sur Cancel pour "},
    {"exit this option.  If you choose to ", "quitter cette option.  Si vous "},
    {"cancel, the cheques will not be ", "choisissez Cancel les chèques ne "},
    {"updated!!!", "seront pas mis à jour."},
};

} // namespace

TUpdate_dlg::TUpdate_dlg(QWidget* parent) : QDialog(parent)
{
    setObjectName("Update_dlg");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    text_ = new QLabel;
    text_->setObjectName("Update_text");
    text_->setAlignment(Qt::AlignCenter);
    text_->setStyleSheet("background-color: teal; color: white; font-weight: bold; padding: 12px;");
    ok_ = new QPushButton;
    ok_->setObjectName("Ok_btn");
    ok_->setDefault(true);
    cancel_ = new QPushButton;
    cancel_->setObjectName("Cancel_btn");
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addLayout(buttons);
}

bool TUpdate_dlg::confirmed()
{
    setWindowTitle(l10n::text("End of printing", "Fin d'impression"));
    QStringList lines;
    // Each entry gives its text in the current language, and joining them with newlines keeps the
    // breaks and trailing blanks exactly as the array holds them.
    for (const l10n::Text& line : updateLines)
        lines << line();
    text_->setText(lines.join(u'\n'));
    const l10n::Language& language = l10n::LanguageManager::instance().currentLanguage();
    ok_->setText(language.caption(l10n::MsgButton::Ok));
    cancel_->setText(language.caption(l10n::MsgButton::Cancel));
    // Focus goes back to Ok on every showing, whichever button had it the last time.
    ok_->setFocus();
    // Blocks until Ok accepts or Cancel rejects, and only Ok gives true.
    return exec() == QDialog::Accepted;
}

} // namespace tamdesk::ap
