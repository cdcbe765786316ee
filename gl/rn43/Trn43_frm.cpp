#include "Trn43_frm.h"

#include "kit/FormParts.h"
#include "Trn43_dm.h"

#include "kit/DBNavigator.h"
#include "kit/FieldRefusal.h"
#include "kit/LockRetry.h"
#include "kit/ModuleInstance.h"
#include "kit/TTamborelCustomMaskEdit.h"
#include "kit/TTamborelDBEdit.h"
#include "kit/TTamborelDBGrid.h"
#include "outside/rnquiv/rnquiv.h"

#include "core/Error.h"
#include "db/ServerAction.h"
#include "l10n/Text.h"
#include "ui/Clock.h"
#include "ui/Dialogs.h"
#include "ui/Guard.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tamdesk::gl {

namespace {
using Button = kit::TDBNavigator::Button;
using Role = kit::LinesBarButton::Role;
using kit::addFieldEdit;
using kit::labelOf;
} // namespace

Trn43_frm::Trn43_frm(kit::ModuleInstance& module, Trn43_dm& dm)
    : THeaderNavigatorForm(module, {[this] {
                                        dm_.open(this->module().companyFolder(), this->module().dataRoot(),
                                                 this->module().link().Link_session);
                                        periodText_ = dm_.periodText();
                                        period_->setText(QString::number(dm_.glPeriod()));
                                    },
                                    [this] { dm_.close(); }, &dm.Table1, &dm.WorkTable}),
      dm_(dm)
{
    setObjectName("Trn43_frm");
    setHelpContext(103);
    auto* layout = new QVBoxLayout(this);
    pages_ = kit::addPageControl(layout);
    QWidget* general = kit::addTabSheet(pages_);
    auto* page = new QVBoxLayout(general);
    auto* header = new QFormLayout;
    page->addLayout(header);
    db::DataSource* source = &dm_.DataSource1;

    period_ = new QLineEdit;
    period_->setObjectName("Period_no");
    period_->setReadOnly(true);
    period_->setFocusPolicy(Qt::NoFocus);
    auto* periodLabel = new QLabel;
    periodLabel->setObjectName("Label_Period_no");
    header->addRow(periodLabel, period_);
    date_ = addFieldEdit(header, "date", source, "Jglh_date");
    reference_ = addFieldEdit(header, "reference", source, "Jglh_reference", 30);
    type_ = new QComboBox;
    type_->setObjectName("DBComboBox1");
    type_->addItems({QString(), QString(), QString()});
    auto* typeLabel = new QLabel;
    typeLabel->setObjectName("Label_DBComboBox1");
    header->addRow(typeLabel, type_);

    auto* memoBox = new QGroupBox;
    memoBox->setObjectName("GroupBox1");
    memo_ = new QPlainTextEdit;
    memo_->setObjectName("DBMemo1");
    memo_->setFixedHeight(60);
    (new QVBoxLayout(memoBox))->addWidget(memo_);
    page->addWidget(memoBox);
    page->addWidget(buildLines(), 1);

    auto* totals = new QHBoxLayout;
    totals->addStretch(1);
    totalDebit_ = new kit::TTamborelDBEdit;
    totalCredit_ = new kit::TTamborelDBEdit;
    for (auto [edit, name, field] : {std::tuple{totalDebit_, "Tot_debit", "Jglh_tot_debit"},
                                     std::tuple{totalCredit_, "Tot_credit", "Jglh_tot_credit"}}) {
        edit->setObjectName(name);
        edit->setDataSource(source);
        edit->setDataField(field);
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
        edit->setAlignment(Qt::AlignRight);
        totals->addWidget(edit);
    }
    page->addLayout(totals);

    kit::LinesBarSpec bar;
    bar.buttons = {{"SpeedButton1", Role::Print}, {"SpeedButton3", Role::QuickLink}};
    bar.header = source;
    bar.exit = [this] { entry().leave(); };
    bar_ = kit::addLinesBar(*this, layout, bar);
    resize(640, 560);

    formCaption([this] {
        return l10n::text("General Journal entries current period is ",
                          "Écritures au journal général.  La période courante est ")
               + periodText_;
    });
    caption(general, {"General", "Général"});
    caption(periodLabel, {"Period", "Période"});
    caption(labelOf(this, "date"), {"Date", "Date"});
    caption(labelOf(this, "reference"), {"Reference", "Référence"});
    caption(typeLabel, {"Type", "Type"});
    items(type_, {entryTypeText(EntryType::Regular), entryTypeText(EntryType::Recurring),
                  entryTypeText(EntryType::Reversing)});
    caption(memoBox, {"Description of journal entry", "Description de l'entrée de journal"});
    // The account, the debit and the credit are typed in their cells; the description follows the
    // account.
    headings(grid_, {{"Jgld_account", {"Account #", "# Compte"}, 0, true, {}, true},
                     {"AccountDescription", {"Description", "Description"}},
                     {"Jgld_debit", {"Debit", "Débit"}, 0, true, Qt::AlignRight},
                     {"Jgld_credit", {"Credit", "Crédit"}, 0, true, Qt::AlignRight}});

    connect(reference_, &kit::TTamborelDBEdit::exited, this, [this] { ui::guarded([this] { referenceExit(); }); });
    connect(type_, &QComboBox::activated, this, [this](int index) {
        ui::guarded([this, index] {
            if (dm_.Table1.isEditing())
                dm_.Table1.field("Jglh_type").setAsText(entryTypeText(EntryType(index))().toStdString());
        });
    });
    connect(source, &db::DataSource::dataChanged, this, [this] { ui::guarded([this] { showHeader(); }); });
    connect(source, &db::DataSource::updateRecord, this, [this] { ui::guarded([this] { storeHeader(); }); });
    entry().saveAndDeleteWithLines(*bar_.navigator, [this] { saveEntry(); }, [this] { deleteEntry(); });
    dm_.Table1.onNewRecord = [this](db::Dataset& table) {
        table.field("Jglh_date").setAsDate(db::Date::fromQDate(ui::Clock::today()));
        table.field("Jglh_type").setAsText(entryTypeText(EntryType::Regular)().toStdString());
        table.field("Jglh_period").setAsInteger(dm_.glPeriod());
    };
    // A cancelled entry gives up the cell being typed with the rest of its lines.
    dm_.Table1.afterCancel = [this](db::Dataset&) {
        grid_->DropOpenCell();
        dm_.showEntryLines();
    };
    dm_.WorkTable.beforePost = [this](db::Dataset&) { beforeLinePost(); };
    dm_.WorkTable.afterPost = [this](db::Dataset&) { dm_.updateTotals(); };
    dm_.WorkTable.afterDelete = [this](db::Dataset&) { dm_.updateTotals(); };

    Controls controls;
    controls.navigator = bar_.navigator;
    controls.table = &dm_.Table1;
    controls.keyLookup = &dm_.Table5;
    controls.keyFields = {"Jglh_period", "Jglh_reference", "Jglh_date"};
    controls.keyEdits = {date_, reference_}; // the key of a saved entry does not change
    controls.firstFieldAfterKey = memo_;
    setControls(controls);
}

// The lines of the entry: the grid, typed in its cells, and the line navigator under it.
QWidget* Trn43_frm::buildLines()
{
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    grid_ = new kit::TTamborelDBGrid;
    grid_->setObjectName("DBGrid1");
    grid_->setDataSource(&dm_.DataSource2);
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    layout->addWidget(grid_, 1);

    auto* row = new QHBoxLayout;
    kit::TDBNavigator* lines = kit::addLinesNavigator(row, &dm_.DataSource2);
    row->addStretch(1);
    layout->addLayout(row);
    // "+" adds the line at the end, where the grid's cells take it, rather than a row in edit
    // before the current one; "-" takes the cell being typed away with its line.
    lines->TamborelBeforeAction = [this](kit::TDBNavigator&, Button button, bool& allow) {
        if (button == Button::Delete)
            grid_->DropOpenCell();
        if (button != Button::Insert)
            return;
        allow = false;
        newLine();
    };
    entry().addEntryControls({grid_, lines});
    connect(grid_, &kit::TTamborelDBGrid::EditButtonClick, this, [this] { ui::guarded([this] { searchAccount(); }); });
    // Down on the last line gives a new line, as "+" does; Tab off its last cell goes on to the
    // controls under the grid, the lines being added by "+", Insert and Down only.
    grid_->setLineAdder([this] { newLine(); }, kit::TTamborelDBGrid::AddedBy::Down);
    return box;
}

bool Trn43_frm::FormKeyDown(QKeyEvent* key)
{
    QWidget* focus = QApplication::focusWidget();
    if (focus && (focus == grid_ || grid_->isAncestorOf(focus)))
        return DBGrid1KeyDown(key);
    return THeaderNavigatorForm::FormKeyDown(key);
}

bool Trn43_frm::DBGrid1KeyDown(QKeyEvent* key)
{
    if (key->key() == Qt::Key_Escape)
        return true;
    const bool plain = key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier;
    if (!plain || !grid_->model())
        return false;
    if (key->key() == Qt::Key_F2 && grid_->fieldName(grid_->currentIndex().column()) == "Jgld_account") {
        if (grid_->StoreOpenCell())
            searchAccount();
        return true;
    }
    if (key->key() == Qt::Key_Insert && QApplication::focusWidget() == grid_) {
        newLine();
        return true;
    }
    return false;
}

void Trn43_frm::newLine()
{
    const db::ServerActionScope action(db::ServerAction::AddLine);
    // Lines belong to an entry with a reference: the reference comes first.
    if (reference_->text().trimmed().isEmpty()) {
        reference_->setFocus();
        return;
    }
    if (!grid_->StoreOpenCell())
        return;
    try {
        dm_.appendBlankLine();
    } catch (const kit::LineNeedsCell& needed) {
        grid_->askForCell(needed);
        return;
    }
    focusCell(grid_->model()->rowCount() - 1, "Jgld_account");
}

void Trn43_frm::focusCell(int row, const char* field)
{
    int column = 0;
    while (column < grid_->model()->columnCount() && grid_->fieldName(column) != field)
        ++column;
    const QModelIndex cell = grid_->model()->index(row, column);
    grid_->setFocus();
    grid_->setCurrentIndex(cell);
    grid_->edit(cell);
}

// A new entry starts with no lines, at its date.
void Trn43_frm::entryOpened(Button button)
{
    if (button != Button::Insert)
        return;
    dm_.showEntryLines();
    // The new entry's date is today's until the user types over it (the kit selects it).
    date_->setFocus();
}

void Trn43_frm::saveEntry()
{
    if (!grid_->StoreOpenCell())
        return;
    for (kit::TTamborelDBEdit* edit : {date_, reference_})
        edit->UpdateData();
    storeHeader();
    try {
        if (dm_.WorkTable.isEditing())
            dm_.WorkTable.post();
    } catch (const kit::LineNeedsCell& needed) {
        grid_->askForCell(needed);
        return;
    }
    const std::vector<JournalLine> lines = dm_.workLines();
    const bool hasDate = !dm_.Table1.field("Jglh_date").isNull();
    if (const auto refusal = saveRefusal(dm_.Table1.field("Jglh_reference").asText(), hasDate, lines)) {
        QWidget* focus = *refusal == EntryMessage::EmptyReference ? static_cast<QWidget*>(reference_)
                         : *refusal == EntryMessage::ZeroDate     ? static_cast<QWidget*>(date_)
                                                                  : static_cast<QWidget*>(grid_);
        refuse(*refusal, focus);
        return;
    }
    dm_.updateTotals();
    kit::DialogLockWait wait;
    try {
        dm_.saveEntry(wait);
    } catch (const db::EDBEngineError& error) {
        // An entry of the same period, reference and date was saved meanwhile, or this one's date
        // was changed to such an entry's: the entry stays open to be changed.
        if (!error.is(db::ErrorCode::KeyViolation))
            throw;
        refuse(EntryMessage::Duplicate, date_->isEnabled() ? static_cast<QWidget*>(date_) : bar_.navigator);
        return;
    }
    DBNavigator1Click(Button::Post);
}

void Trn43_frm::deleteEntry()
{
    if (entry().deleteWithLines([this](kitcore::LockWait& wait) { dm_.deleteEntry(wait); }))
        DBNavigator1Click(Button::Delete);
}

// A line is posted as each of its cells is stored: a negative amount is refused in its cell, which
// the grid keeps open with the reason; an amount without an account stays in the line, and the grid
// takes the user to the line's account.
void Trn43_frm::beforeLinePost()
{
    const auto refusal = lineRefusal(dm_.currentLine());
    if (refusal == EntryMessage::EnterAccount)
        throw kit::LineNeedsCell("Jgld_account", entryMessage(*refusal)());
    if (refusal)
        throw kit::InvalidInputError(entryMessage(*refusal)());
}

void Trn43_frm::referenceExit()
{
    if (!dm_.Table1.isEditing() || QApplication::focusWidget() == bar_.exit || QApplication::focusWidget() == bar_.help)
        return;
    if (reference_->text().trimmed().isEmpty()) {
        refuseOnExit(EntryMessage::EnterReference, reference_);
        return;
    }
    if (dm_.Table1.state() != db::DatasetState::Insert || !dm_.isDuplicate())
        return;
    dm_.Table1.cancel();
    DBNavigator1Click(Button::Cancel);
    refuseOnExit(EntryMessage::Duplicate, bar_.navigator);
}

// Lines belong to an entry with a reference: the reference comes first.
void Trn43_frm::entryFocusIn(QObject* watched)
{
    if (watched == grid_ && reference_->text().trimmed().isEmpty())
        reference_->setFocus();
}

void Trn43_frm::refuse(EntryMessage message, QWidget* focus)
{
    ui::messageDlg(entryMessage(message)(), ui::DialogType::Information, {l10n::MsgButton::Ok});
    focus->setFocus();
}

void Trn43_frm::refuseOnExit(EntryMessage message, QWidget* focus)
{
    kit::refuseOnLeave(focus, [message] {
        ui::messageDlg(entryMessage(message)(), ui::DialogType::Information, {l10n::MsgButton::Ok});
    });
}

// The type and the description follow the current header.
void Trn43_frm::showHeader()
{
    const QSignalBlocker blocker(memo_);
    if (!dm_.Table1.isOpen()) {
        memo_->clear();
        return;
    }
    memo_->setPlainText(QString::fromStdString(dm_.Table1.field("Jglh_memo").asText()));
    type_->setCurrentIndex(int(entryTypeOf(dm_.Table1.field("Jglh_type").asText())));
}

void Trn43_frm::storeHeader()
{
    if (!dm_.Table1.isEditing())
        return;
    const std::string memo = memo_->toPlainText().toStdString();
    if (dm_.Table1.field("Jglh_memo").asText() != memo)
        dm_.Table1.field("Jglh_memo").setAsText(memo);
}

// The account chosen from the list goes into the current line (a new one when there is none), with
// the focus back in its cell.
void Trn43_frm::searchAccount()
{
    if (grid_->model()->rowCount() == 0)
        newLine();
    const int row = grid_->currentIndex().row();
    if (row < 0)
        return;
    const int account = GlGetAccount(module().link());
    if (account != 0)
        dm_.storeAccount(account);
    focusCell(row, "Jgld_account");
}

} // namespace tamdesk::gl
