#include "TPasswordDlg.h"

#include "l10n/LanguageManager.h"
#include "l10n/Text.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tamdesk::launcher {

TPasswordDlg::TPasswordDlg(QWidget* parent)
    : QDialog(parent), label_(new QLabel(this)), password_(new QLineEdit(this)), ok_(new QPushButton(this)),
      cancel_(new QPushButton(this)), desktop_(new QCheckBox(this))
{
    setObjectName(QStringLiteral("PasswordDlg"));
    password_->setObjectName(QStringLiteral("Password"));
    password_->setEchoMode(QLineEdit::Password);
    ok_->setObjectName(QStringLiteral("OKBtn"));
    ok_->setDefault(true);
    cancel_->setObjectName(QStringLiteral("CancelBtn"));
    desktop_->setObjectName(QStringLiteral("DesktopCheckBox"));
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QGridLayout(this);
    layout->addWidget(label_, 0, 0, 1, 2);
    layout->addWidget(password_, 1, 0, 1, 2);
    layout->addWidget(desktop_, 2, 0, 1, 2);
    layout->addWidget(ok_, 3, 0);
    layout->addWidget(cancel_, 3, 1);
    l10n::LanguageManager::instance().registerForm(this, [this] { recaption(); });
}

void TPasswordDlg::recaption()
{
    setWindowTitle(l10n::text("Password Dialog", "Mot de passe"));
    label_->setText(l10n::text("Enter password:", "Entrez votre mot de passe"));
    ok_->setText(QStringLiteral("OK"));
    cancel_->setText(l10n::text("Cancel", "Annuler"));
    desktop_->setText(l10n::text("Use Standard Desktop", "Utiliser le bureau standard"));
}

QString TPasswordDlg::password() const { return password_->text(); }

void TPasswordDlg::clearPassword() { password_->clear(); }

bool TPasswordDlg::standardDesktop() const { return desktop_->isChecked(); }

void TPasswordDlg::showEvent(QShowEvent* event)
{
    password_->clear();
    password_->setFocus();
    QDialog::showEvent(event);
}

} // namespace tamdesk::launcher
