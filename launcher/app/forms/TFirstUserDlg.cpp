/*
 * Builds the dialog that creates the first user, asking for a code, a name and a password typed
 * twice. OK runs okClick, which accepts only when the code, name and password are filled and the
 * two passwords match; otherwise it shows a message and focuses the field to correct. The caller
 * reads code, name and password after the dialog is accepted. The captions come from recaption
 * through the language manager.
 */
#include "TFirstUserDlg.h"

#include "l10n/LanguageManager.h"
#include "l10n/StandardCaptions.h"
#include "l10n/Text.h"
#include "ui/Dialogs.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tamdesk::launcher {

TFirstUserDlg::TFirstUserDlg(QWidget* parent)
    : QDialog(parent), intro_(new QLabel(this)), codeLabel_(new QLabel(this)), nameLabel_(new QLabel(this)),
      passwordLabel_(new QLabel(this)), confirmLabel_(new QLabel(this)), code_(new QLineEdit(this)),
      name_(new QLineEdit(this)), password_(new QLineEdit(this)), confirm_(new QLineEdit(this)),
      ok_(new QPushButton(this)), cancel_(new QPushButton(this))
{
    setObjectName(QStringLiteral("FirstUserDlg"));
    intro_->setWordWrap(true);
    code_->setObjectName(QStringLiteral("UserCode"));
    // The entries cap the code at 10 characters and the name at 30 while typing.
    code_->setMaxLength(10);
    name_->setObjectName(QStringLiteral("UserName"));
    name_->setMaxLength(30);
    password_->setObjectName(QStringLiteral("Password"));
    password_->setEchoMode(QLineEdit::Password);
    confirm_->setObjectName(QStringLiteral("Confirmation"));
    confirm_->setEchoMode(QLineEdit::Password);
    ok_->setObjectName(QStringLiteral("OKBtn"));
    ok_->setDefault(true);
    cancel_->setObjectName(QStringLiteral("CancelBtn"));
    // OK goes through okClick rather than straight to accept, so an invalid entry keeps the dialog
    // open.
    connect(ok_, &QPushButton::clicked, this, [this] { okClick(); });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    auto* form = new QFormLayout(this);
    form->addRow(intro_);
    form->addRow(codeLabel_, code_);
    form->addRow(nameLabel_, name_);
    form->addRow(passwordLabel_, password_);
    form->addRow(confirmLabel_, confirm_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    form->addRow(buttons);
    l10n::LanguageManager::instance().registerForm(this, [this] { recaption(); });
}

void TFirstUserDlg::recaption()
{
    setWindowTitle(l10n::text("First user", "Premier usager"));
    intro_->setText(l10n::text("No user has been created yet. Enter the first user, who will have every right.",
                               "Aucun usager n'a encore été créé. Entrez le premier usager, qui aura tous les droits."));
    codeLabel_->setText(l10n::text("User code", "Code de l'usager"));
    nameLabel_->setText(l10n::text("User name", "Nom de l'usager"));
    passwordLabel_->setText(l10n::text("Password", "Mot de passe"));
    confirmLabel_->setText(l10n::text("Confirm password", "Confirmez le mot de passe"));
    ok_->setText(QStringLiteral("OK"));
    cancel_->setText(l10n::cancelCaption());
}

// The code and name are trimmed, so an entry of only spaces counts as empty in okClick. The
// password is kept exactly as typed, including any spaces.
QString TFirstUserDlg::code() const { return code_->text().trimmed(); }
QString TFirstUserDlg::name() const { return name_->text().trimmed(); }
QString TFirstUserDlg::password() const { return password_->text(); }

void TFirstUserDlg::okClick()
{
    // The first empty field in the order code, name, password gets the focus. With both the name
    // and the password empty, the name is the one chosen.
    QLineEdit* missing = code().isEmpty() ? code_ : name().isEmpty() ? name_ : password().isEmpty() ? password_ : nullptr;
    if (missing) {
        ui::showMessage(l10n::text("A field was not properly filled in", "Un champ n'a pas été bien complété"));
        missing->setFocus();
        return;
    }
    // The confirmation is checked only after all three fields are filled. The two raw texts are
    // compared, so a trailing space makes them differ.
    if (password_->text() != confirm_->text()) {
        ui::showMessage(l10n::text("The two passwords are not the same.", "Les deux mots de passe ne sont pas identiques."));
        // Only the confirmation is cleared; the password is kept so the user types the
        // confirmation again.
        confirm_->clear();
        confirm_->setFocus();
        return;
    }
    accept();
}

} // namespace tamdesk::launcher
