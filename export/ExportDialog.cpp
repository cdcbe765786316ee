/*
 * Shows the export choices for a report and runs the export. showModal fills the product list from
 * productList_, or warns and returns 0 when the list is empty. Each product change then updates
 * the file extension, whether the desktop application can be started and, for spreadsheets, which
 * band boxes apply. On OK, invalidControl checks the choices in order. If they pass,
 * startExporting builds FilterOptions, has the product make a SinkFilter, ties its events to the
 * status box and runs it with the dialog disabled. The result is 1 when the export completed and 2
 * when it was cancelled, closed or had no report.
 */
#include "export/ExportDialog.h"
#include "kit/ButtonCaptions.h"
#include "kit/core/WholeNumber.h"

#include "export/DesktopApplications.h"
#include "export/StatusBox.h"
#include "kit/Help.h"
#include "l10n/LanguageManager.h"
#include "l10n/StandardCaptions.h"
#include "l10n/Text.h"
#include "report/ReportDefinition.h"
#include "ui/Dialogs.h"
#include "ui/Guard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <climits>

namespace tamdesk::exporting {

namespace {

template <class Widget>
Widget* named(Widget* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The page number typed in a page box; -99999 when it is not a number.
int pageNumber(const QLineEdit* box)
{
    // -99999 fails both checks in invalidControl: it is below 1 as a From page, and below any
    // accepted From page as a To page.
    return kitcore::wholeInt(box->text()).value_or(-99999);
}

bool reportHas(const report::ReportDefinition* report, report::BandType type)
{
    // Without a report no band type counts as present, so all three band boxes are disabled.
    if (!report)
        return false;
    // A band counts only when it has items, so empty bands of the type leave its box disabled.
    for (const report::Band* band : report->bands())
        if (band->type() == type && !band->items().empty())
            return true;
    return false;
}

QString productMessage()
{
    return l10n::text("Tamdesk did not find any word processor nor spreadsheet program on your system.",
                      "Tamdesk n'a pas trouvé de traitement de texte ni de tableur sur votre système.");
}

} // namespace

QString ExportDialog::nothingToExportMessage()
{
    return l10n::text("Nothing to export.", "Rien à exporter.");
}

QString ExportDialog::invalidFileNameMessage()
{
    return l10n::text("Invalid file name.", "Nom de fichier invalide.");
}

QString ExportDialog::invalidPageNumberMessage()
{
    return l10n::text("Invalid page number.", "Numéro de page invalide.");
}

ExportDialog::ExportDialog(report::ReportDefinition* report, StatusBox* statusBox, QWidget* parent,
                           const std::vector<Product>& productList)
    : QDialog(parent), report_(report), statusBox_(statusBox), productList_(productList)
{
    setObjectName(QStringLiteral("ExportDialog"));
    // Only a title bar: with no close-button hint the frame offers no close button, so the dialog
    // is left through Cancel, Escape (reject) or the export's end.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    productLabel_ = named(new QLabel, "Label1");
    productCombo_ = named(new QComboBox, "ProductCombo");
    productCombo_->setMaxVisibleItems(6);
    productLabel_->setBuddy(productCombo_);
    targetAppButton_ = named(new QCheckBox, "TargetAppButton");
    // Checked by default; updateTargetApplication unchecks and disables it when the desktop has no
    // application for the product's type.
    targetAppButton_->setChecked(true);

    allButton_ = named(new QCheckBox, "AllButton");
    // All pages by default, which is why the page boxes start disabled below.
    allButton_->setChecked(true);
    fromLabel_ = named(new QLabel, "FromLabel");
    fromBox_ = named(new QLineEdit, "FromBox");
    toLabel_ = named(new QLabel, "ToLabel");
    toBox_ = named(new QLineEdit, "ToBox");
    for (QLineEdit* box : {fromBox_, toBox_}) {
        // Page numbers of up to three digits; the width leaves room for five zeros plus padding.
        box->setMaxLength(3);
        box->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
    }
    fromLabel_->setBuddy(fromBox_);
    toLabel_->setBuddy(toBox_);

    bandGroupBox_ = named(new QGroupBox, "BandGroupBox");
    detailCheck_ = named(new QCheckBox, "DetailCheck");
    subDetailCheck_ = named(new QCheckBox, "SubDetailCheck");
    groupFooterCheck_ = named(new QCheckBox, "GroupFooterCheck");
    spaceCheck_ = named(new QCheckBox, "SpaceCheck");
    auto* bands = new QVBoxLayout(bandGroupBox_);
    for (QCheckBox* check : {detailCheck_, subDetailCheck_, groupFooterCheck_, spaceCheck_}) {
        check->setChecked(true);
        bands->addWidget(check);
    }

    fileLabel_ = named(new QLabel, "FileLabel");
    fileNameEdit_ = named(new QLineEdit, "FileNameEdit");
    fileNameEdit_->setMinimumWidth(260);
    fileLabel_->setBuddy(fileNameEdit_);
    fileButton_ = named(new QPushButton(QStringLiteral("...")), "FileButton");

    // Turns a member slot into a lambda that runs it inside ui::guarded, so the OK, browse and
    // product-change handlers all go through the same wrapper.
    const auto guard = [this](void (ExportDialog::*slot)()) {
        return [this, slot] { ui::guarded([this, slot] { (this->*slot)(); }); };
    };
    okButton_ = named(new QPushButton, "OkButton");
    okButton_->setDefault(true);
    cancelButton_ = named(new QPushButton, "CancelButton");
    helpButton_ = named(new QPushButton, "HelpButton");
    connect(okButton_, &QPushButton::clicked, this, guard(&ExportDialog::okClicked));
    // Cancel ends with 2, the same result as reject and as a cancelled export.
    connect(cancelButton_, &QPushButton::clicked, this, [this] { done(2); });
    connect(helpButton_, &QPushButton::clicked, this, [this] {
        ui::guarded([] {
            kit::ShowHelp(QCoreApplication::applicationDirPath() + u'/'
                              + l10n::text("OleExp", "OleExpfr"),
                          0);
        });
    });
    connect(fileButton_, &QPushButton::clicked, this, guard(&ExportDialog::browse));
    connect(productCombo_, &QComboBox::currentIndexChanged, this, guard(&ExportDialog::productChanged));
    // A file name is needed only when the target application is not started, so the file controls
    // are enabled exactly when this box is unchecked.
    connect(targetAppButton_, &QCheckBox::toggled, this, [this](bool checked) {
        for (QWidget* w : std::initializer_list<QWidget*>{fileLabel_, fileNameEdit_, fileButton_})
            w->setEnabled(!checked);
    });
    connect(allButton_, &QCheckBox::toggled, this, [this](bool checked) {
        for (QWidget* w : std::initializer_list<QWidget*>{fromLabel_, fromBox_, toLabel_, toBox_})
            w->setEnabled(!checked);
    });
    // Both boxes were checked before the toggled handlers were connected, so these controls are
    // disabled by hand to match.
    for (QWidget* w : std::initializer_list<QWidget*>{fileLabel_, fileNameEdit_, fileButton_, fromLabel_, fromBox_,
                                                      toLabel_, toBox_})
        w->setEnabled(false);

    auto* pages = new QHBoxLayout;
    pages->addWidget(allButton_);
    pages->addSpacing(12);
    pages->addWidget(fromLabel_);
    pages->addWidget(fromBox_);
    pages->addSpacing(12);
    pages->addWidget(toLabel_);
    pages->addWidget(toBox_);
    pages->addStretch(1);

    auto* file = new QHBoxLayout;
    file->addWidget(fileLabel_);
    file->addWidget(fileNameEdit_, 1);
    file->addWidget(fileButton_);

    auto* choices = new QVBoxLayout;
    choices->addWidget(productLabel_);
    choices->addWidget(productCombo_);
    choices->addWidget(targetAppButton_);
    choices->addLayout(pages);
    choices->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addLayout(choices, 1);
    top->addWidget(bandGroupBox_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {okButton_, cancelButton_, helpButton_})
        buttons->addWidget(b);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(file);
    layout->addLayout(buttons);

    // Captions are set by recaption, which the language manager is given for this form.
    l10n::LanguageManager::instance().registerForm(this, [this] { recaption(); });
}

void ExportDialog::recaption()
{
    setWindowTitle(l10n::text("Export document", "Exportation"));
    productLabel_->setText(l10n::text("Export document to", "Exporter le document vers"));
    targetAppButton_->setText(l10n::text("Start target application", "Démarrer l'application cible"));
    allButton_->setText(l10n::text("All", "Tout"));
    fromLabel_->setText(l10n::text("From page", "De la page"));
    toLabel_->setText(l10n::text("To page", "A la page"));
    bandGroupBox_->setTitle(l10n::text("Bands", "Bandes"));
    detailCheck_->setText(l10n::text("Detail", "Détail"));
    subDetailCheck_->setText(l10n::text("Subdetail", "Sous-détail"));
    groupFooterCheck_->setText(l10n::text("Group totals", "Totaux de groupe"));
    spaceCheck_->setText(l10n::text("Space bands", "Bandes espacées"));
    fileLabel_->setText(l10n::text("File name", "Nom du fichier"));
    okButton_->setText(QStringLiteral("Ok"));
    cancelButton_->setText(l10n::cancelCaption());
    helpButton_->setText(kit::helpCaption());
}

int ExportDialog::showModal()
{
    // Signals are blocked while the combo is refilled, so productChanged does not run against a
    // half-built offered_.
    productCombo_->blockSignals(true);
    productCombo_->clear();
    offered_.clear();
    // offered_ points into productList_, so that list must stay unchanged while the dialog uses
    // the pointers.
    for (const Product& product : productList_) {
        offered_.push_back(&product);
        productCombo_->addItem(product.name);
    }
    productCombo_->blockSignals(false);
    // With no product the dialog is not shown, and 0 differs from the 1 and 2 the dialog otherwise
    // ends with.
    if (offered_.empty()) {
        ui::messageDlg(productMessage(), ui::DialogType::Warning, {l10n::MsgButton::Ok});
        return 0;
    }
    productCombo_->setCurrentIndex(0);
    // Called directly, because the items were added while signals were blocked and productChanged
    // did not run.
    updateTargetApplication();
    updateBandOptions();
    productCombo_->setFocus();
    return exec();
}

void ExportDialog::reject()
{
    done(2);
}

const Product& ExportDialog::currentProduct() const
{
    // An index of -1 is read as the first product; offered_ is never empty here, because showModal
    // returns before exec when it is.
    return *offered_.at(size_t(std::max(0, productCombo_->currentIndex())));
}

void ExportDialog::productChanged()
{
    // -1 means the combo has no current item, so there is no product to update for.
    if (productCombo_->currentIndex() < 0)
        return;
    updateFileExtension();
    updateTargetApplication();
    updateBandOptions();
}

void ExportDialog::updateFileExtension()
{
    // Only the last suffix is replaced: with the extension docx, "report.txt" becomes
    // "report.docx" and "notes" becomes "notes.docx". An empty name stays empty.
    const QString name = fileNameEdit_->text().trimmed();
    if (name.isEmpty())
        return;
    const QFileInfo info(name);
    const QString suffix = info.suffix();
    const QString stem = suffix.isEmpty() ? name : name.left(name.size() - suffix.size() - 1);
    fileNameEdit_->setText(stem + u'.' + currentProduct().extension);
}

// Opening in the desktop's application is offered only when the desktop has one for the type;
// saving under a chosen name always works.
void ExportDialog::updateTargetApplication()
{
    // Asked again on each product change, since the answer depends on the product's MIME type.
    const bool available = desktopApplications().hasApplicationFor(currentProduct().mimeType);
    if (!available)
        targetAppButton_->setChecked(false);
    targetAppButton_->setEnabled(available);
}

void ExportDialog::updateBandOptions()
{
    // Only spreadsheets show band choices, and invalidControl checks the band set only for them.
    const bool spreadsheet = currentProduct().family == Family::Spreadsheet;
    bandGroupBox_->setVisible(spreadsheet);
    if (!spreadsheet)
        return;
    detailCheck_->setEnabled(reportHas(report_, report::BandType::Detail));
    subDetailCheck_->setEnabled(reportHas(report_, report::BandType::SubDetail));
    groupFooterCheck_->setEnabled(reportHas(report_, report::BandType::GroupFooter));
}

BandSet ExportDialog::bandSet() const
{
    BandSet set;
    // A box counts only when it is both enabled and checked, so a band type the report lacks is
    // never asked for, even if its box is still checked.
    if (detailCheck_->isEnabled() && detailCheck_->isChecked())
        set.insert(report::BandType::Detail);
    if (subDetailCheck_->isEnabled() && subDetailCheck_->isChecked())
        set.insert(report::BandType::SubDetail);
    if (groupFooterCheck_->isEnabled() && groupFooterCheck_->isChecked())
        set.insert(report::BandType::GroupFooter);
    return set;
}

void ExportDialog::browse()
{
    const Product& product = currentProduct();
    // Starts in the current folder, with a filter made of the product's name followed by "(*." and
    // its extension.
    const QString chosen = ui::saveFileName(this, windowTitle(), QStringLiteral("."),
                                            product.name + QStringLiteral(" (*.") + product.extension + u')');
    // A cancelled file dialog leaves the typed name as it was.
    if (chosen.isEmpty())
        return;
    fileNameEdit_->setText(chosen);
}

QWidget* ExportDialog::invalidControl() const
{
    // The checks run in this order (bands, file name, pages), and the first control that fails is
    // returned.
    if (currentProduct().family == Family::Spreadsheet && bandSet().empty())
        return bandGroupBox_;
    if (!targetAppButton_->isChecked()) {
        // The folder is checked where it is, without making it the program's current folder.
        const QString name = fileNameEdit_->text().trimmed();
        const QFileInfo info(name);
        // A name that is blank or ends in a separator has no file part and is refused.
        if (info.fileName().trimmed().isEmpty())
            return fileNameEdit_;
        // The folder is the text before the file part: "out/report.docx" gives "out/", which must
        // be an existing directory, while a bare name has no folder and passes.
        const QString folder = name.left(name.size() - info.fileName().size()).trimmed();
        if (!folder.isEmpty() && !QFileInfo(folder).isDir())
            return fileNameEdit_;
    }
    if (!allButton_->isChecked()) {
        // From must be at least 1 and To at least From: From 3 with To 2 marks the To box, while
        // From 3 with To 3 passes.
        const int from = pageNumber(fromBox_);
        if (from < 1)
            return fromBox_;
        if (pageNumber(toBox_) < from)
            return toBox_;
    }
    return nullptr;
}

void ExportDialog::okClicked()
{
    QWidget* invalid = invalidControl();
    if (invalid) {
        const QString message = invalid == bandGroupBox_    ? nothingToExportMessage()
                                : invalid == fileNameEdit_ ? invalidFileNameMessage()
                                                           : invalidPageNumberMessage();
        ui::messageDlg(message, ui::DialogType::Warning, {l10n::MsgButton::Ok});
        if (invalid != bandGroupBox_)
            invalid->setFocus();
        return;
    }
    // Without a report there is nothing to run, so the dialog closes as if cancelled.
    if (!report_) {
        done(2);
        return;
    }
    startExporting();
}

void ExportDialog::startExporting()
{
    const bool all = allButton_->isChecked();
    // The name gets the product's extension before it is read into the target below.
    updateFileExtension();
    const Product& product = currentProduct();
    FilterOptions options;
    options.target = ExportTarget{fileNameEdit_->text().trimmed(), targetAppButton_->isChecked()};
    // All pages means 1 to INT_MAX, so the range excludes no page.
    options.firstPage = all ? 1 : pageNumber(fromBox_);
    options.lastPage = all ? INT_MAX : pageNumber(toBox_);
    options.bands = bandSet();
    options.spaceBands = spaceCheck_->isChecked();
    std::unique_ptr<SinkFilter> filter = product.makeFilter(options);
    // Goes through desktopApplications, so an installed replacement takes the call instead of the
    // desktop.
    filter->openDocument = [](const QString& path) { desktopApplications().open(path); };

    // Between lines the export lets the status box be repainted and its Abort be pressed.
    QElapsedTimer sinceEvents;
    filter->events.keepResponsive = [&sinceEvents] {
        // Events are processed at most once every 20 ms; the first call always processes them,
        // since the timer starts out invalid.
        if (!sinceEvents.isValid() || sinceEvents.elapsed() >= 20) {
            QCoreApplication::processEvents();
            sinceEvents.start();
        }
    };
    StatusBox* box = statusBox_;
    if (box) {
        SinkFilter* f = filter.get();
        f->events.endOfPage = [box](int page) { box->pageNumText()->setText(QString::number(page)); };
        // Each new report progress value sets the page bar back to its minimum, so the page bar
        // counts within the current step.
        f->events.reportProgress = [box](int percent) {
            box->reportProgress()->setValue(percent);
            box->pageProgress()->setValue(box->pageProgress()->minimum());
        };
        f->events.pageProgress = [box](int percent) { box->pageProgress()->setValue(percent); };
        // The box for a section is ticked when the filter is about to start that section.
        f->events.beforeSection = [box](DocSection section) {
            (section == DocSection::Header   ? box->headerCheck()
             : section == DocSection::Footer ? box->footerCheck()
                                             : box->bodyCheck())
                ->setChecked(true);
        };
        f->events.finished = [box] { box->reportProgress()->setValue(box->reportProgress()->maximum()); };
        f->events.sinkCreated = [box](const QString&) { box->productCheck()->setChecked(true); };
        box->reset();
        box->productCheck()->setText(l10n::text("Starting ", "Démarrage de ") + product.name);
        if (product.family == Family::Spreadsheet) {
            box->headerCheck()->setEnabled(false);
            box->footerCheck()->setEnabled(false);
        }
        // f is valid only while this function runs, which is why the closer below clears onAbort
        // before the filter is destroyed.
        box->onAbort = [f] { f->cancel(); };
        // Modal over the dialog, without blocking: the export runs while it shows.
        box->setWindowModality(Qt::ApplicationModal);
        box->show();
        box->repaint();
    }
    // Closes the status box on every way out of this function, exceptions included. It is declared
    // after the filter, so it runs before the filter is destroyed.
    struct StatusBoxClosed {
        StatusBox* box;
        ~StatusBoxClosed()
        {
            if (box) {
                box->onAbort = nullptr;
                box->close();
            }
        }
    } closed{box};

    // While the export runs, events are let through between lines: the dialog takes no second OK.
    struct Disabled {
        QWidget* dialog;
        // Enables the dialog again on every return, the early return after an error included.
        ~Disabled() { dialog->setEnabled(true); }
    } disabled{this};
    setEnabled(false);

    report::Outcome outcome;
    try {
        // Loading the sink and running the report may both throw; the exception's message is shown
        // as it is.
        filter->loadSink();
        outcome = runExportFilter(*report_, *filter);
    } catch (const std::exception& e) {
        // The dialog stays open: the user may try again or cancel.
        if (box)
            box->close();
        ui::messageDlg(QString::fromUtf8(e.what()), ui::DialogType::Error, {l10n::MsgButton::Ok});
        return;
    }
    // Completed ends with 1 and Cancelled with 2; NothingToPrint shows the outcome's message and
    // leaves the dialog open.
    switch (outcome.result.status) {
    case report::RunStatus::Completed:
        done(1);
        break;
    case report::RunStatus::Cancelled:
        done(2);
        break;
    case report::RunStatus::NothingToPrint:
        ui::showMessage(outcome.message);
        break;
    }
}

} // namespace tamdesk::exporting
