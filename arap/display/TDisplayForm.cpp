/*
 * Builds the read-only display from a DisplaySide. It has five tabs: the party list grid, the
 * general, control and comments pages of data controls bound to DataSource1, and the statement
 * grid on DataSource2. Below them sit a button bar and a status bar. The caption widget of every
 * field control is recorded by field name, so activateModule can relabel it for the international
 * setting before it opens the data module. activationDone then selects the current party in the
 * list. A left-button press on either grid starts a text drag built by DisplayRules, from the
 * current record or, with Ctrl held, from every record.
 */
#include "TDisplayForm.h"

#include "DisplayRules.h"
#include "DisplaySide.h"
#include "TDisplay_dm.h"

#include "kit/FormParts.h"
#include "kit/Glyphs.h"
#include "kit/ModuleInstance.h"
#include "kit/TDBCheckBox.h"
#include "kit/TDBMemo.h"
#include "kit/TTamborelDBEdit.h"
#include "kit/TTamborelDBGrid.h"
#include "kit/TextDrag.h"

#include "l10n/Formatter.h"
#include "settings/Flag.h"
#include "settings/Keys.h"
#include "ui/Guard.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cstring>

namespace tamdesk::arap {

namespace {

// The vertical header is the grid's row-indicator column, shown only when the side asks for it.
kit::TTamborelDBGrid* newGrid(const char* name, db::DataSource* source, bool rowIndicator)
{
    auto* grid = new kit::TTamborelDBGrid;
    grid->setObjectName(name);
    grid->setDataSource(source);
    grid->verticalHeader()->setVisible(rowIndicator);
    return grid;
}

// "Cli_adr1" gives "adr1", "price_name" stays whole: the part of a field's name that names its
// controls.
QString controlSuffix(const char* field, const char* partyPrefix)
{
    const QString name = QString::fromLatin1(field);
    // Only a leading prefix is cut. With "Cli_", "Cli_adr1" gives "adr1". "price_name" does not
    // start with the prefix and stays whole, so its edit is named "Edit_price_name".
    return name.startsWith(QLatin1String(partyPrefix)) ? name.mid(qsizetype(std::strlen(partyPrefix))) : name;
}

} // namespace

TDisplayForm::TDisplayForm(kit::ModuleInstance& module, TDisplay_dm& dm)
    : TModuleForm(module), dm_(dm), side_(dm.side)
{
    setObjectName(side_.formName);
    setHelpContext(side_.helpContext);
    resize(720, 560);

    auto* layout = new QVBoxLayout(this);
    pages_ = kit::addPageControl(layout);
    // The tab order is fixed: 0 list, 1 general, 2 control, 3 comments, 4 statement. The captions
    // below reach the two grid tabs by these indices.
    DBGrid1 = newGrid("DBGrid1", &dm_.DataSource1, side_.rowIndicator);
    // Grid tabs are added with an empty title, and caption() gives them their bilingual one below.
    pages_->addTab(gridPage(DBGrid1), {});
    buildGeneralPage(kit::addTabSheet(pages_));
    buildControlPage(kit::addTabSheet(pages_));
    buildCommentsPage(kit::addTabSheet(pages_));
    DBGrid2 = newGrid("DBGrid2", &dm_.DataSource2, side_.rowIndicator);
    pages_->addTab(gridPage(DBGrid2), {});
    addButtonBar(layout);
    layout->addWidget(kit::newStatusBar());

    formCaption(side_.caption);
    caption(pages_->widget(0), side_.listPage);
    caption(pages_->widget(4), side_.statementPage);
    headings(DBGrid1, side_.listColumns);
    headings(DBGrid2, side_.statementColumns);

    connect(DBGrid1, &kit::TTamborelDBGrid::OnMouseDown, this, [this](Qt::MouseButton button, Qt::KeyboardModifiers shift) {
        ui::guarded([&] { Party_GridMouseDown(button, shift); });
    });
    connect(DBGrid2, &kit::TTamborelDBGrid::OnMouseDown, this, [this](Qt::MouseButton button, Qt::KeyboardModifiers shift) {
        ui::guarded([&] { Rows_GridMouseDown(button, shift); });
    });
}

QWidget* TDisplayForm::gridPage(kit::TTamborelDBGrid* grid)
{
    auto* page = new QWidget;
    // The page is named before it is added, from the tab count. The list page becomes TabSheet1
    // and the statement page TabSheet5, since three sheets come between them.
    page->setObjectName(QStringLiteral("TabSheet%1").arg(pages_->count() + 1));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(grid);
    return page;
}

void TDisplayForm::addField(QFormLayout* fields, const DisplayField& field)
{
    // Control names use the field's suffix. For example, "Cli_tax_fed" makes "CheckBox_tax_fed"
    // and "Cli_comments" makes "Memo_comments".
    const QString suffix = controlSuffix(field.field, subledger::tablesOf(side_.side).partyPrefix);
    switch (field.kind) {
    case ControlKind::Check: {
        auto* box = new kit::TDBCheckBox;
        box->setObjectName("CheckBox_" + suffix);
        box->setDataSource(&dm_.DataSource1);
        box->setDataField(field.field);
        // Disabled so the check box cannot be toggled; it only shows the field.
        box->setEnabled(false);
        caption(box, field.label);
        fields->addRow(box);
        // A check box carries its own caption, so the box itself is what applyNeutralWording
        // relabels.
        captioned_[field.field] = box;
        return;
    }
    case ControlKind::Memo: {
        auto* memo = new kit::TDBMemo;
        memo->setObjectName("Memo_" + suffix);
        memo->setDataSource(&dm_.DataSource1);
        memo->setDataField(field.field);
        memo->setReadOnly(true);
        auto* label = new QLabel;
        label->setObjectName("Label_Memo_" + suffix);
        label->setBuddy(memo);
        caption(label, field.label);
        fields->addRow(label, memo);
        captioned_[field.field] = label;
        return;
    }
    case ControlKind::Edit: break;
    }
    // Kept in a QByteArray so that constData stays valid for the whole addFieldEdit call.
    const QByteArray name = ("Edit_" + suffix).toLatin1();
    kit::TTamborelDBEdit* edit = kit::addFieldEdit(fields, name.constData(), &dm_.DataSource1, field.field);
    edit->setReadOnly(true);
    // addFieldEdit put the edit in a form row with its own label, and that label takes the
    // caption.
    QWidget* label = fields->labelForField(edit);
    caption(label, field.label);
    captioned_[field.field] = label;
}

void TDisplayForm::buildGeneralPage(QWidget* page)
{
    caption(page, side_.general.caption);
    auto* fields = new QFormLayout(page);
    const std::vector<DisplayField>& all = side_.general.fields;
    // Code and name, the address in its group, then the telephones and the rest.
    constexpr size_t AddressFirst = 2;
    constexpr size_t AddressEnd = 8;
    for (size_t i = 0; i < AddressFirst; ++i)
        addField(fields, all[i]);
    auto* address = new QGroupBox;
    address->setObjectName("GroupBox_address");
    caption(address, side_.addressGroup);
    auto* lines = new QFormLayout(address);
    for (size_t i = AddressFirst; i < AddressEnd; ++i)
        addField(lines, all[i]);
    fields->addRow(address);
    for (size_t i = AddressEnd; i < all.size(); ++i)
        addField(fields, all[i]);
}

void TDisplayForm::buildControlPage(QWidget* page)
{
    caption(page, side_.control.caption);
    auto* columns = new QHBoxLayout(page);
    auto* left = new QFormLayout;
    auto* right = new QFormLayout;
    columns->addLayout(left);
    columns->addSpacing(16);
    columns->addLayout(right);
    const std::vector<DisplayField>& all = side_.control.fields;
    for (size_t i = 0; i < all.size(); ++i)
        addField(i < side_.control.secondColumn ? left : right, all[i]);
}

void TDisplayForm::buildCommentsPage(QWidget* page)
{
    caption(page, side_.comments.caption);
    auto* fields = new QFormLayout(page);
    for (const DisplayField& field : side_.comments.fields)
        addField(fields, field);
}

void TDisplayForm::addButtonBar(QBoxLayout* layout)
{
    auto* row = new QHBoxLayout;
    for (const DisplayButton& item : side_.buttons) {
        auto* button = new QPushButton;
        button->setObjectName(item.name);
        switch (item.role) {
        case BarButton::PrintScreen:
            button->setIcon(kit::glyphIcon(kit::Glyph::Printer));
            hint(button, item.text);
            setPrintScreenButton(button);
            break;
        case BarButton::QuickLink:
            caption(button, item.text);
            setQuickLinkButton(button);
            break;
        case BarButton::Email:
            caption(button, item.text);
            // The lambda reads the current party's e-mail field each time it is called, not once
            // here, so it follows the list's current record.
            setEmailButton(button, [this] { return QString::fromStdString(dm_.Table1.field(side_.emailField).asText()); });
            break;
        case BarButton::Exit:
            caption(button, item.text);
            connect(button, &QPushButton::clicked, this, [this] { ui::guarded([this] { Exit_btnClick(); }); });
            break;
        case BarButton::Help:
            caption(button, item.text);
            setHelpButton(button);
            break;
        }
        // A stretch before Exit pushes Exit and every button after it to the right end of the bar.
        if (item.role == BarButton::Exit)
            row->addStretch();
        row->addWidget(button);
    }
    layout->addLayout(row);
    // The lines of a drag are collected here before they leave.
    olelines = new QPlainTextEdit(this);
    olelines->setObjectName("olelines");
    olelines->hide();
}

void TDisplayForm::applyNeutralWording()
{
    // at() throws for a field that has no control on a page, so every neutral caption must name a
    // field that was placed.
    for (const NeutralCaption& neutral : side_.neutralCaptions)
        caption(captioned_.at(neutral.field), neutral.text);
    if (side_.neutralReferenceColumn) {
        // A copy of the statement columns with the matching column swapped; for example, the
        // supplier's Cap_ref heading becomes "Check". The side's own column list stays untouched.
        std::vector<GridColumn> columns = side_.statementColumns;
        for (GridColumn& column : columns)
            if (std::string_view(column.field) == side_.neutralReferenceColumn->field)
                column = *side_.neutralReferenceColumn;
        headings(DBGrid2, columns);
    }
    applyCaptions();
}

void TDisplayForm::activateModule()
{
    // Relabelling happens before the data module opens.
    if (settings::flag(settings::keys::Intl))
        applyNeutralWording();
    dm_.open(module().companyFolder());
    // Link_parameter chooses the party to stand on. An empty or unknown code leaves Table1 on its
    // first record.
    dm_.showParty(module().link().Link_parameter);
}

void TDisplayForm::activationDone()
{
    pages_->setCurrentIndex(0);
    // partyPlace counts the codes below the current one and is used as the row index. For example,
    // two smaller codes select row 2. This matches the record when the grid lists parties by code.
    showRow(DBGrid1, dm_.partyPlace());
    DBGrid1->setFocus();
}

void TDisplayForm::showRow(kit::TTamborelDBGrid* grid, int place)
{
    QAbstractItemModel* rows = grid->model();
    // With no model, or a place at or past the row count, the grid's selection is left as it is.
    if (!rows || place >= rows->rowCount())
        return;
    const QModelIndex row = rows->index(place, 0);
    grid->setCurrentIndex(row);
    grid->scrollTo(row);
}

void TDisplayForm::Party_GridMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift)
{
    // Only the left button starts a drag, and never from an empty table.
    if (button != Qt::LeftButton || dm_.Table1.isEmpty())
        return;
    // Without Ctrl, the drag carries the current party's card as ten lines. With Ctrl, it carries
    // every party, one TAB-joined line each, read by a separate query ordered by code.
    if (!shift.testFlag(Qt::ControlModifier)) {
        startDrag(DBGrid1, cardDragText(dm_.currentCard()));
        return;
    }
    QString lines;
    dm_.forEachCard([&](const CardFields& card) { lines += cardListLine(card) + '\n'; });
    // After a whole-list drag, the table and the grid's selection both go back to the first party.
    dm_.Table1.first();
    showRow(DBGrid1, 0);
    startDrag(DBGrid1, lines);
}

void TDisplayForm::Rows_GridMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift)
{
    if (button != Qt::LeftButton || dm_.Table2.isEmpty())
        return;
    // One formatter serves every line of the drag.
    const l10n::Formatter formats;
    if (!shift.testFlag(Qt::ControlModifier)) {
        // A single row still ends with a newline, like each line of a whole-statement drag.
        startDrag(DBGrid2, statementLine(side_.side, dm_.currentStatementRow(), formats) + '\n');
        return;
    }
    QString lines;
    dm_.forEachStatementRow([&](const StatementRow& row) { lines += statementLine(side_.side, row, formats) + '\n'; });
    // As with the list, the statement table and its grid return to the first row.
    dm_.Table2.first();
    showRow(DBGrid2, 0);
    startDrag(DBGrid2, lines);
}

void TDisplayForm::startDrag(QWidget* source, const QString& text)
{
    // The text is copied into the hidden olelines edit before the drag starts.
    olelines->setPlainText(text);
    kit::dragText(source, text);
}

void TDisplayForm::Exit_btnClick()
{
    dm_.close();
    // The tables and database are closed before the form is accepted.
    accept();
}

} // namespace tamdesk::arap
