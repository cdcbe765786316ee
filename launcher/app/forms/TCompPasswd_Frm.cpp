/*
 * Builds the password prompt: a label, a masked entry and OK/Cancel. The caller runs the dialog
 * and reads password() after it is accepted. The captions are re-set by recaption whenever the
 * language manager calls it.
 */
#include "TCompPasswd_Frm.h"

#include "l10n/LanguageManager.h"
#include "l10n/Text.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tamdesk::launcher {

TCompPasswd_Frm::TCompPasswd_Frm(QWidget* parent)
    : QDialog(parent), label_(new QLabel(this)), password_(new QLineEdit(this)), ok_(new QPushButton(this)),
      cancel_(new QPushButton(this))
{
    setObjectName(QStringLiteral("CompPasswd_Frm"));
    password_->setObjectName(QStringLiteral("Password"));
    // Password echo hides the typed characters; password() still returns the real text.
    password_->setEchoMode(QLineEdit::Password);
    ok_->setObjectName(QStringLiteral("OKBtn"));
    ok_->setDefault(true);
    cancel_->setObjectName(QStringLiteral("CancelBtn"));
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QGridLayout(this);
    layout->addWidget(label_, 0, 0, 1, 2);
    layout->addWidget(password_, 1, 0, 1, 2);
    layout->addWidget(ok_, 2, 0);
    layout->addWidget(cancel_, 2, 1);
    // The constructor only registers recaption here; it does not call it itself.
    l10n::LanguageManager::instance().registerForm(this, [this] { recaption(); });
}

void TCompPasswd_Frm::recaption()
{
    setWindowTitle(l10n::text("Password", "Mot de passe"));
    label_->setText(l10n::text("Enter password:", "Entrez le mot de passe"));
    ok_->setText(QStringLiteral("OK"));
    // Cancel is translated here directly, while the other forms take the caption from
    // cancelCaption.
    cancel_->setText(l10n::text("Cancel", "Annuler"));
}

// The text is returned untrimmed and may be empty; this form does no checking of its own.
QString TCompPasswd_Frm::password() const { return password_->text(); }

} // namespace tamdesk::launcher
