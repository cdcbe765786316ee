/*
 * Builds the cash receipts or cash disbursements entry form from the ReceiptSide held by its data
 * module. The header holds the party code and name, the "not from" box, the date, the reference,
 * an NSF box where the side has one, and the memo. Below it sit the invoices and distribution
 * grids on the data module's sources, then a lines bar. entry_ is given an open step and a close
 * step. The open step opens the data module with the company folder, data root and session, sets
 * the date masks and builds the period caption. activateModule clears the posting flag and opens
 * the entry. It then either closes at once behind the end-of-year dialog or goes idle, with only
 * the code enabled.
 */
#include "TReceiptForm.h"

#include "ReceiptSide.h"
#include "TReceipt_dm.h"

#include "EntryRules.h"
#include "TEoy_dlg.h"

#include "kit/FormParts.h"
#include "kit/ModuleInstance.h"
#include "kit/RegionalSettings.h"
#include "kit/TTamborelDBGrid.h"
#include "kit/TTamborelMaskEdit.h"

#include "l10n/Formatter.h"
#include "l10n/LanguageManager.h"
#include "l10n/StandardCaptions.h"
#include "settings/Flag.h"
#include "settings/Settings.h"
#include "ui/Clock.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tamdesk::arap {

namespace {
using Role = kit::LinesBarButton::Role;

// Buttons that take the focus without running the exit check of the field being left.
void skipExitChecks(QWidget* widget)
{
    widget->setProperty("tag", 13);
}

QLabel* newLabel(const char* name, QWidget* buddy)
{
    auto* label = new QLabel;
    label->setObjectName(name);
    label->setBuddy(buddy);
    return label;
}

QToolButton* newSearchButton(const char* name)
{
    auto* button = new QToolButton;
    button->setText("...");
    button->setObjectName(name);
    kit::keepOutOfTyping(button);
    skipExitChecks(button);
    return button;
}

kit::TTamborelDBGrid* newGrid(const char* name, db::DataSource* source)
{
    auto* grid = new kit::TTamborelDBGrid;
    grid->setObjectName(name);
    grid->setDataSource(source);
    return grid;
}

} // namespace

TReceiptForm::TReceiptForm(kit::ModuleInstance& module, TReceipt_dm& dm, PartyLookup lookup)
    : TModuleForm(module), dm_(dm), side_(dm.side), lookup_(lookup),
      entry_(*this, {[this] {
                         // The session from the module's link is passed along, and the work tables
                         // are named base plus session, as WorkTableSource states.
                         dm_.open(this->module().companyFolder(), this->module().dataRoot(),
                                  this->module().link().Link_session);
                         kit::SetEditDateMasks(this, l10n::formatsInForce().shortDateFormat);
                         const int period = dm_.period();
                         // periodText_ is kept here and appended to the form's caption by the
                         // function set in registerCaptions, so the caption follows the period
                         // opened.
                         periodText_ = periodCaption(QString(), period, dm_.monthOf(period));
                     },
                     [this] { dm_.close(); }})
{
    setObjectName(side_.formName);
    setHelpContext(side_.helpContext);
    auto* layout = new QVBoxLayout(this);
    QTabWidget* pages = kit::addPageControl(layout);
    QWidget* page = kit::addTabSheet(pages);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(buildHeader());
    pageLayout->addWidget(buildGrids(), 1);
    kit::LinesBarSpec bar;
    // The order matters: accept_ and cancel_ are taken below as buttons[0] and buttons[1], and
    // setTabOrder walks the buttons in this order.
    bar.buttons = {{"PostBtn"},
                   {"CancelBtn", Role::Own, true},
                   {"SpeedButton1", Role::Print},
                   {"SpeedButton2", Role::Email},
                   {"SpeedButton3", Role::QuickLink}};
    // Exit goes through entry_.leave rather than closing the form directly.
    bar.exit = [this] { entry_.leave(); };
    // The party's e-mail address is read only while the data module is open; otherwise the address
    // is empty.
    bar.emailAddress = [this] { return dm_.isOpen() ? dm_.partyField(side_.emailField) : QString(); };
    bar.printGlyph = true;
    bar_ = kit::addLinesBar(*this, layout, bar);
    accept_ = bar_.buttons[0];
    cancel_ = bar_.buttons[1];
    caption(page, side_.captions.tab);
    registerCaptions();
    setTabOrder();
    connectEvents();
    resize(780, 660);
}

QWidget* TReceiptForm::buildHeader()
{
    auto* header = new QWidget;
    auto* grid = new QGridLayout(header);
    grid->setContentsMargins(0, 0, 0, 0);

    code_ = new kit::TTamborelMaskEdit;
    code_->setObjectName("Client_code_edit");
    code_->setProperty("tag", 1);
    code_->setMaxLength(10);
    code_->setFixedWidth(120);
    codeLabel_ = newLabel("Label_code", code_);
    search_ = newSearchButton("SearchBtn");
    name_ = new QLabel;
    name_->setObjectName(side_.nameLabel);
    notFromParty_ = new QCheckBox;
    notFromParty_->setObjectName(side_.notFromBox);
    notFromParty_->setFocusPolicy(Qt::ClickFocus); // not a tab stop
    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(code_);
    codeRow->addWidget(search_);
    codeRow->addSpacing(12);
    codeRow->addWidget(name_, 1);
    codeRow->addWidget(notFromParty_);
    grid->addWidget(codeLabel_, 0, 0);
    grid->addLayout(codeRow, 0, 1);

    date_ = new kit::TTamborelMaskEdit;
    date_->setObjectName("TransDate");
    date_->setEditMask(QStringLiteral("!99/99/9999;1; "));
    date_->setFixedWidth(110);
    dateLabel_ = newLabel("Label_TransDate", date_);
    reference_ = new kit::TTamborelMaskEdit;
    reference_->setObjectName("DebCreRef");
    reference_->setMaxLength(10);
    reference_->setFixedWidth(120);
    referenceLabel_ = newLabel("Label_DebCreRef", reference_);
    auto* fields = new QHBoxLayout;
    fields->addWidget(date_);
    fields->addSpacing(16);
    fields->addWidget(referenceLabel_);
    fields->addWidget(reference_);
    // Only sides with hasNsfBox create the box; registerCaptions and setTabOrder test nsf_ before
    // touching it.
    if (side_.hasNsfBox) {
        nsf_ = new QCheckBox;
        nsf_->setObjectName("CheckBox1");
        fields->addSpacing(16);
        fields->addWidget(nsf_);
    }
    fields->addStretch(1);
    grid->addWidget(dateLabel_, 1, 0);
    grid->addLayout(fields, 1, 1);

    memo_ = new QPlainTextEdit;
    memo_->setObjectName("TransMemo");
    memo_->setFixedHeight(52);
    memo_->setTabChangesFocus(true); // Tab goes on to the next field, as everywhere on the form
    memoLabel_ = newLabel("Label_TransMemo", memo_);
    grid->addWidget(memoLabel_, 2, 0, Qt::AlignTop);
    grid->addWidget(memo_, 2, 1);
    grid->setColumnStretch(1, 1);
    return header;
}

QWidget* TReceiptForm::buildGrids()
{
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 8, 0, 0);
    invoices_ = newGrid("DBGrid1", &dm_.InvoiceSource);
    // Selection goes by cell rather than by whole row.
    invoices_->setSelectionBehavior(QAbstractItemView::SelectItems);
    // The stretch factors 3 and 2 give the invoices grid three fifths of the spare height and the
    // distribution grid two fifths.
    layout->addWidget(invoices_, 3);
    auto* accountRow = new QHBoxLayout;
    accountSearch_ = newSearchButton("SearchAccount_btn");
    accountRow->addWidget(accountSearch_);
    accountRow->addStretch(1);
    layout->addLayout(accountRow);
    distribution_ = newGrid("DBGrid2", &dm_.DistributionSource);
    layout->addWidget(distribution_, 2);
    return box;
}

void TReceiptForm::registerCaptions()
{
    const ReceiptCaptions& c = side_.captions;
    // The side's caption is read in the current language at each apply and followed by the period
    // text.
    formCaption([this] { return side_.captions.form() + periodText_; });
    caption(codeLabel_, c.code);
    hint(search_, c.codeSearchHint);
    caption(notFromParty_, c.notFromParty);
    caption(dateLabel_, c.date);
    caption(referenceLabel_, c.reference);
    caption(memoLabel_, c.memo);
    if (nsf_) {
        // The neutral wording, in English only, says "check".
        caption(nsf_, [] {
            // "NSF check" appears only when the Intl flag is set and the language is English;
            // every other case gets the bilingual "cheque" wording.
            const bool neutral = settings::flag(settings::keys::Intl) && l10n::currentLanguage() == l10n::English;
            return neutral ? QStringLiteral("NSF check") : l10n::text("NSF cheque", "Chèque NSF");
        });
    }
    headings(invoices_, {{"Car_invoice", {"Invoice", "Facture"}, 12},
                         {"Car_date", {"Date", "Date"}, 12},
                         {"Car_du_date", {"Due date", "Date due"}, 12},
                         {"Car_amount", {"Amount", "Montant"}, 14},
                         {"Car_Payment", {"Payment", "Paiement"}, 14, true}});
    headings(distribution_, {{"Tmp_account", {"Account", "Compte"}, 10, true},
                             {"Tmp_desc", {"Account description", "Description du compte"}, 32},
                             {"Tmp_debit", {"Debit", "Débit"}, 14, true},
                             {"Tmp_credit", {"Credit", "Crédit"}, 14, true}});
    hint(accountSearch_, {"List of accounts", "Liste des comptes"});
    caption(accept_, {"Accept", "Accepter"});
    hint(accept_, c.acceptHint);
    caption(cancel_, l10n::cancelCaption);
    hint(cancel_, c.cancelHint);
}

// Code, date, reference, NSF box, memo, the invoices, the distribution, then the buttons. The "not
// from a client" box is no tab stop.
void TReceiptForm::setTabOrder()
{
    std::vector<QWidget*> order{code_, date_, reference_};
    if (nsf_)
        order.push_back(nsf_);
    order.insert(order.end(), {memo_, invoices_, distribution_});
    order.insert(order.end(), bar_.buttons.begin(), bar_.buttons.end());
    order.insert(order.end(), {bar_.exit, bar_.help});
    // Each widget is chained to the next in the list; without an NSF box, the reference leads
    // straight to the memo.
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void TReceiptForm::activateModule()
{
    // The posting flag is set to 'N' before the entry opens.
    setPosting(false);
    entry_.open();
    // No entry until the general ledger's year end is done: the notice says so and the module closes.
    if (dm_.endOfYear()) {
        // The end-of-year dialog shows the side's own notice, given to closeAtOnce to run as the
        // module closes.
        entry_.closeAtOnce([this] {
            TEoy_dlg dialog({"Dialog", "Dialog"}, this, side_.endOfYear);
            dialog.exec();
        });
        return;
    }
    // Whether the idle date is today or empty depends on the side's cancelKeepsToday flag.
    toIdle(side_.cancelKeepsToday);
}

void TReceiptForm::Set_Fields_State(bool enable)
{
    // The code and its search button are left out here; setCodeEnabled handles them on their own.
    for (QWidget* field : {static_cast<QWidget*>(date_), static_cast<QWidget*>(reference_),
                           static_cast<QWidget*>(memo_), static_cast<QWidget*>(invoices_),
                           static_cast<QWidget*>(distribution_), static_cast<QWidget*>(accountSearch_)})
        field->setEnabled(enable);
}

void TReceiptForm::toIdle(bool keepToday)
{
    // The work tables are emptied and payments stopped before the fields are cleared, so no
    // earlier entry's data is left behind.
    dm_.emptyInvoices();
    dm_.emptyDistribution();
    dm_.stopPayments();
    reference_->clear();
    notFromParty_->setChecked(false);
    if (nsf_)
        nsf_->setChecked(false);
    // Everything but the code is disabled, so nothing else can be typed until a party is chosen.
    Set_Fields_State(false);
    code_->clear();
    name_->clear();
    // With keepToday false the date is left empty.
    date_->setText(keepToday ? today() : QString());
    memo_->clear();
    setCodeEnabled(true);
    code_->setFocus();
}

void TReceiptForm::setCodeEnabled(bool on)
{
    code_->setEnabled(on);
    search_->setEnabled(on);
}

QString TReceiptForm::today() const
{
    return l10n::Formatter().shortDate(ui::Clock::today());
}

void TReceiptForm::setPosting(bool on)
{
    // Link_parameter is set to exactly one character: 'Y' while posting, 'N' otherwise.
    module().link().Link_parameter.assign(1, on ? 'Y' : 'N');
}

} // namespace tamdesk::arap
