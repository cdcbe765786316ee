/*
 * Runs the general ledger year end. On activation, the form opens the data module for the linked
 * company and shows either the description with Proceed or the message that the ledger is not at
 * year end. Proceed reads the retained earnings account from the data root and runs the year end
 * on the company database; the outcome then decides whether the form closes with the finished
 * dialog, shows the error dialog and exits, switches to the not-at-year-end message, or warns that
 * another workstation is busy. Exit closes the data module and accepts the form. Both memos and
 * Proceed start hidden, so activateModule must run before either state shows.
 */
#include "Trn54_frm.h"

#include "kit/ButtonCaptions.h"
#include "kit/FormParts.h"
#include "TError_dialog.h"
#include "Trn54_dm.h"
#include "YearEnd.h"

#include "kit/LockRetry.h"
#include "kit/ModuleInstance.h"
#include "outside/pomeral/pomeral.h"

#include "l10n/Text.h"
#include "ui/Dialogs.h"
#include "ui/Guard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tamdesk::gl {

namespace {
// Makes a hidden teal label. showState decides which of the two labels becomes visible.
QLabel* tealMemo(const char* name)
{
    auto* memo = new QLabel;
    memo->setObjectName(name);
    memo->setWordWrap(true);
    memo->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    memo->setStyleSheet("background-color: teal; color: white; padding: 8px;");
    memo->setMinimumHeight(110);
    memo->hide();
    return memo;
}
} // namespace

Trn54_frm::Trn54_frm(kit::ModuleInstance& module, Trn54_dm& dm, TError_dialog& errorDialog)
    : TModuleForm(module), dm_(dm), errorDialog_(errorDialog)
{
    setObjectName("Trn54_frm");
    setHelpContext(114);
    auto* layout = new QVBoxLayout(this);
    QWidget* page = kit::addTabSheet(kit::addPageControl(layout));
    auto* pageLayout = new QVBoxLayout(page);
    memo1_ = tealMemo("Memo1");
    memo2_ = tealMemo("Memo2");
    pageLayout->addWidget(memo1_);
    pageLayout->addWidget(memo2_);
    proceed_ = new QPushButton;
    proceed_->setObjectName("Button1");
    proceed_->hide();
    pageLayout->addWidget(proceed_, 0, Qt::AlignCenter);
    pageLayout->addStretch(1);

    auto* bar = new QHBoxLayout;
    print_ = new QPushButton;
    print_->setObjectName("Printfrm_Btn");
    exit_ = new QPushButton;
    exit_->setObjectName("Exit_btn");
    help_ = new QPushButton;
    help_->setObjectName("Help_btn");
    bar->addWidget(print_);
    bar->addStretch(1);
    bar->addWidget(exit_);
    bar->addWidget(help_);
    layout->addLayout(bar);
    layout->addWidget(kit::newStatusBar());
    resize(520, 300);

    formCaption({"End of year procedure", "Procédure de fin d'année"});
    caption(page, {"General", "Général"});
    caption(memo1_, {"This program performs the end of year for the General Ledger module.  This program transfers the "
                     "year to date data to the last years data column and affects the Retained Earnings account by the "
                     "amount of profit or loss for the year.",
                     "Ce programme effectue la fin d'année pour le module Grand Livre.  Le programme transférera les "
                     "données de l'année courante dans la colonne année passée et affectera le compte de Benéfices non "
                     "Répartis pour le résultat de la période."});
    caption(memo2_, yearEndMessage(YearEndOutcome::NotAtYearEnd));
    caption(proceed_, {"Proceed", "Continuer"});
    caption(print_, {"Print", "Imprimer"});
    hint(print_, kit::printScreenTitleHint);
    caption(exit_, kit::exitCaption);
    caption(help_, kit::helpCaption);
    // The error dialog's text is set here, so the dialog depends on this form being constructed
    // first.
    caption(errorDialog.memo(), yearEndMessage(YearEndOutcome::NoRetainedEarnings));

    setPrintScreenButton(print_);
    setHelpButton(help_);
    connect(proceed_, &QPushButton::clicked, this, [this] { ui::guarded([this] { Button1Click(); }); });
    connect(exit_, &QPushButton::clicked, this, [this] { ui::guarded([this] { Exit_btnClick(); }); });
}

void Trn54_frm::activateModule()
{
    // Link_company is text parsed with std::stoi, which throws on text that is not a number.
    dm_.open(module().companyFolder(), module().dataRoot(), std::stoi(module().link().Link_company));
    showState(yearEndMayRun(dm_.Table1));
}

void Trn54_frm::showState(bool mayRun)
{
    memo1_->setVisible(mayRun);
    proceed_->setVisible(mayRun);
    memo2_->setVisible(!mayRun);
    // Focus is given to Proceed only when it is visible.
    if (mayRun)
        proceed_->setFocus();
}

void Trn54_frm::Button1Click()
{
    // The lock wait is passed to runYearEnd for any record it has to wait on.
    kit::DialogLockWait wait;
    // The account is looked up in the data root before the year end runs on the company database.
    const YearEndOutcome outcome = runYearEnd(dm_.Database1, retainedEarningsAccount(dm_.Database2,
                                                                                    std::stoi(module().link().Link_company)),
                                              wait);
    switch (outcome) {
    case YearEndOutcome::Closed:
        // The tables are closed before the finished dialog and the form's accept.
        dm_.close();
        Finished_Dialog(module().link());
        accept();
        return;
    case YearEndOutcome::NoRetainedEarnings:
        errorDialog_.exec();
        // After the error dialog, the module ends through the same path as the Exit button.
        Exit_btnClick();
        return;
    case YearEndOutcome::NotAtYearEnd:
        // Only the display changes; the tables stay open.
        showState(false);
        return;
    case YearEndOutcome::OtherWorkstation:
        // The form stays open after the warning, so Proceed can be tried again.
        ui::messageDlg(yearEndMessage(outcome)(), ui::DialogType::Warning, {l10n::MsgButton::Ok});
        return;
    }
}

// The exit handler shared with the payables end of month: close the tables, disconnect, close.
void Trn54_frm::Exit_btnClick()
{
    dm_.close();
    accept();
}

} // namespace tamdesk::gl
