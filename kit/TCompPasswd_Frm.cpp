/*
 * Builds the company password dialog from shared password parts and lays them out. It registers
 * with the language manager, which calls recaption to set the texts in the current language.
 * password returns what was typed.
 */
#include "kit/TCompPasswd_Frm.h"

#include "kit/PasswordParts.h"

#include "l10n/LanguageManager.h"
#include "l10n/StandardCaptions.h"
#include "l10n/Text.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tamdesk::kit {

TCompPasswd_Frm::TCompPasswd_Frm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CompPasswd_Frm"));
    const PasswordParts parts = makePasswordParts(this);
    label_ = parts.prompt;
    password_ = parts.password;
    ok_ = parts.ok;
    cancel_ = parts.cancel;

    auto* layout = new QGridLayout(this);
    // The prompt and the password edit span both grid columns, with OK and Cancel side by side
    // below them.
    layout->addWidget(label_, 0, 0, 1, 2);
    layout->addWidget(password_, 1, 0, 1, 2);
    layout->addWidget(ok_, 2, 0);
    layout->addWidget(cancel_, 2, 1);
    l10n::LanguageManager::instance().registerForm(this, [this] { recaption(); });
}

void TCompPasswd_Frm::recaption()
{
    setWindowTitle(l10n::text("Password", "Mot de passe"));
    label_->setText(l10n::text("Enter password:", "Entrez le mot de passe"));
    // "OK" is the same text in either language.
    ok_->setText(QStringLiteral("OK"));
    cancel_->setText(l10n::cancelCaption());
}

QString TCompPasswd_Frm::password() const { return password_->text(); }

} // namespace tamdesk::kit
