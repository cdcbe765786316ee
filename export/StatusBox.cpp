/*
 * Builds the export progress dialog in code. It holds a disabled panel of four step check boxes, a
 * row with the page caption and page number, two text-less progress bars taking percentages, and a
 * centred Abort button. The constructor sets no captions: recaption fills them and is registered
 * with the language manager. Abort asks for confirmation and only on a yes closes the box and
 * calls onAbort. reset puts the step boxes, page number and bars back to their starting state for
 * another run.
 */
#include "export/StatusBox.h"

#include "l10n/LanguageManager.h"
#include "l10n/Text.h"
#include "ui/Dialogs.h"
#include "ui/Guard.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace tamdesk::exporting {

namespace {

// The box is added to a layout that is installed on a widget, so that widget becomes its parent
// and owns it.
QCheckBox* step(const char* name, QLayout* layout)
{
    auto* check = new QCheckBox;
    check->setObjectName(QString::fromLatin1(name));
    layout->addWidget(check);
    return check;
}

QProgressBar* progressBar(const char* name)
{
    auto* bar = new QProgressBar;
    bar->setObjectName(QString::fromLatin1(name));
    // A 0 to 100 range means callers pass percentages.
    bar->setRange(0, 100);
    bar->setTextVisible(false);
    return bar;
}

} // namespace

StatusBox::StatusBox(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("StatusBox"));
    // CustomizeWindowHint with only the title hint gives a title bar without close, minimise or
    // maximise buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    // The steps are display only: their panel is disabled so that no one can tick them.
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("Panel1"));
    auto* steps = new QVBoxLayout(panel);
    productCheck_ = step("ProductCheck", steps);
    headerCheck_ = step("HeaderCheck", steps);
    footerCheck_ = step("FooterCheck", steps);
    bodyCheck_ = step("BodyCheck", steps);
    panel->setEnabled(false);

    pageLabel_ = new QLabel;
    pageLabel_->setObjectName(QStringLiteral("Label1"));
    pageNumText_ = new QLabel;
    pageNumText_->setObjectName(QStringLiteral("PageNumText"));
    // Keeps room for the page number so the row does not jump as numbers grow.
    pageNumText_->setMinimumWidth(60);
    auto* pageRow = new QHBoxLayout;
    pageRow->addWidget(pageLabel_);
    // The stretch factor gives the number label all the spare width of the row.
    pageRow->addWidget(pageNumText_, 1);

    pageProgress_ = progressBar("PageProgress");
    reportProgress_ = progressBar("ReportProgress");

    abortButton_ = new QPushButton;
    abortButton_->setObjectName(QStringLiteral("AbortButton"));
    connect(abortButton_, &QPushButton::clicked, this, [this] { ui::guarded([this] { abortClicked(); }); });
    auto* buttons = new QHBoxLayout;
    // Stretches on both sides centre the Abort button.
    buttons->addStretch(1);
    buttons->addWidget(abortButton_);
    buttons->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    layout->addLayout(pageRow);
    layout->addWidget(pageProgress_);
    layout->addWidget(reportProgress_);
    layout->addLayout(buttons);
    setMinimumWidth(320);

    l10n::LanguageManager::instance().registerForm(this, [this] { recaption(); });
}

void StatusBox::recaption()
{
    // Each caption is given as an English and a French pair; l10n::text picks the one shown.
    setWindowTitle(l10n::text("Status", "Progrès"));
    productCheck_->setText(l10n::text("Product verification", "Vérification du produit"));
    headerCheck_->setText(l10n::text("Creating headers", "Préparation des en-têtes"));
    footerCheck_->setText(l10n::text("Creating footers", "Préparation des pieds-de-page"));
    bodyCheck_->setText(l10n::text("Exporting data", "Transfer des données"));
    // The trailing space separates the caption from the page number in the next label.
    pageLabel_->setText(l10n::text("Processing page ", "Préparation de la  page "));
    abortButton_->setText(l10n::text("Abort", "Annuler"));
}

void StatusBox::reset()
{
    pageNumText_->clear();
    for (QCheckBox* check : {productCheck_, headerCheck_, footerCheck_, bodyCheck_}) {
        // Steps are re-enabled as well as unticked, since a previous run may have disabled some.
        check->setChecked(false);
        check->setEnabled(true);
    }
    pageProgress_->setValue(pageProgress_->minimum());
    reportProgress_->setValue(reportProgress_->minimum());
}

void StatusBox::abortClicked()
{
    // Declining the question returns at once and leaves the export running.
    if (!ui::question(l10n::text("Do you really want to abort ?", "Annuler l'opération ?")))
        return;
    // The box closes before onAbort runs, so the handler sees it closed.
    close();
    if (onAbort)
        onAbort();
}

} // namespace tamdesk::exporting
