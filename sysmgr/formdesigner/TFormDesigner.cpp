/*
 * Hosts a DesignerSheet in a module window for one form kind and ties it to the stored layouts.
 * The constructor wires the sheet's hooks to the page, label and image dialogs. Activation opens
 * the kind's layout set for statements and cheques, while documents first show a choice of three
 * types. Opening a set locks its page row in pageLock_, and set_, pageRow_ and page_ describe the
 * open set until closeSet saves the sheet and page, drops the lock and empties the sheet.
 * pageProperties and testPrint do nothing while no set is open, and a set is always closed before
 * another is opened.
 */
#include "TFormDesigner.h"

#include "DesignerDialogs.h"
#include "kit/ButtonCaptions.h"
#include "kit/FormParts.h"
#include "LayoutCodes.h"
#include "LayoutStore.h"
#include "TestPrint.h"

#include "db/Dataset.h"
#include "core/Error.h"
#include "db/Transaction.h"
#include "kit/ModuleInstance.h"
#include "l10n/LanguageManager.h"
#include "preview/Preview.h"
#include "ui/Clock.h"
#include "ui/Dialogs.h"
#include "ui/Guard.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace tamdesk::formdesigner {

using formlayout::FormKind;

// Both database handles start on the owner; activateModule points them at the module's folders.
TDesignerData::TDesignerData(const QString& name, db::Owner& owner) : company(owner), dataRoot(owner)
{
    setObjectName(name + "_dm");
}

TFormDesigner::TFormDesigner(kit::ModuleInstance& module, TDesignerData& data, DesignerConfig config) :
    TModuleForm(module), data_(data), config_(std::move(config))
{
    setObjectName(config_.name + "_frm");
    setHelpContext(config_.helpContext);
    const bool documents = config_.kind == FormKind::Document;

    auto* layout = new QVBoxLayout(this);
    pages_ = kit::addPageControl(layout);
    kit::addTabSheet(pages_); // "General": the code list lives in the layout library
    QWidget* sheetPage = kit::addTabSheet(pages_);
    // The first tab stays hidden and the layout tab is shown.
    pages_->setTabVisible(0, false);
    pages_->setCurrentIndex(1);
    auto* sheetLayout = new QVBoxLayout(sheetPage);
    sheetLayout->setContentsMargins(0, 0, 0, 0);
    DesignerSheet::Options options;
    options.kind = config_.kind;
    // Cheques take no picture, so the sheet leaves out the image item and no image dialog is made.
    options.pictures = config_.kind != FormKind::Cheque;
    options.lowerCaseFrenchCaptions = documents;
    sheet_ = new DesignerSheet(options);
    sheetLayout->addWidget(sheet_);

    auto* bar = new QHBoxLayout;
    printScreen_ = new QPushButton;
    printScreen_->setObjectName("Printfrm_Btn");
    exit_ = new QPushButton;
    exit_->setObjectName("Exit_btn");
    help_ = new QPushButton;
    help_->setObjectName("Help_btn");
    bar->addWidget(printScreen_);
    bar->addStretch(1);
    // The Forms button, the type choice box and its three radio buttons exist only in the document
    // designer.
    if (documents) {
        forms_ = new QPushButton;
        forms_->setObjectName("Button1");
        bar->addWidget(forms_);
        connect(forms_, &QPushButton::clicked, this, [this] { ui::guarded([this] { showTypeChoice(); }); });
    }
    bar->addWidget(exit_);
    bar->addWidget(help_);
    layout->addLayout(bar);
    layout->addWidget(kit::newStatusBar());
    setPrintScreenButton(printScreen_);
    setHelpButton(help_);
    connect(exit_, &QPushButton::clicked, this, [this] { ui::guarded([this] { exitClick(); }); });

    if (documents) {
        // The type choice floats over the sheet's content widget, so it scrolls with the sheet,
        // and stays hidden until showTypeChoice.
        typeChoice_ = new QGroupBox(sheet_->widget());
        typeChoice_->setObjectName("Format_type_box");
        typeChoice_->setGeometry(200, 164, 169, 105);
        QFont bold("Arial");
        bold.setBold(true);
        typeChoice_->setFont(bold);
        QPalette teal = typeChoice_->palette();
        teal.setColor(QPalette::WindowText, QColor(0, 128, 128));
        teal.setColor(QPalette::ButtonText, QColor(0, 128, 128));
        typeChoice_->setPalette(teal);
        typeChoice_->setAutoFillBackground(true);
        auto* column = new QVBoxLayout(typeChoice_);
        for (int type = 1; type <= 3; ++type) {
            auto* button = new QRadioButton;
            button->setObjectName(QStringLiteral("Format_type%1").arg(type));
            column->addWidget(button);
            types_.push_back(button);
            // Radio button n chooses document type n, from 1 to 3.
            connect(button, &QRadioButton::clicked, this, [this, type] { ui::guarded([this, type] { chooseType(type); }); });
        }
        typeChoice_->hide();
    }

    // The dialogs belong to the designer's window, so that the window is active again when they close.
    pageDialog_ = new TPageDialog(config_.name + "_frm1", config_.kind, !documents, this);
    // The label dialog's code list depends on the form kind and the link's language.
    labelDialog_ = new TLabelDialog(config_.name + "_frm2", formlayout::codeTexts(config_.kind, module.link().Link_language), this);
    if (options.pictures)
        imageDialog_ = new TImageDialog(config_.name + "_frm3", this);
    auto& languages = l10n::LanguageManager::instance();
    languages.registerForm(pageDialog_, [this] { pageDialog_->applyCaptions(); });
    languages.registerForm(labelDialog_, [this] { labelDialog_->applyCaptions(); });
    if (imageDialog_)
        languages.registerForm(imageDialog_, [this] { imageDialog_->applyCaptions(); });

    sheet_->onPageProperties = [this] { pageProperties(); };
    sheet_->onTestPrint = [this] { testPrint(); };
    sheet_->editLabel = [this](const LabelState& label) { return labelDialog_->edit(label); };
    // Without an image dialog the current name comes back unchanged.
    sheet_->editPictureName = [this](const QString& name) { return imageDialog_ ? imageDialog_->edit(name) : name; };
    sheet_->defaultPicture = [this] {
        // "Add Image" loads abc.bmp from the program directory.
        return QString::fromStdString(this->module().link().Link_program_dir) + "/abc.bmp";
    };
    resize(1000, 700);
}

// The page row's lock goes with its handle.
TFormDesigner::~TFormDesigner() = default;

void TFormDesigner::applyCaptions()
{
    TModuleForm::applyCaptions();
    // The neutral title is used only after applyNeutralCaptions and only when the configuration
    // gives one.
    setWindowTitle(neutral_ && config_.neutralCaption ? (*config_.neutralCaption)() : config_.caption());
    pages_->setTabText(0, l10n::text("General", "Général"));
    pages_->setTabText(1, l10n::text("Layout", "Format"));
    exit_->setText(kit::exitCaption());
    help_->setText(kit::helpCaption());
    // The document designer's print-screen hint reads "Print screen" in both languages.
    const l10n::Text printHint =
        config_.kind == FormKind::Document ? l10n::Text{"Print screen", "Print screen"} : kit::printScreenHint;
    printScreen_->setToolTip(printHint());
    // forms_ exists only when typeChoice_ and the three buttons do, and the three names match
    // those buttons in order.
    if (forms_) {
        forms_->setText(l10n::text("Forms", "Formulaire"));
        typeChoice_->setTitle(l10n::text("Forms", "Formats"));
        const l10n::Text names[] = {{"Invoice", "Factures"}, {"Order", "Commandes"}, {"Quote", "Soumissions"}};
        for (std::size_t i = 0; i < types_.size(); ++i)
            types_[i]->setText(names[i]());
    }
    sheet_->applyCaptions();
}

void TFormDesigner::applyNeutralCaptions()
{
    // The flag stays set, so every later applyCaptions keeps the neutral title.
    neutral_ = true;
    applyCaptions();
}

void TFormDesigner::activateModule()
{
    // The data handles are pointed first, because openSet reads and writes through data_.company.
    kit::ModuleInstance::pointAt(data_.company, module().companyFolder());
    kit::ModuleInstance::pointAt(data_.dataRoot, module().dataRoot());
    switch (config_.kind) {
    case FormKind::Statement:
        openSet(formlayout::statementLayout(), true);
        break;
    case FormKind::Cheque:
        openSet(formlayout::chequeLayout(), true);
        break;
    case FormKind::Document:
        // The type is chosen first; nothing is open until then.
        showTypeChoice();
        break;
    }
}

// Holds the set's page row for the designer's whole life (inserting it when the company has none),
// then asks for the page sizes and shows the layout; at the first activation once the window's own
// loop runs, so that the page dialog opens over the designer.
bool TFormDesigner::openSet(const formlayout::LayoutSet& set, bool deferred)
{
    // pageRow gives the bookmark of the page table's first row, or 0 when the table is empty; an
    // empty table gets a default page saved so a row exists to lock.
    formlayout::ensureLayoutTables(data_.company, set);
    const auto pageRow = [&] {
        db::Dataset page(data_.company);
        page.setTableName(set.page.toStdString());
        page.open();
        page.first();
        return page.eof() ? std::int64_t(0) : page.bookmark();
    };
    if (!pageRow())
        formlayout::savePage(data_.company, set, {});
    const std::int64_t row = pageRow();
    try {
        pageLock_ = data_.company.lockRecord(set.page.toStdString(), row);
    } catch (const db::EDBEngineError& error) {
        if (!error.isRetryable())
            throw;
        ui::messageDlg(config_.busy(), ui::DialogType::Information, {l10n::MsgButton::Ok});
        QTimer::singleShot(0, this, &QDialog::reject);
        return false;
    }
    set_ = set;
    pageRow_ = row;
    page_ = formlayout::readPage(data_.company, set);
    // Deferred, the page dialog opens once the window's own loop runs; chooseType, already inside
    // that loop, shows at once.
    if (deferred)
        QTimer::singleShot(0, this, [this] { ui::guarded([this] { showSet(); }); });
    else
        showSet();
    return true;
}

// Every opening of a layout begins by confirming the page and section sizes.
void TFormDesigner::showSet()
{
    // The dialog's result becomes the page, then the panels are sized to it before the stored
    // labels are placed in them.
    page_ = pageDialog_->edit(page_);
    sheet_->placeSections(page_);
    sheet_->build(formlayout::readLayout(data_.company, *set_));
}

// The layout and its page row together, or neither.
void TFormDesigner::saveSet()
{
    // The commit is reached only after both saves succeed.
    db::Transaction transaction(data_.company);
    formlayout::saveLayout(data_.company, *set_, sheet_->layout());
    formlayout::savePage(data_.company, *set_, page_);
    transaction.commit();
}

void TFormDesigner::closeSet()
{
    // The layout and page are saved while the lock is still held; only then is the row released
    // and the sheet emptied.
    saveSet();
    pageLock_.release();
    set_.reset();
    pageRow_ = 0;
    sheet_->clear();
}

void TFormDesigner::pageProperties()
{
    if (!set_)
        return; // no document type chosen yet
    // Only the panels are resized; the page is stored when the set closes.
    page_ = pageDialog_->edit(page_);
    sheet_->placeSections(page_);
}

void TFormDesigner::testPrint()
{
    if (!set_)
        return;
    // The layout alone is saved, outside a transaction, and read back so the test print uses
    // exactly what is stored.
    formlayout::saveLayout(data_.company, *set_, sheet_->layout());
    const auto& link = module().link();
    const formlayout::TestPrintData data{data_.dataRoot, data_.company, module().companyNumber(),
                                         link.Link_language, ui::Clock::now(), set_->documentType};
    const formlayout::FormLayout layout = formlayout::readLayout(data_.company, *set_);
    std::unique_ptr<formlayout::TestPrint> print;
    try {
        switch (config_.kind) {
        case FormKind::Statement:
            print = std::make_unique<formlayout::StatementTestPrint>(data, layout, page_);
            break;
        case FormKind::Cheque:
            print = std::make_unique<formlayout::ChequeTestPrint>(data, layout, page_);
            break;
        case FormKind::Document:
            print = std::make_unique<formlayout::DocumentTestPrint>(data, layout, page_);
            break;
        }
    } catch (const formlayout::CannotPrint& refusal) {
        ui::messageDlg(refusal.message, ui::DialogType::Error, {l10n::MsgButton::Ok});
        return;
    }
    report::previewReport(print->report(), module().printDialogs(), {}, {}, this);
}

void TFormDesigner::exitClick()
{
    // Without an open set the window closes without saving.
    if (set_)
        closeSet();
    accept();
}

void TFormDesigner::showTypeChoice()
{
    // The panels are disabled while the choice is shown, so their menus and drags are unavailable
    // until a type is chosen.
    for (formlayout::Section section : {formlayout::Section::Header, formlayout::Section::Detail, formlayout::Section::Footer})
        sheet_->section(section)->setEnabled(false);
    typeChoice_->show();
    typeChoice_->raise();
    // Focus goes to the checked type, or to the first when none is checked.
    if (auto checked = std::find_if(types_.begin(), types_.end(), [](auto* b) { return b->isChecked(); }); checked != types_.end())
        (*checked)->setFocus();
    else
        types_.front()->setFocus();
}

// The layout of the type being left is saved before another is loaded; choosing the type already
// loaded only puts the choice away.
void TFormDesigner::chooseType(int type)
{
    const formlayout::LayoutSet chosen = formlayout::documentLayout(type);
    typeChoice_->hide();
    for (formlayout::Section section : {formlayout::Section::Header, formlayout::Section::Detail, formlayout::Section::Footer})
        sheet_->section(section)->setEnabled(true);
    // Sets are compared by their rows field; the same set keeps the sheet as it is.
    if (set_ && set_->rows == chosen.rows)
        return;
    // When the new set cannot be locked, the old set is already saved and closed and the window is
    // rejected.
    if (set_)
        closeSet();
    openSet(chosen, false);
}

} // namespace tamdesk::formdesigner
