/*
 * Builds the tip dialog: a wrapped text label, the "do not show again" check box and OK, stacked
 * top to bottom. OK accepts the dialog, and the caller then reads doNotShowAgain. Captions are set
 * by recaption through the language manager's registration.
 */
#include "TTipsDlg.h"

#include "l10n/LanguageManager.h"
#include "l10n/Text.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tamdesk::launcher {

TTipsDlg::TTipsDlg(QWidget* parent)
    : QDialog(parent), text_(new QLabel(this)), ok_(new QPushButton(this)), checkBox_(new QCheckBox(this))
{
    setObjectName(QStringLiteral("TipsDlg"));
    // Without word wrap the long tip would widen the dialog to a single line.
    text_->setWordWrap(true);
    ok_->setObjectName(QStringLiteral("OKBtn"));
    checkBox_->setObjectName(QStringLiteral("CheckBox1"));
    // OK is the only button, and it accepts; the check box can be read whichever way the dialog
    // closed.
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addWidget(checkBox_);
    layout->addWidget(ok_);
    l10n::LanguageManager::instance().registerForm(this, [this] { recaption(); });
}

void TTipsDlg::recaption()
{
    setWindowTitle(l10n::text("Tip", "Astuce"));
    // Both texts are plain sentences. l10n::text picks the one for the language in force.
    text_->setText(l10n::text(
        "Welcome to your desktop. Every option of the menus starts in its own window; the Options "
        "menu changes the company, the printer and the language.",
        "Bienvenue sur votre bureau. Chaque option des menus s'ouvre dans sa propre fenêtre; le menu "
        "Options change la compagnie, l'imprimante et la langue."));
    ok_->setText(QStringLiteral("OK"));
    checkBox_->setText(l10n::text("Do not show this tip again", "Ne plus afficher cet aide"));
}

bool TTipsDlg::doNotShowAgain() const { return checkBox_->isChecked(); }

} // namespace tamdesk::launcher
