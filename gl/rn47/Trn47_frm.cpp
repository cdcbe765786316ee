/*
 * Builds and drives the account display window. It has three pages, all bound to the data module's
 * sources: the chart grid, a summary of one account's fourteen rows for three column sets with
 * their totals, and the posted lines grid. Activation opens the data and finds the account the
 * link names; afterwards the form selects that row and focuses the chart. The data module reports
 * each change of totals through totalsChanged, and the form writes them as currency. A left press
 * on either grid drags one row, or every row with Ctrl, and keeps the text in a hidden editor.
 */
#include "Trn47_frm.h"

#include "DisplayRules.h"
#include "kit/ButtonCaptions.h"
#include "kit/FormParts.h"
#include "Trn47_dm.h"

#include "companydb/GlmColumns.h"
#include "kit/Glyphs.h"
#include "kit/ModuleInstance.h"
#include "kit/TTamborelDBEdit.h"
#include "kit/TTamborelDBGrid.h"
#include "kit/TextDrag.h"

#include "l10n/Formatter.h"
#include "l10n/Text.h"
#include "ui/Guard.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tamdesk::gl {

namespace {
using companydb::GlmColumnSet;

// Parallel arrays: index 0, 1 and 2 give the summary's columns 1, 2 and 3 with their headings.
// Their order must match each other and the order of the total labels built below.
const GlmColumnSet columnSets[] = {GlmColumnSet::Budget, GlmColumnSet::Current, GlmColumnSet::LastYear};
const l10n::Text columnHeads[] = {{"Budget", "Budget"}, {"Current", "Courant"}, {"Last year", "Année passée"}};

// The rows of the summary: the opening amount (period 0's column), then periods 1 to 13.
constexpr int SummaryRows = 14;

// Made without a parent; addTab reparents each grid to the page control.
kit::TTamborelDBGrid* newGrid(const char* name, db::DataSource* source)
{
    auto* grid = new kit::TTamborelDBGrid;
    grid->setObjectName(name);
    grid->setDataSource(source);
    return grid;
}
} // namespace

Trn47_frm::Trn47_frm(kit::ModuleInstance& module, Trn47_dm& dm) : TModuleForm(module), dm_(dm)
{
    setObjectName("Trn47_frm");
    setHelpContext(107);
    resize(760, 560);

    auto* layout = new QVBoxLayout(this);
    // Tab order matters: index 0 is the chart, 1 the summary and 2 the lines.
    // caption(pages_->widget(1)) and the tests' setCurrentIndex(2) rely on it.
    pages_ = kit::addPageControl(layout);
    DBGrid1 = newGrid("DBGrid1", &dm_.DataSource1);
    pages_->addTab(DBGrid1, {});
    pages_->addTab(buildSummaryPage(), {});
    DBGrid2 = newGrid("DBGrid2", &dm_.DataSource2);
    pages_->addTab(DBGrid2, {});

    auto* buttons = new QHBoxLayout;
    SpeedButton1 = new QPushButton;
    SpeedButton1->setObjectName("SpeedButton1");
    SpeedButton1->setIcon(kit::glyphIcon(kit::Glyph::Printer));
    SpeedButton3 = new QPushButton;
    SpeedButton3->setObjectName("SpeedButton3");
    Exit_btn = new QPushButton;
    Exit_btn->setObjectName("Exit_btn");
    Help_btn = new QPushButton;
    Help_btn->setObjectName("Help_btn");
    buttons->addWidget(SpeedButton1);
    buttons->addWidget(SpeedButton3);
    buttons->addStretch();
    buttons->addWidget(Exit_btn);
    buttons->addWidget(Help_btn);
    layout->addLayout(buttons);
    layout->addWidget(kit::newStatusBar());
    // The lines of a drag are collected here before they leave.
    olelines = new QPlainTextEdit(this);
    olelines->setObjectName("olelines");
    olelines->hide();

    // Each text is given in English, then French.
    formCaption({"Display of accounts", "Affichage des comptes"});
    caption(DBGrid1, {"List of accounts", "Liste des comptes"});
    caption(pages_->widget(1), {"Account summary", "Sommaire"});
    caption(DBGrid2, {"Transaction detail", "Transactions"});
    // Column headings by field name, with display widths. Gla_Memo1Line is the data module's
    // calculated 30-character cut of the description.
    headings(DBGrid1, {{"Glm_account", {"Account #", "Compte"}, 10},
                       {"Glm_description", {"Description", "Description"}, 50},
                       {"Glm_type", {"Type", "Type"}, 12}});
    headings(DBGrid2, {{"Gla_accnt", {"Account", "Compte"}, 9},
                       {"Gla_period", {"Per", "Pér"}, 4},
                       {"Gla_jrnl", {"Jour", "Jour"}, 4},
                       {"Gla_date", {"Date", "Date"}, 12},
                       {"Gla_type", {"Type", "Type"}, 4},
                       {"Gla_reference", {"Reference", "Référence"}, 12},
                       {"Gla_Memo1Line", {"Description", "Description"}, 30},
                       {"Gla_amount", {"Amount", "Montant"}, 14}});
    hint(SpeedButton1, kit::printScreenHint);
    caption(SpeedButton3, kit::quickLinkCaption);
    caption(Exit_btn, kit::exitCaption);
    caption(Help_btn, kit::helpCaption);

    setPrintScreenButton(SpeedButton1);
    setQuickLinkButton(SpeedButton3);
    setHelpButton(Help_btn);
    connect(Exit_btn, &QPushButton::clicked, this, [this] { ui::guarded([this] { Exit_btnClick(); }); });
    // The data module keeps this lambda, so each recompute rewrites the three total labels.
    dm_.totalsChanged = [this] { showTotals(); };
    connect(DBGrid1, &kit::TTamborelDBGrid::OnMouseDown, this, [this](Qt::MouseButton button, Qt::KeyboardModifiers shift) {
        ui::guarded([&] { Accounts_GridMouseDown(button, shift); });
    });
    connect(DBGrid2, &kit::TTamborelDBGrid::OnMouseDown, this, [this](Qt::MouseButton button, Qt::KeyboardModifiers shift) {
        ui::guarded([&] { Gl_GridMouseDown(button, shift); });
    });
}

QWidget* Trn47_frm::buildSummaryPage()
{
    auto* page = new QWidget;
    page->setObjectName("TabSheet2");
    auto* grid = new QGridLayout(page);
    const auto newCaption = [&](int row, int column) {
        auto* label = new QLabel;
        grid->addWidget(label, row, column);
        return label;
    };
    // Grid row 0 holds the set headings in columns 1 to 3; column 0 holds the row captions.
    for (int set = 0; set < 3; ++set) {
        QLabel* head = newCaption(0, set + 1);
        head->setAlignment(Qt::AlignCenter);
        caption(head, columnHeads[set]);
    }
    // Summary row r sits in grid row r + 1. Row 0 is the opening amount and rows 1 to 13 are the
    // periods.
    for (int row = 0; row < SummaryRows; ++row) {
        QLabel* rowCaption = newCaption(row + 1, 0);
        if (row == 0)
            caption(rowCaption, {"Opening balance", "Ouverture"});
        else
            caption(rowCaption, [row] { return l10n::text("Period %1", "Période %1").arg(row); });
        for (int set = 0; set < 3; ++set) {
            // The edit's name drops the field name's first four characters; for a name such as
            // Glm_budget7 the edit would be Edit_budget7.
            const std::string field = companydb::glmPeriodField(columnSets[set], row);
            auto* edit = new kit::TTamborelDBEdit;
            edit->setObjectName(QString::fromStdString("Edit_" + field.substr(4)));
            edit->setReadOnly(true);
            edit->setAlignment(Qt::AlignRight);
            edit->setDataSource(&dm_.DataSource1);
            edit->setDataField(QString::fromStdString(field));
            grid->addWidget(edit, row + 1, set + 1);
        }
    }
    // The totals row comes right after the last period row, and its labels fill columns 1 to 3 in
    // columnSets order.
    caption(newCaption(SummaryRows + 1, 0), {"Total", "Total"});
    lblBudget = new QLabel;
    lblCurrent = new QLabel;
    lblLast = new QLabel;
    int column = 1;
    for (auto [label, name] : {std::pair{lblBudget, "lblBudget"}, {lblCurrent, "lblCurrent"}, {lblLast, "lblLast"}}) {
        label->setObjectName(name);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(label, SummaryRows + 1, column++);
    }
    // The stretch below the totals keeps the rows packed at the top of the page.
    grid->setRowStretch(SummaryRows + 2, 1);
    return page;
}

void Trn47_frm::applyCaptions()
{
    // Base captions first, then the totals, whose currency format depends on the language just
    // applied.
    TModuleForm::applyCaptions();
    // The totals in the currency format of the language.
    showTotals();
}

void Trn47_frm::activateModule()
{
    // The data must be open before Table1 can be positioned.
    dm_.open(module().companyFolder());
    // The account the caller names, when it is a number and exists; the first otherwise.
    const auto account = linkedAccount(module().link().Link_parameter);
    // findKey fails for a number that is not in the chart, e.g. 4242, so the chart falls back to
    // its first account, as it does for "abc" or an empty parameter.
    if (!account || !dm_.Table1.findKey({db::Value(*account)}))
        dm_.Table1.first();
}

void Trn47_frm::activationDone()
{
    pages_->setCurrentIndex(0);
    showCurrentAccount();
    DBGrid1->setFocus();
}

// The list's current row is the account shown (a chart is read in a few blocks).
void Trn47_frm::showCurrentAccount()
{
    // Compares the account's display text with column 0 of each row the model reports. With no
    // model, no accounts or no match, the selection stays as it is.
    QAbstractItemModel* rows = DBGrid1->model();
    if (!rows || dm_.Table1.isEmpty())
        return;
    const QString account = QString::fromStdString(dm_.Table1.field("Glm_account").displayText());
    for (int row = 0; row < rows->rowCount(); ++row)
        if (rows->index(row, 0).data().toString() == account) {
            DBGrid1->setCurrentIndex(rows->index(row, 0));
            return;
        }
}

void Trn47_frm::showTotals()
{
    // A new formatter on each call follows the current language's currency format; e.g. -234 shows
    // as ($234.00) in English.
    const l10n::Formatter formats;
    lblBudget->setText(formats.formatCurrency(dm_.totals.budget));
    lblCurrent->setText(formats.formatCurrency(dm_.totals.current));
    lblLast->setText(formats.formatCurrency(dm_.totals.lastYear));
}

void Trn47_frm::Accounts_GridMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift)
{
    db::Dataset& accounts = dm_.Table1;
    if (button != Qt::LeftButton || accounts.isEmpty())
        return;
    const auto text = [](const db::Dataset& row, const char* field) { return QString::fromStdString(row.field(field).asText()); };
    // Without Ctrl, only the current account is dragged, as three lines. With Ctrl, every account
    // is dragged, one TAB-ended line each.
    if (!shift.testFlag(Qt::ControlModifier)) {
        startDrag(DBGrid1, accountDragText(accounts.field("Glm_account").asInteger(), text(accounts, "Glm_description"),
                                           text(accounts, "Glm_type")));
        return;
    }
    QString lines;
    // Walking the chart moves Table1's current row through every account. Setting it back to first
    // leaves the form on the first account, not on the one pressed, as the tests expect.
    for (accounts.first(); !accounts.eof(); accounts.next())
        lines += accountListLine(accounts.field("Glm_account").asInteger(), text(accounts, "Glm_description"),
                                 text(accounts, "Glm_type"))
                 + '\n';
    accounts.first();
    startDrag(DBGrid1, lines);
}

void Trn47_frm::Gl_GridMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift)
{
    db::Dataset& lines = dm_.Table2;
    if (button != Qt::LeftButton || lines.isEmpty())
        return;
    const l10n::Formatter formats;
    if (!shift.testFlag(Qt::ControlModifier)) {
        // The single line gets the same closing newline that each line of the Ctrl case has.
        startDrag(DBGrid2, postedLineText(dm_.currentPostedLine(), formats) + '\n');
        return;
    }
    QString text;
    // With Ctrl, the lines come from a separate query, in the grid's order, rather than from
    // walking Table2. Table2 is still set back to its first row afterwards.
    dm_.forEachPostedLine(dm_.Table1.field("Glm_account").asInteger(),
                          [&](const PostedLine& line) { text += postedLineText(line, formats) + '\n'; });
    lines.first();
    startDrag(DBGrid2, text);
}

void Trn47_frm::startDrag(QWidget* source, const QString& text)
{
    // The hidden editor keeps the last text dragged, which is where the tests read it.
    olelines->setPlainText(text);
    kit::dragText(source, text);
}

void Trn47_frm::Exit_btnClick()
{
    // Closes the data before the dialog is accepted.
    dm_.close();
    accept();
}

} // namespace tamdesk::gl
