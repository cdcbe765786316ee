#include "Tplenik_frm.h"

#include "kit/FormParts.h"
#include "ProgramName.h"
#include "TForm2.h"
#include "Tplenik_dm.h"

#include "kit/MaintenanceTransactions.h"
#include "kit/ModuleInstance.h"
#include "kit/TTamborelDBEdit.h"

#include "l10n/LanguageManager.h"
#include "l10n/Text.h"
#include "ui/Dialogs.h"
#include "ui/Guard.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tamdesk::sysmgr {

namespace {
using Button = kit::TDBNavigator::Button;

struct EditCaption {
    const char* name;
    const char* field;
    const char* en;
    const char* fr;
    int maxLength;
};
constexpr EditCaption editCaptions[] = {
    {"TamborelDBEdit1", "Application_name", "Application title", "Nom de l'application", 60},
    {"TamborelDBEdit2", "Application_name_fr", "French application title", "Nom français de l'application", 60},
    {"TamborelDBEdit3", "Application_pgm", "Program name", "Nom du programme", 60},
    {"TamborelDBEdit4", "Application_directory", "Directory path", "Répertoire", 240},
    {"TamborelDBEdit6", "Application_security", "Security", "Sécurité", 60},
    {"TamborelDBEdit7", "Application_about", "About text", "Texte à propos", 200},
    {"TamborelDBEdit8", "Application_about_fr", "French about text", "Texte à propos français", 200},
};

const l10n::Text illegalProgramName{"Illegal program name.", "Nom du programme illégal."};
} // namespace

Tplenik_frm::Tplenik_frm(kit::ModuleInstance& module, Tplenik_dm& dm, TForm2& chooser)
    : TMaintenanceForm(module), dm_(dm), chooser_(chooser)
{
    setObjectName("Tplenik_frm");
    setHelpContext(201);
    dm_.Table1.beforePost = [this](db::Dataset&) { beforePost(); };

    auto* layout = new QVBoxLayout(this);
    pages_ = kit::addPageControl(layout);
    QWidget* general = kit::addTabSheet(pages_);
    auto* page = new QVBoxLayout(general);
    auto* fields = new QFormLayout;
    page->addLayout(fields);
    for (const EditCaption& caption : editCaptions)
        edits_.push_back(kit::addFieldEdit(fields, caption.name, &dm_.DataSource1, caption.field, caption.maxLength));
    title_ = edits_[0];
    program_ = edits_[2];
    directory_ = edits_[3];
    type_ = new QCheckBox;
    type_->setObjectName("DBCheckBox1");
    fields->insertRow(3, type_);
    browse_ = new QPushButton;
    browse_->setObjectName("Button1");
    fields->insertRow(5, browse_);
    changesNote_ = new QLabel;
    changesNote_->setObjectName("Label_changes");
    programNote_ = new QLabel;
    programNote_->setObjectName("Label_program");
    page->addWidget(changesNote_);
    page->addWidget(programNote_);

    const kit::MaintenanceBar bar = kit::addMaintenanceBar(*this, layout, &dm_.DataSource1, false);
    navigator_ = bar.navigator;
    exit_ = bar.exit;

    connect(exit_, &QPushButton::clicked, this, [this] { ui::guarded([this] { exitClick(); }); });
    connect(browse_, &QPushButton::clicked, this, [this] { ui::guarded([this] { browse(); }); });
    connect(type_, &QCheckBox::clicked, this, [this](bool checked) { ui::guarded([this, checked] { typeClicked(checked); }); });
    connect(program_, &kit::TTamborelDBEdit::exited, this, [this] { ui::guarded([this] { programLeft(); }); });
    connect(&dm_.DataSource1, &db::DataSource::dataChanged, this, [this] { showType(); });

    // Each change is one transaction; when it ends the navigator takes the focus.
    const auto focusNavigator = [this](db::Dataset&) { navigator_->setFocus(); };
    dm_.Table1.afterPost = focusNavigator;
    dm_.Table1.afterDelete = focusNavigator;
    dm_.Table1.afterCancel = focusNavigator;
    kit::installMaintenanceTransactions(dm_.Table1, module.errorForm());

    Controls controls;
    controls.navigator = navigator_;
    controls.table = &dm_.Table1;
    setControls(controls);
    setLookupButton(directory_, browse_);
}

void Tplenik_frm::applyCaptions()
{
    TMaintenanceForm::applyCaptions();
    setWindowTitle(l10n::text("Maintenance of Tools menu", "Maintenance du menu Outils"));
    pages_->setTabText(0, l10n::text("General", "Général"));
    for (const EditCaption& caption : editCaptions)
        kit::labelOf(this, caption.name)->setText(l10n::text(caption.en, caption.fr));
    type_->setText(l10n::text("DLL option", "Option DLL"));
    browse_->setText(l10n::text("Browse", "Recherche"));
    changesNote_->setText(l10n::text("The changes which you make in this option will not take effect until you\n"
                                     "exit the software.",
                                     "Les changements qui sont faits par cette option prennent effet seulement après\n"
                                     "avoir quitter le logiciel."));
    programNote_->setText(l10n::text("The program name can not contain the extension (.exe or .dll) nor can it "
                                     "contain any\ncharacters other than letters and/or numbers.",
                                     "Le nom du programme ne peut pas contenir l'extension (.exe, .dll).  Il peut "
                                     "seulement\ncontenir des caractères et/ou des chiffres."));
    kit::setMaintenanceHints(*navigator_, "Edit current record", "Modifier la fiche courante");
}

void Tplenik_frm::activateModule()
{
    dm_.open(module().dataRoot());
    dm_.Table1.first();
}

// The trial the launcher's menu item will face: the program name must name a component.
bool Tplenik_frm::programNameTrial(const QStringList& ownerComponents)
{
    if (programNameAllowed(program_->text().trimmed(), ownerComponents))
        return true;
    ui::messageDlg(illegalProgramName(), ui::DialogType::Error, {l10n::MsgButton::Ok});
    program_->setFocus();
    return false;
}

void Tplenik_frm::beforePost()
{
    for (kit::TTamborelDBEdit* edit : edits_)
        edit->UpdateData();
    const std::string title = dm_.Table1.field("Application_name").asText();
    // An entry without a title, or whose title begins with a blank, is not posted, silently.
    if (title.empty() || title.front() == ' ')
        throw ui::SilentAbort();
    if (!programNameTrial(dm_.componentNames()))
        throw ui::SilentAbort();
}

void Tplenik_frm::programLeft()
{
    const auto state = dm_.Table1.state();
    if (state != db::DatasetState::Edit && state != db::DatasetState::Insert)
        return;
    QStringList formComponents;
    for (const QObject* component : findChildren<QObject*>())
        if (!component->objectName().isEmpty() && component != program_)
            formComponents << component->objectName();
    programNameTrial(formComponents);
}

void Tplenik_frm::showType()
{
    const db::Dataset& table = dm_.Table1;
    type_->setChecked(table.isOpen() && !table.isEmpty() && table.field("Application_type").asBoolean());
}

void Tplenik_frm::typeClicked(bool checked)
{
    db::Dataset& table = dm_.Table1;
    if (table.state() == db::DatasetState::Browse)
        table.edit();
    table.field("Application_type").setAsBoolean(checked);
}

void Tplenik_frm::browse()
{
    chooser_.setStartFolder(directory_->text().trimmed());
    if (chooser_.exec() != QDialog::Accepted)
        return;
    db::Dataset& table = dm_.Table1;
    if (table.state() == db::DatasetState::Browse)
        table.edit();
    table.field("Application_directory").setAsText(chooser_.chosenFolder().toStdString());
}

void Tplenik_frm::exitClick()
{
    kit::cancelEditing(dm_.Table1);
    dm_.close();
    accept();
}

} // namespace tamdesk::sysmgr
