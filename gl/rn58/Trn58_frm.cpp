#include "Trn58_frm.h"

#include "Trn58_dm.h"

#include "kit/FormParts.h"
#include "kit/MaintenanceTransactions.h"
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
using kit::labelOf;

constexpr int BandHeight = 24;

QFrame* newBand(const char* name)
{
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

void emptyBand(QFrame* band)
{
    qDeleteAll(band->findChildren<QLabel*>(Qt::FindDirectChildrenOnly));
}
} // namespace

Trn58_frm::Trn58_frm(kit::ModuleInstance& module, Trn58_dm& dm) : TMaintenanceForm(module), dm_(dm)
{
    setObjectName("Trn58_frm");
    dm_.Table1.onNewRecord = [](db::Dataset& table) { table.field("Glmrpt_orientation").setAsBoolean(true); };
    dm_.Table1.beforePost = [this](db::Dataset&) { beforePost(); };

    setMinimumWidth(632);
    auto* layout = new QVBoxLayout(this);
    pages_ = kit::addPageControl(layout);
    pages_->addTab(buildGeneralPage(), {});

    const kit::MaintenanceBar bar = kit::addMaintenanceBar(*this, layout, &dm_.DataSource1, true);
    DBNavigator1 = bar.navigator;
    Exit_btn = bar.exit;
    connect(Exit_btn, &QPushButton::clicked, this, [this] { ui::guarded([this] { Exit_btnClick(); }); });
    connect(Search_btn, &QPushButton::clicked, this, [this] { ui::guarded([this] { Search_btnClick(); }); });
    connect(add_btn, &QPushButton::clicked, this, [this] { ui::guarded([this] { DBGrid1DblClick(); }); });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { ui::guarded([this] { DBGrid1DblClick(); }); });
    connect(portraitButton_, &QRadioButton::clicked, this, [this] { DBRadioGroup1Change(true); });
    connect(landscapeButton_, &QRadioButton::clicked, this, [this] { DBRadioGroup1Change(false); });
    // The bands picture the current definition, and while it is edited the memos as they stand.
    connect(&dm_.DataSource1, &db::DataSource::dataChanged, this, [this] { DisplayBandInfo(); });
    connect(&dm_.DataSource1, &db::DataSource::stateChanged, this, [this] {
        DisplayBandInfo();
        setCatalogueState();
    });

    kit::installMaintenanceTransactions(dm_.Table1, module.errorForm(), {});

    Controls controls;
    controls.navigator = DBNavigator1;
    controls.table = &dm_.Table1;
    controls.keyLookup = &dm_.Table2;
    controls.keyFields = {"Glmrpt_report"};
    controls.keyEdits = {Edit_account};
    controls.keyExitEdit = Edit_account;
    controls.searchButton = Search_btn;
    controls.firstFieldAfterKey = Edit_desc;
    controls.focusAfterKeyExit = Edit_desc;
    setControls(controls);
    kit::clickOnDoubleClick(Edit_account, Search_btn);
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
    Edit_account = kit::addFieldEdit(fields, "Edit_account", &dm_.DataSource1, "Glmrpt_report", 9);
    Search_btn = new QPushButton("...");
    Search_btn->setObjectName("Search_btn");
    Search_btn->setFixedWidth(Search_btn->fontMetrics().horizontalAdvance("...") + 24);
    const int row = fields->rowCount() - 1;
    fields->takeRow(row);
    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(Edit_account);
    numberRow->addWidget(Search_btn);
    numberRow->addStretch();
    fields->addRow(labelOf(page, "Edit_account"), numberRow);
    Edit_account->setMaximumWidth(Edit_account->fontMetrics().horizontalAdvance(QString(12, '9')));
    Edit_desc = kit::addFieldEdit(fields, "Edit_desc", &dm_.DataSource1, "Glmrpt_desc", 40);

    GroupBox1 = new QGroupBox;
    GroupBox1->setObjectName("GroupBox1");
    auto* titles = new QVBoxLayout(GroupBox1);
    for (int line = 1; line <= 4; ++line) {
        auto* edit = new kit::TTamborelDBEdit;
        edit->setObjectName(QString("Edit_title%1").arg(line));
        edit->setDataSource(&dm_.DataSource1);
        edit->setDataField(QString("Glmrpt_title%1").arg(line));
        edit->setMaxLength(40);
        titles->addWidget(edit);
    }
    left->addWidget(GroupBox1);

    DBRadioGroup1 = new QGroupBox;
    DBRadioGroup1->setObjectName("DBRadioGroup1");
    auto* orientation = new QHBoxLayout(DBRadioGroup1);
    portraitButton_ = new QRadioButton;
    portraitButton_->setObjectName("Portrait_rb");
    landscapeButton_ = new QRadioButton;
    landscapeButton_->setObjectName("Landscape_rb");
    orientation->addWidget(portraitButton_);
    orientation->addWidget(landscapeButton_);
    left->addWidget(DBRadioGroup1);

    auto* right = new QVBoxLayout;
    top->addLayout(right, 1);
    add_btn = new QPushButton;
    add_btn->setObjectName("add_btn");
    right->addWidget(add_btn);
    DBGrid1 = new kit::TTamborelDBGrid;
    DBGrid1->setObjectName("DBGrid1");
    DBGrid1->setDataSource(&dm_.CatalogueSource);
    DBGrid1->setMinimumWidth(300);
    right->addWidget(DBGrid1, 1);

    column->addWidget(buildBands());
    return page;
}

QWidget* Trn58_frm::buildBands()
{
    auto* box = new QScrollArea;
    box->setObjectName("ScrollBox1");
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
    box->setFixedHeight(3 * BandHeight + box->horizontalScrollBar()->sizeHint().height() + 4);
    return box;
}

void Trn58_frm::applyCaptions()
{
    TMaintenanceForm::applyCaptions();
    setWindowTitle(l10n::text("Maintenance of reports", "Maintenance des rapports"));
    pages_->setTabText(0, l10n::text("General", "Général"));
    labelOf(this, "Edit_account")->setText(l10n::text("Report number", "Numéro du rapport"));
    labelOf(this, "Edit_desc")->setText(l10n::text("Description", "Description"));
    Search_btn->setToolTip(l10n::text("List of reports", "Liste des rapports"));
    GroupBox1->setTitle(l10n::text("Report headings", "En têtes du rapport"));
    DBRadioGroup1->setTitle(l10n::text("Orientation", "Orientation"));
    portraitButton_->setText(l10n::text("Portrait", "Portrait"));
    landscapeButton_->setText(l10n::text("Landscape", "Paysage"));
    add_btn->setText(l10n::text("Add/Remove selected field", "Ajouter/supprimer champ selectionné"));
    const bool english = l10n::currentLanguage() == l10n::English;
    // The heading and the width may be changed in the catalogue before the column is added; the
    // heading in the language the grid shows.
    DBGrid1->setColumns({{english ? "Glrpth_field_title" : "Glrpth_field_title_FR",
                          l10n::text("Field heading", "En têtes"), 25, true},
                         {"Glrpth_width", l10n::text("Width", "Largeur"), 8, true}});
    kit::setMaintenanceHints(*DBNavigator1, "Edit current record", "Modifier la fiche courante");
}

void Trn58_frm::activateModule()
{
    // The selector as the launcher left it at first activation serves the whole call.
    selector_ = QString::fromStdString(module().link().Link_parameter);
    const DesignerTables tables = designerTables(selector_).value_or(*designerTables("gl"));
    setHelpContext(tables.helpContext);
    dm_.open(module().dataRoot(), tables, tables.catalogue == "glrpth");
    DisplayBandInfo();
}

QString Trn58_frm::helpFileName() const
{
    if (selector_ == "pa")
        return l10n::text("payroll.hlp", "paie.hlp");
    return TMaintenanceForm::helpFileName();
}

void Trn58_frm::DBNavigator1Click(kit::TDBNavigator::Button button)
{
    if (button == kit::TDBNavigator::Button::Insert)
        numberLeft_ = false;
    TMaintenanceForm::DBNavigator1Click(button);
    if (button == kit::TDBNavigator::Button::Insert) {
        // A new definition takes its number and description first; leaving the number opens the rest.
        Set_Fields_State(false);
        Edit_desc->setEnabled(true);
    }
    setCatalogueState();
    // After a delete the bands stay empty until the user moves to another definition.
    if (button == kit::TDBNavigator::Button::Delete)
        for (QFrame* band : {QrBand1, QrBand2, Qrband3})
            emptyBand(band);
}

void Trn58_frm::existingRecordShown()
{
    DisplayBandInfo();
    setCatalogueState();
}

void Trn58_frm::keyExitDefaults()
{
    numberLeft_ = true;
    setCatalogueState();
}

bool Trn58_frm::FormKeyDown(QKeyEvent* key)
{
    // While a definition is edited the catalogue grid keeps its keys: Enter, Up and Down move in
    // it or close the cell being typed.
    const QWidget* focus = QApplication::focusWidget();
    const bool inGrid = focus && (focus == DBGrid1 || DBGrid1->isAncestorOf(focus));
    if (editing() && inGrid)
        return false;
    return TMaintenanceForm::FormKeyDown(key);
}

bool Trn58_frm::stopsOn(const QWidget* widget) const
{
    return TMaintenanceForm::stopsOn(widget) || qobject_cast<const QComboBox*>(widget)
        || qobject_cast<const QAbstractItemView*>(widget) || qobject_cast<const QAbstractButton*>(widget);
}

void Trn58_frm::setCatalogueState()
{
    const db::DatasetState state = dm_.Table1.state();
    const bool on = state == db::DatasetState::Edit || (state == db::DatasetState::Insert && numberLeft_);
    DBGrid1->setEnabled(on);
    add_btn->setEnabled(on);
}

bool Trn58_frm::editing() const
{
    const db::DatasetState state = dm_.Table1.state();
    return state == db::DatasetState::Edit || state == db::DatasetState::Insert;
}

void Trn58_frm::DisplayBandInfo()
{
    for (QFrame* band : {QrBand1, QrBand2, Qrband3})
        emptyBand(band);
    columns_.clear();
    const bool onRecord = dm_.Table1.isOpen() && (editing() || !(dm_.Table1.bof() && dm_.Table1.eof()));
    if (onRecord) {
        const ReadLayout layout = readLayout({dm_.Table1.field("Glmrpt_objects").asText(),
                                              dm_.Table1.field("Glmrpt_objects2").asText(),
                                              dm_.Table1.field("Glmrpt_objects3").asText()});
        columns_ = layout.columns;
    }
    const bool upright = !onRecord || dm_.Table1.field("Glmrpt_orientation").asBoolean();
    portraitButton_->setChecked(upright);
    landscapeButton_->setChecked(!upright);
    for (QFrame* band : {QrBand1, QrBand2, Qrband3})
        band->setFixedWidth(pageWidth(upright));
    QrBand1->parentWidget()->setFixedSize(pageWidth(upright), 3 * BandHeight);
    for (const ReportColumn& column : columns_) {
        QLabel* heading = addBandLabel(QrBand1, column.field, QString::fromStdString(column.heading), column);
        heading->setStyleSheet("color: blue; text-decoration: underline;");
        const QString filler(fillerLength(column.width), 'x');
        addBandLabel(QrBand2, column.field + "fl", filler, column);
        if (column.total)
            addBandLabel(Qrband3, column.field + "total", QString(fillerLength(column.width), 'z'), column);
    }
}

void Trn58_frm::DBGrid1DblClick()
{
    if (!add_btn->isEnabled() || !dm_.Catalogue.isOpen() || (dm_.Catalogue.eof() && dm_.Catalogue.bof()))
        return;
    // With the width column selected nothing is added or taken out.
    if (DBGrid1->fieldName(DBGrid1->currentIndex().column()).compare("Glrpth_width", Qt::CaseInsensitive) == 0)
        return;
    const bool english = l10n::currentLanguage() == l10n::English;
    CatalogueField field;
    field.field = dm_.Catalogue.field("Glrpth_field_name").asText();
    field.heading = dm_.Catalogue.field(english ? "Glrpth_field_title" : "Glrpth_field_title_FR").asText();
    field.width = static_cast<int>(dm_.Catalogue.field("Glrpth_width").asInteger());
    field.totalAllowed = dm_.Catalogue.field("Glrpth_total").asBoolean();
    const bool upright = dm_.Table1.field("Glmrpt_orientation").asBoolean();
    const auto wantsTotal = [] {
        return ui::messageDlg(totalQuestion(), ui::DialogType::Information, {l10n::MsgButton::Yes, l10n::MsgButton::No})
               == l10n::MsgButton::Yes;
    };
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
    const LayoutMemos memos = writeLayout(columns_);
    dm_.Table1.field("Glmrpt_objects").setAsText(memos.headings);
    dm_.Table1.field("Glmrpt_objects2").setAsText(memos.details);
    dm_.Table1.field("Glmrpt_objects3").setAsText(memos.totals);
    DisplayBandInfo();
}

void Trn58_frm::DBRadioGroup1Change(bool toPortrait)
{
    if (!editing()) {
        DisplayBandInfo();
        return;
    }
    if (toPortrait && !fitsPage(columns_, true)) {
        ui::showMessage(orientationMessage());
        DisplayBandInfo();
        return;
    }
    dm_.Table1.field("Glmrpt_orientation").setAsBoolean(toPortrait);
    DisplayBandInfo();
}

void Trn58_frm::beforePost()
{
    if (reportNumberAccepted(Edit_account->text()))
        return;
    ui::showMessage(missingNumberMessage());
    Edit_account->setFocus();
    throw ui::SilentAbort();
}

void Trn58_frm::Search_btnClick()
{
    kit::TLinkSection link = module().link();
    link.Link_parameter = selector_.toStdString();
    const int report = GetReport(link);
    if (report != 0)
        dm_.Table1.findKey({db::Value(report)});
}

void Trn58_frm::Exit_btnClick()
{
    kit::cancelEditing(dm_.Table1);
    dm_.close();
    accept();
}

} // namespace tamdesk::gl
