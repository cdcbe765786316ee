/*
 * Makes the four shared password controls as children of the dialog, so the dialog owns and frees
 * them; the password edit hides its text, OK is the default button, and the two buttons accept or
 * reject the dialog.
 */
#include "PasswordParts.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tamdesk::kit {

PasswordParts makePasswordParts(QDialog* dialog)
{
    PasswordParts parts{new QLabel(dialog), new QLineEdit(dialog), new QPushButton(dialog), new QPushButton(dialog)};
    parts.password->setObjectName(QStringLiteral("Password"));
    parts.password->setEchoMode(QLineEdit::Password);
    parts.ok->setObjectName(QStringLiteral("OKBtn"));
    parts.ok->setDefault(true);
    parts.cancel->setObjectName(QStringLiteral("CancelBtn"));
    QObject::connect(parts.ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(parts.cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return parts;
}

} // namespace tamdesk::kit
