/*
 * Builds and drives the posting window. The constructor lays out an explanatory label, a read-only
 * period field, a hidden box for the entry being posted, and the procedure bar. activateModule
 * opens the data module and enables Update only when both journal tables are open. Button1Click
 * shows the first entry and runs postJournal on the data module's own database. A refusal is shown
 * and the window stays; a completed run shows the completion dialog and leaves through exitClick,
 * which closes the tables before accepting.
 */
#include "Trn45_frm.h"

#include "kit/ButtonCaptions.h"
#include "kit/FormParts.h"
#include "JournalPosting.h"
#include "Trn45_dm.h"

#include "kit/LockRetry.h"
#include "kit/ModuleInstance.h"
#include "outside/pomeral/pomeral.h"

#include "core/Error.h"
#include "l10n/Formatter.h"
#include "l10n/Text.h"
#include "ui/Dialogs.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tamdesk::gl {

Trn45_frm::Trn45_frm(kit::ModuleInstance& module, Trn45_dm& dm) : TModuleForm(module), dm_(dm)
{
    setObjectName("Trn45_frm");
    setHelpContext(105);
    auto* layout = new QVBoxLayout(this);
    QWidget* page = kit::addTabSheet(kit::addPageControl(layout));
    auto* pageLayout = new QVBoxLayout(page);
    auto* memo = new QLabel;
    memo->setObjectName("Memo1");
    memo->setWordWrap(true);
    memo->setAutoFillBackground(true);
    memo->setStyleSheet("background-color: teal; color: white; padding: 6px;");
    memo->setMinimumHeight(90);
    pageLayout->addWidget(memo);
    auto* periodRow = new QHBoxLayout;
    auto* periodLabel = new QLabel;
    periodLabel->setObjectName("Label1");
    period_ = new QLineEdit;
    period_->setObjectName("DBEdit1");
    // Display only; activateModule fills it from the control record.
    period_->setEnabled(false);
    period_->setMaximumWidth(60);
    periodRow->addWidget(periodLabel);
    periodRow->addWidget(period_);
    periodRow->addStretch(1);
    pageLayout->addLayout(periodRow);
    pageLayout->addWidget(buildUpdatingBox());
    pageLayout->addStretch(1);

    // The proceed button runs Button1Click and the exit button runs exitClick.
    const kit::ProcedureBar bar = kit::addProcedureBar(*this, layout, {"Update", "Mise à jour"},
                                                       [this] { Button1Click(); }, [this] { exitClick(); },
                                                       kit::printScreenTitleHint);
    print_ = bar.print;
    update_ = bar.proceed;
    update_->setDefault(true);
    // Stays disabled until activateModule finds both journal tables open.
    update_->setEnabled(false);
    exit_ = bar.exit;
    help_ = bar.help;
    resize(520, 420);

    formCaption({"Update general journal", "Mise à jour du journal général"});
    caption(page, {"Update journal entries", "Mise à jour"});
    caption(memo, {"This program updates the G/L accounts and the general ledger with the general journal transactions.  "
                    "The system will update the transactions from the indicated period.",
                    "Cette option est utilisée pour faire la mise à jour du journal général.  "
                    "Le système fera une mise à jour des transactions de la période indiquée."});
    caption(periodLabel, {"Current period", "Période courante"});
}

// The entry being posted, shown once Update starts; its edits only show.
QGroupBox* Trn45_frm::buildUpdatingBox()
{
    GroupBox1 = new QGroupBox;
    GroupBox1->setObjectName("GroupBox1");
    auto* grid = new QGridLayout(GroupBox1);
    const std::pair<const char*, l10n::Text> edits[] = {{"DBEdit2", {"Account #", "Numéro de compte"}},
                                                        {"DBEdit3", {"Date", "Date"}},
                                                        {"DBEdit4", {"Reference", "Référence"}},
                                                        {"DBEdit5", {"Debit", "Débit"}},
                                                        {"DBEdit6", {"Credit", "Crédit"}}};
    // Each index pairs a label and an edit with the same entry of `edits`; the labels are named
    // Label2 to Label6.
    for (std::size_t i = 0; i < updating_.size(); ++i) {
        auto* label = new QLabel;
        label->setObjectName(QStringLiteral("Label") + QString::number(i + 2));
        updating_[i] = new QLineEdit;
        updating_[i]->setObjectName(edits[i].first);
        updating_[i]->setEnabled(false);
        label->setBuddy(updating_[i]);
        grid->addWidget(label, int(i), 0);
        grid->addWidget(updating_[i], int(i), 1);
        caption(label, edits[i].second);
    }
    // Indices 3 and 4 are debit and credit.
    updating_[3]->setAlignment(Qt::AlignRight);
    updating_[4]->setAlignment(Qt::AlignRight);
    // Hidden until showUpdating fills and shows it.
    GroupBox1->setVisible(false);
    caption(GroupBox1, {"Updating transaction...", "Mise à jour de la transaction..."});
    return GroupBox1;
}

void Trn45_frm::showUpdating()
{
    // Relies on open having put the control record on its row.
    const int period = int(dm_.Table3.field("Ctrl_gl_period").asInteger());
    // Reads the whole period only to show the first line of its first entry; postJournal reads the
    // journal again for itself.
    const std::vector<JournalEntry> entries = readEntries(dm_.Database1, period);
    for (QLineEdit* edit : updating_)
        edit->clear();
    // When the period is empty, or its first entry has no lines, the edits stay cleared, but the
    // box is still shown.
    if (!entries.empty() && !entries.front().lines.empty()) {
        const JournalEntry& entry = entries.front();
        const JournalLine& line = entry.lines.front();
        const l10n::Formatter format;
        updating_[0]->setText(QString::number(line.account));
        updating_[1]->setText(format.shortDate(entry.date.toQDate()));
        updating_[2]->setText(QString::fromStdString(entry.reference));
        updating_[3]->setText(format.formatMoney(QStringLiteral("#,##0.00"), line.debit));
        updating_[4]->setText(format.formatMoney(QStringLiteral("#,##0.00"), line.credit));
    }
    GroupBox1->setVisible(true);
    // Drawn before the run holds the window.
    GroupBox1->repaint();
}

void Trn45_frm::activateModule()
{
    try {
        // The exclusive journal opens throw when another workstation holds the tables; any other
        // engine error goes on to the module.
        dm_.open(module().companyFolder());
    } catch (const db::EDBEngineError& error) {
        if (!error.is(db::ErrorCode::TableInExclusiveUse) && !error.is(db::ErrorCode::TableLocked))
            throw;
        // The entries are open at another workstation: nothing can be posted until they are closed.
        ui::messageDlg(l10n::text("The general journal entries are open at another workstation.  "
                                  "Close them there before updating the general journal.",
                                  "Les écritures du journal général sont ouvertes à un autre poste.  "
                                  "Fermez-les avant de faire la mise à jour du journal général."),
                       ui::DialogType::Warning, {l10n::MsgButton::Ok});
    }
    // The control record opens before the journal tables, so the period still shows when the
    // journal tables failed to open.
    if (dm_.Table3.isOpen())
        period_->setText(QString::number(dm_.Table3.field("Ctrl_gl_period").asInteger()));
    update_->setEnabled(dm_.journalOpen());
    if (update_->isEnabled())
        update_->setFocus();
}

void Trn45_frm::Button1Click()
{
    // Guards against a click while the tables are not held.
    if (!dm_.journalOpen())
        return;
    showUpdating();
    kit::DialogLockWait wait;
    try {
        // Runs while this data module holds the journal tables exclusively, so no entry module can
        // change them during the run.
        postJournal(dm_.Database1, module().link().Link_language, wait);
    } catch (const JournalPostingRefused& refused) {
        ui::messageDlg(refused.message(), ui::DialogType::Error, {l10n::MsgButton::Ok});
        // The window and its tables stay open. A refusal can come after earlier transactions
        // posted, so running Update again posts what remains.
        return;
    }
    Finished_Dialog(module().link());
    exitClick();
}

void Trn45_frm::exitClick()
{
    // Closing the tables releases their exclusive hold before the form closes.
    dm_.close();
    accept();
}

} // namespace tamdesk::gl
