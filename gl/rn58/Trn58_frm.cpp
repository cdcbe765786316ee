/*
 * Maintains a ledger's list-report definitions. At activation the launcher's selector names the
 * definitions and catalogue tables. Whenever the data source's data or state changes, the bands
 * are redrawn from the three layout memos. Adding or removing a catalogue field runs toggleColumn
 * on the cached columns_, writes the result back into the memos and redraws the bands. The
 * orientation buttons change the stored flag only while a definition is being edited.
 * setCatalogueState enables the grid and its button from the table's state and numberLeft_.
 */
#include "Trn58_frm.h"

#include "kit/FormParts.h"
#include "kit/MaintenanceData.h"
#include "kit/ModuleInstance.h"
#include "kit/TTamborelDBEdit.h"
#include "kit/TTamborelDBGrid.h"
#include "outside/falquin/falquin.h"

#include "l10n/LanguageManager.h"
#include "l10n/Text.h"
#include "ui/Dialogs.h"
#include "ui/Guard.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tamdesk::gl {

namespace {
// Every band is 24 pixels high, and the scroll area's height is derived from three of them.
constexpr int BandHeight = 24;

QFrame* newBand(const char* name)
{
    // The band's width is set later by DisplayBandInfo from the page width.
    auto* band = new QFrame;
    band->setObjectName(name);
    band->setFrameShape(QFrame::Box);
    band->setFixedHeight(BandHeight);
    return band;
}

// A control of a band: 21 pixels high, 2 from the band's top, at the column's left and width.
QLabel* addBandLabel(QFrame* band, const std::string& name, const QString& text, const ReportColumn& column)
{
    auto* label = new QLabel(text, band);
    label->setObjectName(QString::fromStdString(name));
    label->setGeometry(column.left, 2, column.width, BandHeight - 3);
    QFont font("Arial", 8);
    label->setFont(font);
    label->show();
    return label;
}

// Only the labels that are direct children are deleted, so the frame itself stays and can be
// reused for the next picture.
void emptyBand(QFrame* band)
{
    qDeleteAll(band->findChildren<QLabel*>(Qt::FindDirectChildrenOnly));
}
} // namespace

Trn58_frm::Trn58_frm(kit::ModuleInstance& module, kit::TMaintenanceData& data)
    : TMaintenanceForm(module, data,
                       {.objectName = "Trn58_frm",
                        .caption = {"Maintenance of reports", "Maintenance des rapports"},
                        .searchHint = {"List of reports", "Liste des rapports"},
                        .editHint = {"Edit current record", "Modifier la fiche courante"}}),
      catalogueSource_(&data.reads.front())
{
    // Every new definition starts in portrait.
    data.table.onNewRecord = [](db::Dataset& table) { table.field("Glmrpt_orientation").setAsBoolean(true); };

    setMinimumWidth(632);
    auto* layout = new QVBoxLayout(this);
    QTabWidget* pages = kit::addPageControl(layout);
    QWidget* general = buildGeneralPage();
    pages->addTab(general, {});
    caption(general, {"General", "Général"});
    addButtonRow(layout);

    // The button and a double-click in the grid both toggle the catalogue field under the cursor,
    // through ui::guarded.
    connect(add_btn, &QPushButton::clicked, this, [this] { ui::guarded([this] { DBGrid1DblClick(); }); });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { ui::guarded([this] { DBGrid1DblClick(); }); });
    connect(portraitButton_, &QRadioButton::clicked, this, [this] { DBRadioGroup1Change(true); });
    connect(landscapeButton_, &QRadioButton::clicked, this, [this] { DBRadioGroup1Change(false); });
    // The bands picture the current definition, and while it is edited the memos as they stand.
    connect(&data.source, &db::DataSource::dataChanged, this, [this] { DisplayBandInfo(); });
    // A change of state, such as entering or leaving edit or insert, also switches the catalogue
    // on or off.
    connect(&data.source, &db::DataSource::stateChanged, this, [this] {
        DisplayBandInfo();
        setCatalogueState();
    });
}

QWidget* Trn58_frm::buildGeneralPage()
{
    auto* page = new QWidget;
    page->setObjectName("TabSheet1");
    auto* column = new QVBoxLayout(page);
    auto* top = new QHBoxLayout;
    column->addLayout(top);

    auto* left = new QVBoxLayout;
    top->addLayout(left);
    auto* fields = new QFormLayout;
    left->addLayout(fields);
    Edit_account = addKeyField(fields, "Edit_account", "Glmrpt_report", {"Report number", "Numéro du rapport"}, 9);
    Edit_desc = addField(fields, "Edit_desc", "Glmrpt_desc", {"Description", "Description"}, 40);

    auto* headings = new QGroupBox;
    headings->setObjectName("GroupBox1");
    caption(headings, {"Report headings", "En têtes du rapport"});
    auto* titles = new QVBoxLayout(headings);
    for (int line = 1; line <= 4; ++line) {
        auto* edit = new kit::TTamborelDBEdit;
        edit->setObjectName(QString("Edit_title%1").arg(line));
        edit->setDataSource(&data().source);
        edit->setDataField(QString("Glmrpt_title%1").arg(line));
        edit->setMaxLength(40);
        titles->addWidget(edit);
    }
    left->addWidget(headings);

    auto* orientationGroup = new QGroupBox;
    orientationGroup->setObjectName("DBRadioGroup1");
    caption(orientationGroup, {"Orientation", "Orientation"});
    auto* orientation = new QHBoxLayout(orientationGroup);
    portraitButton_ = new QRadioButton;
    portraitButton_->setObjectName("Portrait_rb");
    caption(portraitButton_, {"Portrait", "Portrait"});
    landscapeButton_ = new QRadioButton;
    landscapeButton_->setObjectName("Landscape_rb");
    caption(landscapeButton_, {"Landscape", "Paysage"});
    orientation->addWidget(portraitButton_);
    orientation->addWidget(landscapeButton_);
    left->addWidget(orientationGroup);

    auto* right = new QVBoxLayout;
    top->addLayout(right, 1);
    add_btn = new QPushButton;
    add_btn->setObjectName("add_btn");
    caption(add_btn, {"Add/Remove selected field", "Ajouter/supprimer champ selectionné"});
    right->addWidget(add_btn);
    DBGrid1 = new kit::TTamborelDBGrid;
    DBGrid1->setObjectName("DBGrid1");
    // The grid shows the catalogue through the source built on the first read cursor in the
    // initializer list.
    DBGrid1->setDataSource(&catalogueSource_);
    DBGrid1->setMinimumWidth(300);
    right->addWidget(DBGrid1, 1);

    column->addWidget(buildBands());
    return page;
}

QWidget* Trn58_frm::buildBands()
{
    auto* box = new QScrollArea;
    box->setObjectName("ScrollBox1");
    // Only sideways scrolling is possible, for bands wider than the view.
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* bands = new QWidget;
    auto* layout = new QVBoxLayout(bands);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QrBand1 = newBand("QrBand1");
    QrBand2 = newBand("QrBand2");
    Qrband3 = newBand("Qrband3");
    for (QFrame* band : {QrBand1, QrBand2, Qrband3})
        layout->addWidget(band);
    bands->setObjectName("Bands");
    box->setWidget(bands);
    // The height covers three bands, the horizontal scroll bar and 4 pixels.
    box->setFixedHeight(3 * BandHeight + box->horizontalScrollBar()->sizeHint().height() + 4);
    return box;
}

// The catalogue grid's columns: the heading in the language the grid shows.
void Trn58_frm::applyCaptions()
{
    TMaintenanceForm::applyCaptions();
    const bool english = l10n::currentLanguage() == l10n::English;
    // The heading and the width may be changed in the catalogue before the column is added.
    DBGrid1->setColumns({{english ? "Glrpth_field_title" : "Glrpth_field_title_FR",
                          l10n::text("Field heading", "En têtes"), 25, true},
                         {"Glrpth_width", l10n::text("Width", "Largeur"), 8, true}});
}

void Trn58_frm::activateModule()
{
    // The selector as the launcher left it at first activation serves the whole call.
    selector_ = QString::fromStdString(module().link().Link_parameter);
    // An unknown selector falls back to the general ledger's tables and help context, while
    // selector_ keeps the raw value for helpFileName and search.
    const DesignerTables tables = designerTables(selector_).value_or(*designerTables("gl"));
    setHelpContext(tables.helpContext);
    // Both table names are set before the base activation, and the catalogue is renamed and
    // rewound after it.
    data().setTableName(tables.definitions.toStdString());
    catalogue().setTableName(tables.catalogue.toStdString());
    TMaintenanceForm::activateModule();
    // Only the general-ledger catalogue is checked for old names.
    if (tables.catalogue == "glrpth")
        renameOlderCatalogueNames();
    catalogue().first();
    DisplayBandInfo();
}

db::Dataset& Trn58_frm::catalogue() const
{
    return data().reads.front();
}

void Trn58_frm::renameOlderCatalogueNames()
{
    db::Dataset& fields = catalogue();
    for (fields.first(); !fields.eof(); fields.next()) {
        const QString name = QString::fromStdString(fields.field("Glrpth_field_name").asText());
        const QString renamed = currentCatalogueName(name);
        if (renamed == name)
            continue;
        fields.edit();
        fields.field("Glrpth_field_name").setAsText(renamed.toStdString());
        fields.post();
    }
}

// Only the payroll selector has its own help file, chosen by the current language.
QString Trn58_frm::helpFileName() const
{
    if (selector_ == "pa")
        return l10n::text("payroll.hlp", "paie.hlp");
    return TMaintenanceForm::helpFileName();
}

void Trn58_frm::DBNavigator1Click(kit::TDBNavigator::Button button)
{
    // An insert clears numberLeft_ before the base handler runs, so the catalogue stays off until
    // keyExitDefaults reports that the new number has been left.
    if (button == kit::TDBNavigator::Button::Insert)
        numberLeft_ = false;
    TMaintenanceForm::DBNavigator1Click(button);
    if (button == kit::TDBNavigator::Button::Insert) {
        // A new definition takes its number and description first; leaving the number opens the rest.
        Set_Fields_State(false);
        Edit_desc->setEnabled(true);
    }
    // This runs after every button, so the grid follows the table's new state.
    setCatalogueState();
    // After a delete the bands stay empty until the user moves to another definition.
    if (button == kit::TDBNavigator::Button::Delete)
        for (QFrame* band : {QrBand1, QrBand2, Qrband3})
            emptyBand(band);
}

// Moving to an existing record redraws its bands and sets the catalogue's availability again.
void Trn58_frm::existingRecordShown()
{
    DisplayBandInfo();
    setCatalogueState();
}

void Trn58_frm::keyExitDefaults()
{
    // Leaving the number of the definition being inserted is what lets the catalogue be used in
    // Insert.
    numberLeft_ = true;
    setCatalogueState();
}

bool Trn58_frm::FormKeyDown(QKeyEvent* key)
{
    // While a definition is edited the catalogue grid keeps its keys: Enter, Up and Down move in
    // it or close the cell being typed.
    const QWidget* focus = QApplication::focusWidget();
    // The focus may be a cell editor inside the grid, so descendants of the grid count too.
    const bool inGrid = focus && (focus == DBGrid1 || DBGrid1->isAncestorOf(focus));
    // Returning false leaves the key to the grid instead of the form's own key handling.
    if (editing() && inGrid)
        return false;
    return TMaintenanceForm::FormKeyDown(key);
}

bool Trn58_frm::stopsOn(const QWidget* widget) const
{
    // Combo boxes, item views such as the grid, and buttons are added to the base class's stops.
    return TMaintenanceForm::stopsOn(widget) || qobject_cast<const QComboBox*>(widget)
        || qobject_cast<const QAbstractItemView*>(widget) || qobject_cast<const QAbstractButton*>(widget);
}

void Trn58_frm::setCatalogueState()
{
    const db::DatasetState state = data().table.state();
    // In Edit the catalogue is on; in Insert it is on only after the number has been left; in any
    // other state it is off.
    const bool on = state == db::DatasetState::Edit || (state == db::DatasetState::Insert && numberLeft_);
    DBGrid1->setEnabled(on);
    add_btn->setEnabled(on);
}

bool Trn58_frm::editing() const
{
    return data().table.isEditing();
}

void Trn58_frm::DisplayBandInfo()
{
    for (QFrame* band : {QrBand1, QrBand2, Qrband3})
        emptyBand(band);
    columns_.clear();
    // Beginning and end of file together mean an empty table. While editing, the record counts
    // even then.
    const bool onRecord = data().table.isOpen() && (editing() || !(data().table.bof() && data().table.eof()));
    if (onRecord) {
        const ReadLayout layout = readLayout({data().table.field("Glmrpt_objects").asText(),
                                              data().table.field("Glmrpt_objects2").asText(),
                                              data().table.field("Glmrpt_objects3").asText()});
        columns_ = layout.columns;
    }
    // With no record shown, the bands are drawn in portrait.
    const bool upright = !onRecord || data().table.field("Glmrpt_orientation").asBoolean();
    portraitButton_->setChecked(upright);
    landscapeButton_->setChecked(!upright);
    for (QFrame* band : {QrBand1, QrBand2, Qrband3})
        band->setFixedWidth(pageWidth(upright));
    // The bands' parent is sized to the full page width, so the scroll area scrolls across a wider
    // landscape page.
    QrBand1->parentWidget()->setFixedSize(pageWidth(upright), 3 * BandHeight);
    for (const ReportColumn& column : columns_) {
        QLabel* heading = addBandLabel(QrBand1, column.field, QString::fromStdString(column.heading), column);
        heading->setStyleSheet("color: blue; text-decoration: underline;");
        // The detail filler is a run of x's, and totals use z's; for example, a width of 80 gives
        // 12 letters.
        const QString filler(fillerLength(column.width), 'x');
        addBandLabel(QrBand2, column.field + "fl", filler, column);
        if (column.total)
            addBandLabel(Qrband3, column.field + "total", QString(fillerLength(column.width), 'z'), column);
    }
}

void Trn58_frm::DBGrid1DblClick()
{
    // Nothing happens when the catalogue is switched off, closed or empty.
    if (!add_btn->isEnabled() || !catalogue().isOpen() || (catalogue().eof() && catalogue().bof()))
        return;
    // With the width column selected nothing is added or taken out.
    if (DBGrid1->fieldName(DBGrid1->currentIndex().column()).compare("Glrpth_width", Qt::CaseInsensitive) == 0)
        return;
    const bool english = l10n::currentLanguage() == l10n::English;
    CatalogueField field;
    field.field = catalogue().field("Glrpth_field_name").asText();
    field.heading = catalogue().field(english ? "Glrpth_field_title" : "Glrpth_field_title_FR").asText();
    field.width = static_cast<int>(catalogue().field("Glrpth_width").asInteger());
    field.totalAllowed = catalogue().field("Glrpth_total").asBoolean();
    // Fit is checked against the orientation stored in the record, not against the radio buttons.
    const bool upright = data().table.field("Glmrpt_orientation").asBoolean();
    // The question is asked only when toggleColumn calls it, that is, for a column that was placed
    // and whose catalogue row allows a total.
    const auto wantsTotal = [] {
        return ui::messageDlg(totalQuestion(), ui::DialogType::Information, {l10n::MsgButton::Yes, l10n::MsgButton::No})
               == l10n::MsgButton::Yes;
    };
    // A refusal shows placementMessage for the stored orientation and returns before the memos are
    // written.
    switch (toggleColumn(columns_, field, upright, wantsTotal)) {
    case ColumnToggle::DoesNotFit:
        ui::showMessage(placementMessage(Placement::DoesNotFit, upright));
        return;
    case ColumnToggle::NoWidth:
        ui::showMessage(placementMessage(Placement::NoWidth, upright));
        return;
    case ColumnToggle::Added:
    case ColumnToggle::Removed:
        break;
    }
    // All three memos are rewritten from the whole column list, then read back by DisplayBandInfo,
    // so the bands show what would be posted.
    const LayoutMemos memos = writeLayout(columns_);
    data().table.field("Glmrpt_objects").setAsText(memos.headings);
    data().table.field("Glmrpt_objects2").setAsText(memos.details);
    data().table.field("Glmrpt_objects3").setAsText(memos.totals);
    DisplayBandInfo();
}

void Trn58_frm::DBRadioGroup1Change(bool toPortrait)
{
    // Outside editing, the click is undone by redrawing from the stored flag.
    if (!editing()) {
        DisplayBandInfo();
        return;
    }
    // Landscape is always accepted. Portrait is refused when the columns do not fit that page, and
    // the redraw puts the buttons back.
    if (toPortrait && !fitsPage(columns_, true)) {
        ui::showMessage(orientationMessage());
        DisplayBandInfo();
        return;
    }
    data().table.field("Glmrpt_orientation").setAsBoolean(toPortrait);
    DisplayBandInfo();
}

void Trn58_frm::beforePost()
{
    // The check uses the edit's typed text, so an empty number or one with a leading blank refuses
    // the post.
    if (!reportNumberAccepted(Edit_account->text()))
        refuse(missingNumberMessage(), Edit_account);
}

void Trn58_frm::search()
{
    // GetReport gets a copy of the link that carries this form's selector; a result of 0 leaves
    // the current position where it is.
    kit::TLinkSection link = module().link();
    link.Link_parameter = selector_.toStdString();
    const int report = GetReport(link);
    if (report != 0)
        data().table.findKey({db::Value(report)});
}

} // namespace tamdesk::gl
