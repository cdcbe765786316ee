/*
 * Builds the Tools-menu maintenance form on a maintenance data set: one General tab of bound
 * edits, a module-library check box and a Browse button that opens the folder chooser. A program
 * name is tried twice: against the form's own component names when the program field is left
 * during an edit, and against the data module's component names before a post. The check box and
 * the chosen folder are written straight into the current record, starting an edit first when the
 * table is only browsing. The box is redrawn from the record whenever the data source signals a
 * change.
 */
#include "Tplenik_frm.h"

#include "ProgramName.h"
#include "TForm2.h"

#include "kit/FormParts.h"
#include "kit/MaintenanceData.h"
#include "kit/TTamborelDBEdit.h"

#include "l10n/Text.h"
#include "ui/Guard.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tamdesk::sysmgr {

namespace {
// One row of the General page: the edit's object name, its bound table field, its bilingual label
// and the longest text it takes.
struct EntryField {
    const char* name;
    const char* field;
    l10n::Text label;
    int maxLength;
};
// The order matters: the constructor takes the third and fourth edits built as the program and
// directory fields, and places the check box and Browse button by row number among these.
const EntryField entryFields[] = {
    {"TamborelDBEdit1", "Application_name", {"Application title", "Nom de l'application"}, 60},
    {"TamborelDBEdit2", "Application_name_fr", {"French application title", "Nom français de l'application"}, 60},
    {"TamborelDBEdit3", "Application_pgm", {"Program name", "Nom du programme"}, 60},
    {"TamborelDBEdit4", "Application_directory", {"Directory path", "Répertoire"}, 240},
    {"TamborelDBEdit6", "Application_security", {"Security", "Sécurité"}, 60},
    {"TamborelDBEdit7", "Application_about", {"About text", "Texte à propos"}, 200},
    {"TamborelDBEdit8", "Application_about_fr", {"French about text", "Texte à propos français"}, 200},
};

// The names of the launcher's data-module components, which a program name may not take either.
QStringList dataModuleComponents(const db::Dataset& entries)
{
    // Same list as Tplenik_dm::componentNames: four fixed names, then Table1 joined to each field
    // name, such as Table1Application_pgm.
    QStringList names{"Database1", "Table1", "DataSource1", "Mypopup"};
    for (const auto& field : entries.fields())
        names << QStringLiteral("Table1") + QString::fromStdString(field->name());
    return names;
}
} // namespace

Tplenik_frm::Tplenik_frm(kit::ModuleInstance& module, kit::TMaintenanceData& data, TForm2& chooser)
    : TMaintenanceForm(module, data,
                       {.objectName = "Tplenik_frm",
                        .helpContext = 201,
                        .caption = {"Maintenance of Tools menu", "Maintenance du menu Outils"},
                        .editHint = {"Edit current record", "Modifier la fiche courante"},
                        .withHelp = false}),
      chooser_(chooser)
{
    // A new entry is an outside program until it is marked as a module library.
    data.table.onNewRecord = [](db::Dataset& table) { table.field("Application_type").setAsBoolean(false); };

    auto* layout = new QVBoxLayout(this);
    QWidget* general = kit::addTabSheet(kit::addPageControl(layout));
    caption(general, {"General", "Général"});
    auto* page = new QVBoxLayout(general);
    auto* fields = new QFormLayout;
    page->addLayout(fields);
    // The edits are kept in table order, so beforePost can flush every one of them.
    for (const EntryField& entry : entryFields)
        edits_.push_back(addField(fields, entry.name, entry.field, entry.label, entry.maxLength));
    // Indices follow entryFields: 2 is Application_pgm and 3 is Application_directory.
    program_ = edits_[2];
    directory_ = edits_[3];
    type_ = new QCheckBox;
    type_->setObjectName("DBCheckBox1");
    caption(type_, {"DLL option", "Option DLL"});
    // With the seven rows already in place, row 3 puts the check box just below the program name;
    // Browse, inserted next at row 5, then lands just below the directory.
    fields->insertRow(3, type_);
    auto* browse = new QPushButton;
    browse->setObjectName("Button1");
    caption(browse, {"Browse", "Recherche"});
    fields->insertRow(5, browse);
    auto* changesNote = new QLabel;
    changesNote->setObjectName("Label_changes");
    caption(changesNote, {"The changes which you make in this option will not take effect until you\n"
                          "exit the software.",
                          "Les changements qui sont faits par cette option prennent effet seulement après\n"
                          "avoir quitter le logiciel."});
    auto* programNote = new QLabel;
    programNote->setObjectName("Label_program");
    caption(programNote, {"The program name can not contain the extension (.exe or .dll) nor can it contain any\n"
                          "characters other than letters and/or numbers.",
                          "Le nom du programme ne peut pas contenir l'extension (.exe, .dll).  Il peut seulement\n"
                          "contenir des caractères et/ou des chiffres."});
    page->addWidget(changesNote);
    page->addWidget(programNote);
    addButtonRow(layout);

    // The three handlers run through ui::guarded; the data-change handler below is connected
    // without it.
    connect(browse, &QPushButton::clicked, this, [this] { ui::guarded([this] { this->browse(); }); });
    connect(type_, &QCheckBox::clicked, this, [this](bool checked) { ui::guarded([this, checked] { typeClicked(checked); }); });
    connect(program_, &kit::TTamborelDBEdit::exited, this, [this] { ui::guarded([this] { programLeft(); }); });
    connect(&data.source, &db::DataSource::dataChanged, this, [this] { showType(); });
    setLookupButton(directory_, browse);
}

// The trial the launcher's menu item will face: the program name must name a component.
void Tplenik_frm::programNameTrial(const QStringList& ownerComponents)
{
    // The text is trimmed first, so " tool " is tried as "tool"; a failing name is refused with an
    // error box aimed at the program field.
    if (!programNameAllowed(program_->text().trimmed(), ownerComponents))
        refuse(l10n::text("Illegal program name.", "Nom du programme illégal."), program_, Box::Error);
}

void Tplenik_frm::beforePost()
{
    // The edits are flushed with UpdateData before the title is read from its table field.
    for (kit::TTamborelDBEdit* edit : edits_)
        edit->UpdateData();
    const std::string title = data().table.field("Application_name").asText();
    // An entry without a title, or whose title begins with a blank, is not posted, silently.
    if (title.empty() || title.front() == ' ')
        refuse({}, nullptr);
    // The data module's names are not children of this form, so a program name of Table1 passes
    // when the field is left but is refused here.
    programNameTrial(dataModuleComponents(data().table));
}

void Tplenik_frm::programLeft()
{
    // Leaving the field while only browsing tries nothing.
    const auto state = data().table.state();
    if (state != db::DatasetState::Edit && state != db::DatasetState::Insert)
        return;
    QStringList formComponents;
    // Every named descendant counts except the program edit itself, so its own name
    // TamborelDBEdit3 passes while TamborelDBEdit7 is refused.
    for (const QObject* component : findChildren<QObject*>())
        if (!component->objectName().isEmpty() && component != program_)
            formComponents << component->objectName();
    programNameTrial(formComponents);
}

void Tplenik_frm::showType()
{
    const db::Dataset& table = data().table;
    // A closed or empty table shows the box unticked without reading a field that has no record.
    type_->setChecked(table.isOpen() && !table.isEmpty() && table.field("Application_type").asBoolean());
}

void Tplenik_frm::typeClicked(bool checked)
{
    db::Dataset& table = data().table;
    // A click while browsing starts an edit of the current row; in Insert or Edit the value is
    // simply set.
    if (table.state() == db::DatasetState::Browse)
        table.edit();
    table.field("Application_type").setAsBoolean(checked);
}

void Tplenik_frm::browse()
{
    // The chooser opens on the folder already typed, or on the home folder when that is blank.
    chooser_.setStartFolder(directory_->text().trimmed());
    // Cancel leaves the record and its state untouched.
    if (chooser_.exec() != QDialog::Accepted)
        return;
    db::Dataset& table = data().table;
    if (table.state() == db::DatasetState::Browse)
        table.edit();
    // When no tree row is current, an empty path is stored.
    table.field("Application_directory").setAsText(chooser_.chosenFolder().toStdString());
}

} // namespace tamdesk::sysmgr
