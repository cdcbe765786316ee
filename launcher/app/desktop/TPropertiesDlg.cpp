/*
 * Runs the properties dialog for a desktop shortcut button: it shows the button's picture, caption
 * and option and lets the user retype the caption or pick a new bitmap. setButton loads a button's
 * values and clears any earlier icon choice. ChangeIconClick records the chosen file and flags the
 * change, and the caller reads caption() and those after the dialog closes. choosePicture is the
 * file picker behind the icon button.
 */
#include "TPropertiesDlg.h"

#include "l10n/LanguageManager.h"
#include "l10n/StandardCaptions.h"
#include "l10n/Text.h"
#include "ui/Dialogs.h"
#include "ui/Guard.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

namespace tamdesk::launcher::desktop {

QString choosePicture(QWidget* parent, const QString& programFolder)
{
    const QString file = ui::openFileName(parent, QString(), programFolder,
                                          l10n::text("Bitmap image (*.bmp)", "Image bitmap (*.bmp)"));
    // An empty result means the user cancelled or the path is not a regular file.
    return !file.isEmpty() && QFileInfo(file).isFile() ? file : QString();
}

TPropertiesDlg::TPropertiesDlg(const QString& programFolder, QWidget* parent)
    : QDialog(parent), programFolder_(programFolder)
{
    setObjectName(QStringLiteral("PropertiesDlg"));
    preview_ = new QLabel(this);
    preview_->setObjectName(QStringLiteral("Image1"));
    preview_->setFixedSize(41, 41);
    newCaption_ = new QLineEdit(this);
    newCaption_->setObjectName(QStringLiteral("NewCaption"));
    newCaption_->setMaxLength(255);
    option_ = new QLabel(QStringLiteral("Option"), this);
    option_->setObjectName(QStringLiteral("DllLabel"));
    changeIcon_ = new QPushButton(this);
    changeIcon_->setObjectName(QStringLiteral("ChangeIcon"));
    ok_ = new QPushButton(this);
    ok_->setObjectName(QStringLiteral("OKBtn"));
    ok_->setDefault(true);
    cancel_ = new QPushButton(this);
    cancel_->setObjectName(QStringLiteral("CancelBtn"));
    connect(changeIcon_, &QPushButton::clicked, this, [this] { ui::guarded([this] { ChangeIconClick(); }); });
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QGridLayout(this);
    layout->addWidget(preview_, 0, 0, 2, 1);
    layout->addWidget(newCaption_, 0, 1, 1, 2);
    layout->addWidget(option_, 1, 1);
    layout->addWidget(changeIcon_, 1, 2);
    layout->addWidget(ok_, 2, 1);
    layout->addWidget(cancel_, 2, 2);
    newCaption_->setFocus();
    // Captions are set in recaption, which the language manager is given here to call.
    l10n::LanguageManager::instance().registerForm(this, [this] { recaption(); });
}

void TPropertiesDlg::recaption()
{
    setWindowTitle(l10n::text("Properties", "Propriétés"));
    changeIcon_->setText(l10n::text("Change icon", "Changer l'icon"));
    ok_->setText(QStringLiteral("OK"));
    cancel_->setText(l10n::cancelCaption());
}

void TPropertiesDlg::showPreview(const QImage& image)
{
    // The picture is stretched to exactly 41×41, without keeping its aspect ratio.
    preview_->setPixmap(QPixmap::fromImage(image.scaled(41, 41)));
}

void TPropertiesDlg::setButton(const QImage& glyph, const QString& caption, const QString& option)
{
    iconChanged_ = false;
    iconFile_.clear();
    // A null glyph leaves whatever preview was shown before.
    if (!glyph.isNull())
        showPreview(glyph);
    newCaption_->setText(caption);
    option_->setText(option);
}

QString TPropertiesDlg::caption() const { return newCaption_->text(); }

void TPropertiesDlg::ChangeIconClick()
{
    // Cleared first, so cancelling the picker leaves the icon marked unchanged.
    iconChanged_ = false;
    const QString file = choosePicture(this, programFolder_);
    if (file.isEmpty())
        return;
    QImage image(file);
    // A file that cannot be read as a picture leaves the preview as it was but is still recorded
    // as the new icon.
    if (!image.isNull())
        showPreview(image);
    iconFile_ = file;
    iconChanged_ = true;
}

} // namespace tamdesk::launcher::desktop
