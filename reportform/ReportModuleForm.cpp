/*
 * Builds the shared form of a report module: a tab of selection fields in a grid, a print-dialog
 * check box, and Print, Preview, optional Export, Exit and Help buttons. Modules add fields,
 * pages, lookups and buttons through the add methods, each taking the current grid's next row. At
 * activation it points its databases, may open the control record, fills the selection and focuses
 * the first field. Print, Preview and Export build the document through buildReport, may apply
 * currency masks, and call afterRun when done.
 */
#include "reportform/ReportModuleForm.h"

#include "export/ExportReport.h"

#include "kit/ButtonCaptions.h"
#include "kit/FieldRefusal.h"
#include "kit/FocusWalk.h"
#include "kit/Glyphs.h"
#include "kit/Help.h"
#include "kit/ModuleInstance.h"
#include "kit/RegionalSettings.h"
#include "kit/PrintButton.h"
#include "kit/TTamborelMaskEdit.h"
#include "report/PageSpool.h"
#include "preview/Preview.h"
#include "preview/Printing.h"
#include "report/Run.h"
#include "db/ServerAction.h"
#include "ui/Dialogs.h"
#include "ui/SilentAbort.h"
#include "ui/Guard.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tamdesk::reportform {

namespace {
QPushButton* newButton(const char* name)
{
    auto* button = new QPushButton;
    button->setObjectName(name);
    // Without autoDefault, a focused button does not become the one Enter presses.
    button->setAutoDefault(false);
    return button;
}
} // namespace

TReportModuleForm::TReportModuleForm(kit::ModuleInstance& module, const char* objectName, const Frame& frame) :
    TModuleForm(module), frame_(frame), database_(module.owner()), dataRoot_(module.owner())
{
    setObjectName(objectName);
    setHelpContext(frame.helpContext);
    formCaption(frame.caption);
    resize(633, 385);

    auto* layout = new QVBoxLayout(this);
    PageControl1 = new QTabWidget;
    PageControl1->setObjectName("PageControl1");
    layout->addWidget(PageControl1, 1);
    auto* page = new QWidget;
    page->setObjectName("TabSheet1");
    PageControl1->addTab(page, {});
    caption(page, {"General", "Général"});
    auto* pageLayout = new QVBoxLayout(page);
    selection_ = new QGridLayout;
    // Column 1, where the fields go, takes any extra width; labels in column 0 keep their size.
    selection_->setColumnStretch(1, 1);
    pageLayout->addLayout(selection_);
    pageLayout->addStretch();
    PrintDialog = new QCheckBox;
    PrintDialog->setObjectName("PrintDialog");
    // Starts checked. Print reads its state, and a preview may clear it for the run's duration.
    PrintDialog->setChecked(true);
    pageLayout->addWidget(PrintDialog);
    caption(PrintDialog, frame.printDialogCaption);

    auto* buttons = buttons_ = new QHBoxLayout;
    auto* printScreen = new QPushButton;
    printScreen->setObjectName("SpeedButton1");
    printScreen->setIcon(kit::glyphIcon(kit::Glyph::Printer));
    printScreen->setFocusPolicy(Qt::NoFocus);
    SpeedButton1 = printScreen;
    hint(SpeedButton1, frame.printScreenHint);
    buttons->addWidget(printScreen);
    buttons->addStretch();
    Button1 = newButton("Button1");
    Button2 = newButton("Button2");
    // ExportButton stays null when the frame has no exports; the loop and the later uses check for
    // that.
    if (frame.exports)
        ExportButton = newButton("ExportButton");
    Exit_btn = newButton("Exit_btn");
    Help_btn = newButton("Help_btn");
    // Added after the stretch in this order, so the print-screen button sits alone on the left.
    for (QPushButton* button : {Button1, Button2, ExportButton, Exit_btn, Help_btn})
        if (button)
            buttons->addWidget(button);
    caption(Button1, {"Print", "Imprimer"});
    caption(Button2, {"Preview", "Aperçu"});
    if (ExportButton)
        caption(ExportButton, {"Export", "Exporter"});
    caption(Exit_btn, kit::exitCaption);
    caption(Help_btn, kit::helpCaption);
    layout->addLayout(buttons);
    auto* statusBar = new QStatusBar;
    statusBar->setObjectName("StatusBar1");
    // Three equally stretched status panes; only the last carries text.
    for (const char* text : {"", "", "Version "})
        statusBar->addWidget(new QLabel(text), 1);
    layout->addWidget(statusBar);

    setPrintScreenButton(SpeedButton1);
    setHelpButton(Help_btn);
    // A click that took the focus from a refused field finds the focus on its way back there: the
    // refusal is told, and nothing runs on what the field holds.
    const auto unlessRefused = [this](void (TReportModuleForm::*run)()) {
        return [this, run] {
            // A true result means focus went back to a refused field, so the click runs nothing.
            // Otherwise the handler runs under guarded, so its exception does not escape the slot.
            if (!kit::focusReturningPast(nullptr))
                ui::guarded([this, run] { (this->*run)(); });
        };
    };
    connect(Button1, &QPushButton::clicked, this, unlessRefused(&TReportModuleForm::Button1Click));
    connect(Button2, &QPushButton::clicked, this, unlessRefused(&TReportModuleForm::Button2Click));
    if (ExportButton)
        connect(ExportButton, &QPushButton::clicked, this, unlessRefused(&TReportModuleForm::ExportButtonClick));
    // Exit skips the refusal check, so the form can be closed while a field is refused.
    connect(Exit_btn, &QPushButton::clicked, this, [this] { ui::guarded([this] { Exit_btnClick(); }); });
}

QPushButton* TReportModuleForm::addButton(const char* name, l10n::Text text)
{
    QPushButton* button = newButton(name);
    // Inserted just before Exit, so added buttons sit between the report buttons and Exit and
    // Help.
    buttons_->insertWidget(buttons_->indexOf(Exit_btn), button);
    caption(button, text);
    return button;
}

QLineEdit* TReportModuleForm::addField(const char* name, l10n::Text label, int maxLength)
{
    auto* edit = new QLineEdit;
    // A maxLength of zero or less keeps the edit's default limit.
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    placeField(edit, name, label);
    return edit;
}

kit::TTamborelMaskEdit* TReportModuleForm::addDateField(const char* name, l10n::Text label, const QString& mask,
                                                        kit::BlankDate blank)
{
    auto* edit = new kit::TTamborelMaskEdit;
    edit->setEditMask(mask);
    placeField(edit, name, label);
    kit::refuseNoDateOnLeave(edit, blank);
    return edit;
}

QCheckBox* TReportModuleForm::addCheckBox(const char* name, l10n::Text caption)
{
    auto* box = new QCheckBox;
    box->setObjectName(name);
    this->caption(box, caption);
    selection_->addWidget(box, nextRow(), 1, 1, 2);
    return box;
}

void TReportModuleForm::refuse(QWidget* field, const QString& message)
{
    kit::refuseAtButton(field, message);
    // SilentAbort ends the running action after the refusal is shown; guarded drops it without a
    // further message.
    throw ui::SilentAbort();
}

std::vector<QRadioButton*> TReportModuleForm::addRadioGroup(const char* name, l10n::Text title,
                                                           std::initializer_list<l10n::Text> choices)
{
    auto* group = new QGroupBox;
    group->setObjectName(name);
    // A title with no English text leaves the group box uncaptioned.
    if (title.en)
        caption(group, title);
    auto* layout = new QHBoxLayout(group);
    std::vector<QRadioButton*> buttons;
    for (const l10n::Text& choice : choices) {
        auto* button = new QRadioButton;
        // Buttons are numbered from 1 after the group's name: group "Sort" gives Sort_1, Sort_2.
        button->setObjectName(QStringLiteral("%1_%2").arg(name).arg(buttons.size() + 1));
        caption(button, choice);
        layout->addWidget(button);
        buttons.push_back(button);
    }
    layout->addStretch();
    buttons.front()->setChecked(true);
    // The group spans all three grid columns: label, field and lookup button.
    selection_->addWidget(group, nextRow(), 0, 1, 3);
    return buttons;
}

void TReportModuleForm::placeField(QLineEdit* edit, const char* name, l10n::Text label)
{
    auto* caption = new QLabel;
    caption->setObjectName(QStringLiteral("Label_") + name);
    edit->setObjectName(name);
    caption->setBuddy(edit);
    this->caption(caption, label);
    const int row = nextRow();
    selection_->addWidget(caption, row, 0);
    selection_->addWidget(edit, row, 1);
    // Only a field on the first page can be focused at activation, and the first one placed wins.
    if (!firstField_ && PageControl1->count() == 1)
        firstField_ = edit;
}

QWidget* TReportModuleForm::addPage(const char* name, l10n::Text title)
{
    auto* page = new QWidget;
    page->setObjectName(name);
    PageControl1->addTab(page, {});
    caption(page, title);
    auto* pageLayout = new QVBoxLayout(page);
    // Later add calls fill this page's new grid, and its rows count again from zero.
    selection_ = new QGridLayout;
    selection_->setColumnStretch(1, 1);
    pageLayout->addLayout(selection_);
    pageLayout->addStretch();
    rows_ = 0;
    return page;
}

QLineEdit* TReportModuleForm::addLookupField(const char* name, l10n::Text label, const char* buttonName, l10n::Text hint,
                                             std::function<std::optional<QString>()> lookup, bool openOnF2,
                                             LookupFocus focus)
{
    QLineEdit* edit = addField(name, label);
    auto* button = new QToolButton;
    button->setObjectName(buttonName);
    button->setText(QStringLiteral("..."));
    button->setFocusPolicy(Qt::NoFocus);
    // rows_ - 1 is the row addField just took, so the button lands in column 2 beside the edit.
    selection_->addWidget(button, rows_ - 1, 2);
    this->hint(button, hint);
    lookups_.push_back({edit, std::move(lookup), focus});
    connect(button, &QToolButton::clicked, this, [this, edit] {
        ui::guarded([&] {
            // The lookup is found by its field at click time rather than captured, because later
            // push_backs can move lookups_'s elements.
            for (const Lookup& each : lookups_)
                if (each.field == edit)
                    runLookup(each);
        });
    });
    if (openOnF2)
        edit->installEventFilter(this);
    return edit;
}

void TReportModuleForm::runLookup(const Lookup& lookup)
{
    const std::optional<QString> chosen = lookup.choose();
    if (chosen)
        lookup.field->setText(*chosen);
    // A chosen value replaces the text and takes focus. On cancel, focus moves only when the
    // lookup's focus is Always.
    if (chosen || lookup.focus == LookupFocus::Always)
        lookup.field->setFocus();
}

bool TReportModuleForm::eventFilter(QObject* watched, QEvent* event)
{
    // F2 on a field that has a lookup runs it and is consumed; other keys and fields go to the
    // base filter.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
        for (const Lookup& lookup : lookups_) {
            if (lookup.field == watched) {
                ui::guarded([&] { runLookup(lookup); });
                return true;
            }
        }
    }
    return TModuleForm::eventFilter(watched, event);
}

bool TReportModuleForm::stopsOn(const QWidget* widget) const
{
    // The focus walk stops on data-entry controls and radio buttons, and on check boxes only when
    // the frame asks.
    return kit::isDataEntryControl(widget) || qobject_cast<const QRadioButton*>(widget)
        || (frame_.walkStopsOnCheckBoxes && qobject_cast<const QCheckBox*>(widget));
}

bool TReportModuleForm::FormKeyDown(QKeyEvent* key)
{
    // With nothing focused, the walk starts from the form itself.
    QWidget* from = QApplication::focusWidget() ? QApplication::focusWidget() : this;
    const auto forward = kit::walkDirection(key, from);
    // A key that is no walk key is left unhandled.
    if (!forward)
        return false;
    kit::walkFocus(from, *forward, [this](const QWidget* widget) { return stopsOn(widget); });
    return true;
}

QString TReportModuleForm::helpFileName() const
{
    return frame_.suiteHelpFile ? kit::suiteHelpFileName() : TModuleForm::helpFileName();
}

void TReportModuleForm::activateModule()
{
    // database_ points at the data root or the company folder, as the frame says; dataRoot_ is
    // pointed only when it sits beside.
    kit::ModuleInstance::pointAt(database_, frame_.dataRoot ? module().dataRoot() : module().companyFolder());
    if (frame_.dataRootBeside)
        kit::ModuleInstance::pointAt(dataRoot_, module().dataRoot());
    if (frame_.controlRecord) {
        control_.setTableName("ctrl");
        control_.open();
        // The control table is left on its first row, which controlText reads.
        control_.first();
    }
    // The fill runs after the databases are open, so it may read them.
    fillSelection();
    if (firstField_)
        firstField_->setFocus();
}

QString TReportModuleForm::controlText(const char* field)
{
    // The field is read as an integer and returned as decimal text.
    return QString::number(control_.field(field).asInteger());
}

ReportHeading TReportModuleForm::heading() const
{
    const auto& link = module().link();
    // pageNumber keeps its default, so the page number shows.
    return {QString::fromStdString(link.Link_company_name), QString::fromStdString(link.Link_user)};
}

std::unique_ptr<ReportDocument> TReportModuleForm::preparedReport()
{
    std::unique_ptr<ReportDocument> document = buildReport();
    if (frame_.regionalCurrencyMasks)
        kit::SetReportCurrencyMasks(document->report);
    return document;
}

void TReportModuleForm::Button1Click()
{
    const db::ServerActionScope action(db::ServerAction::Print);
    report::PrintRequest request = kit::printButtonRequest(module().link(), PrintDialog->isChecked());
    if (!frame_.printerFromContext)
        request.printerIndex = -1;
    request.stopIfSetUpDeclined = frame_.declinedSetUpPrintsNothing;
    beforePrint(request.showSetUp);
    std::unique_ptr<ReportDocument> document = preparedReport();
    // Declared after the document is built, so a failing build skips afterRun, while a failing
    // print still runs it.
    struct After {
        TReportModuleForm* form;
        ~After() { form->afterRun(); }
    } after{this};
    // Printing says itself when there is nothing to print.
    report::printReport(document->report, request, module().printDialogs());
}

void TReportModuleForm::showPrintDialog()
{
    report::choosePrintOutput(kit::printButtonRequest(module().link(), true), module().printDialogs());
}

void TReportModuleForm::Button2Click()
{
    const db::ServerActionScope action(db::ServerAction::Preview);
    std::unique_ptr<ReportDocument> document = preparedReport();
    struct After {
        TReportModuleForm* form;
        // The destructor checks PrintDialog again and calls afterRun when the method leaves,
        // normally or by a throw.
        ~After()
        {
            if (form->frame_.previewClearsPrintDialog)
                form->PrintDialog->setChecked(true);
            form->afterRun();
        }
    } after{this};
    if (frame_.previewClearsPrintDialog)
        PrintDialog->setChecked(false);
    report::PageSpool spool;
    const report::RunResult result = report::layoutReport(document->report, spool);
    // Only a completed layout is previewed; otherwise the run's message, when it has one, is shown
    // as information.
    if (result.status == report::RunStatus::Completed)
        report::showPreview(spool, document->report, module().printDialogs(), {}, this);
    else if (const QString message = report::messageFor(result); !message.isEmpty())
        module().printDialogs().information(message);
}

void TReportModuleForm::ExportButtonClick()
{
    // Export runs under the Preview server action.
    const db::ServerActionScope action(db::ServerAction::Preview);
    std::unique_ptr<ReportDocument> document = preparedReport();
    struct After {
        TReportModuleForm* form;
        ~After() { form->afterRun(); }
    } after{this};
    exporting::exportReport(*this, document->report);
}

void TReportModuleForm::Exit_btnClick()
{
    // Closes the module, then the control table and each open database, then accepts the form.
    closeModule();
    control_.close();
    for (db::Database* database : {&database_, &dataRoot_})
        if (database->isOpen())
            database->close();
    accept();
}

} // namespace tamdesk::reportform
