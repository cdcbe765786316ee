/*
 * Builds the about dialog: a name label, a version label built from kit::GetFileVersion, and an OK
 * button that accepts.
 */
#include "TAboutBox.h"

#include "kit/Version.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tamdesk::launcher {

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    // The texts are set once here; unlike the other forms, this dialog registers no recaption
    // step.
    setWindowTitle(QStringLiteral("About"));
    auto* name = new QLabel(QStringLiteral("Tamdesk"), this);
    name->setObjectName(QStringLiteral("ProductName"));
    auto* version = new QLabel(QStringLiteral("Version ") + kit::GetFileVersion(), this);
    version->setObjectName(QStringLiteral("Version"));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(name);
    layout->addWidget(version);
    layout->addWidget(ok);
}

} // namespace tamdesk::launcher
