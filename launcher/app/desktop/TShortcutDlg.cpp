/*
 * Builds the dialog that asks which option a new desktop shortcut starts. The caller fills the
 * list with setOptions, may preselect a line with choose, runs the dialog, and reads chosen back
 * as an index into options(). OK and a double-click on a name both accept the dialog. Captions are
 * set by recaption, which is registered with the language manager.
 */
#include "TShortcutDlg.h"

#include "l10n/LanguageManager.h"
#include "l10n/StandardCaptions.h"
#include "l10n/Text.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace tamdesk::launcher::desktop {

TShortcutDlg::TShortcutDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ShortcutDlg"));
    label_ = new QLabel(this);
    names_ = new QListWidget(this);
    names_->setObjectName(QStringLiteral("OptionNames"));
    ok_ = new QPushButton(this);
    ok_->setObjectName(QStringLiteral("OKBtn"));
    ok_->setDefault(true);
    cancel_ = new QPushButton(this);
    cancel_->setObjectName(QStringLiteral("CancelBtn"));
    // Both OK and a double-click accept without checking that a line is selected, so the caller
    // must handle chosen() returning -1.
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(names_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);

    auto* layout = new QGridLayout(this);
    layout->addWidget(label_, 0, 0, 1, 2);
    layout->addWidget(names_, 1, 0, 1, 2);
    layout->addWidget(ok_, 2, 0);
    layout->addWidget(cancel_, 2, 1);
    resize(420, 360);
    // Focus starts on the list, so the arrow keys move through the names at once.
    names_->setFocus();
    l10n::LanguageManager::instance().registerForm(this, [this] { recaption(); });
}

void TShortcutDlg::recaption()
{
    setWindowTitle(l10n::text("Create Shortcut", "Créer un raccourci"));
    label_->setText(l10n::text("Choose the option for the Shortcut", "Choisissez l'option pour le raccourci"));
    ok_->setText(QStringLiteral("OK"));
    cancel_->setText(l10n::cancelCaption());
}

// The list is rebuilt in the same order as options_, so a row number is also an index into
// options().
void TShortcutDlg::setOptions(std::vector<ShortcutOption> options)
{
    options_ = std::move(options);
    names_->clear();
    for (const ShortcutOption& option : options_)
        names_->addItem(option.name);
}

// QListWidget reports -1 when no row is current, for example after setOptions with an empty
// vector.
int TShortcutDlg::chosen() const { return names_->currentRow(); }

void TShortcutDlg::choose(int line) { names_->setCurrentRow(line); }

} // namespace tamdesk::launcher::desktop
