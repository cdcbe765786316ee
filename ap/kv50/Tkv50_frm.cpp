/*
 * Drives the print-and-update form for the cheque list. activateModule opens the data module,
 * sizes the number edit and offers the control record's next number. Print checks the typed number
 * and hands it to printAndUpdate. That method holds the list's two tables, refuses an empty list
 * or an unprintable layout, numbers the run, prints it and posts it after the update dialog's Ok.
 * Every stop before printing shows its message, returns focus to the number and leaves the form
 * open. Once printing has been tried, the form closes through Exit_btnClick, which also closes the
 * database.
 */
#include "Tkv50_frm.h"

#include "TUpdate_dlg.h"
#include "Tkv50_dm.h"

#include "cheques/ChequeNumbering.h"
#include "cheques/ChequeRun.h"
#include "cheques/ChequeRunStart.h"
#include "cheques/ChequeTables.h"
#include "chequeform/ChequeFormPrint.h"
#include "kit/ButtonCaptions.h"
#include "sysmgr/formlayout/LayoutForms.h"
#include "sysmgr/formlayout/PageRules.h"
#include "kit/FormParts.h"
#include "kit/LockRetry.h"
#include "kit/ModuleInstance.h"
#include "kit/PrintButton.h"
#include "kit/core/LockSet.h"

#include "l10n/Language.h"
#include "l10n/LanguageManager.h"
#include "l10n/Text.h"
#include "ui/Dialogs.h"
#include "ui/Guard.h"
#include "ui/SilentAbort.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <optional>

namespace tamdesk::ap {

namespace {

// The English text ends in a blank and the French one does not; both are shown exactly as written.
const l10n::Text noChequesToPrint{"There are no cheques to print. ", "Il n'y a aucun chèque à imprimer"};
const l10n::Text notPrinted{"The cheques were not printed. Nothing was updated.",
                            "Les chèques n'ont pas été imprimés. Rien n'a été mis à jour."};

} // namespace

Tkv50_frm::Tkv50_frm(kit::ModuleInstance& module, Tkv50_dm& dm, TUpdate_dlg& updateDialog)
    : TModuleForm(module), dm_(dm), updateDialog_(updateDialog)
{
    setObjectName("Tkv50_frm");
    setHelpContext(310);
    auto* layout = new QVBoxLayout(this);
    QWidget* page = kit::addTabSheet(kit::addPageControl(layout));
    auto* pageLayout = new QVBoxLayout(page);
    auto* numberRow = new QHBoxLayout;
    Cheque_number_label = new QLabel;
    Cheque_number_label->setObjectName("Cheque_number_label");
    Cheque_number = new QLineEdit;
    Cheque_number->setObjectName("Cheque_number");
    Cheque_number->setFixedWidth(120);
    Cheque_number_label->setBuddy(Cheque_number);
    numberRow->addWidget(Cheque_number_label);
    numberRow->addWidget(Cheque_number);
    numberRow->addStretch();
    pageLayout->addLayout(numberRow);
    PrintDialog = new QCheckBox;
    PrintDialog->setObjectName("PrintDialog");
    pageLayout->addWidget(PrintDialog);
    Button1 = new QPushButton;
    Button1->setObjectName("Button1");
    pageLayout->addWidget(Button1, 0, Qt::AlignLeft);
    pageLayout->addStretch(1);

    auto* bar = new QHBoxLayout;
    Printfrm_Btn = new QPushButton;
    Printfrm_Btn->setObjectName("Printfrm_Btn");
    Exit_btn = new QPushButton;
    Exit_btn->setObjectName("Exit_btn");
    Help_btn = new QPushButton;
    Help_btn->setObjectName("Help_btn");
    bar->addWidget(Printfrm_Btn);
    bar->addStretch(1);
    bar->addWidget(Exit_btn);
    bar->addWidget(Help_btn);
    layout->addLayout(bar);
    layout->addWidget(kit::newStatusBar());
    resize(520, 260);

    formCaption({"Print and update cheques", "Impression et mise à jour des chèques"});
    caption(page, {"General", "Général"});
    caption(Cheque_number_label, {"First cheque number", "Premier numéro de chèque"});
    caption(PrintDialog, {"Display Print Dialog box", "Afficher la boîte de dialogue d'impression"});
    caption(Button1, {"Print", "Imprimer"});
    hint(Printfrm_Btn, kit::printScreenHint);
    caption(Exit_btn, kit::exitCaption);
    caption(Help_btn, kit::helpCaption);

    setPrintScreenButton(Printfrm_Btn);
    setHelpButton(Help_btn);
    connect(Button1, &QPushButton::clicked, this, [this] { ui::guarded([this] { Button1Click(); }); });
    connect(Exit_btn, &QPushButton::clicked, this, [this] { ui::guarded([this] { Exit_btnClick(); }); });
}

// Replaces only the English title and number label with the "check" spelling; the French texts
// match the constructor's.
void Tkv50_frm::applyNeutralCaptions()
{
    formCaption({"Print and update checks", "Impression et mise à jour des chèques"});
    caption(Cheque_number_label, {"First check number", "Premier numéro de chèque"});
}

void Tkv50_frm::activateModule()
{
    dm_.open(module().companyFolder());
    // The first cheque takes the text as typed: the edit holds no more than the cheque's number does.
    Cheque_number->setMaxLength(dm_.chequeNumberLength());
    // Kept so that startChequeRun can tell whether another run used this number after it was
    // offered.
    offeredNumber_ = dm_.nextChequeNumber();
    Cheque_number->setText(QString::number(offeredNumber_));
    Cheque_number->setFocus();
}

void Tkv50_frm::Button1Click()
{
    // The text goes on as typed, so leading zeros survive: "0100" prints as 0100, and the next
    // cheques are 101 and 102.
    const std::string firstNumber = Cheque_number->text().toStdString();
    // A first number that is not a whole number sends the user back to it, without a word.
    if (!cheques::chequeNumbers(firstNumber, 0)) {
        Cheque_number->setFocus();
        return;
    }
    // The form closes only once printing was attempted; every earlier stop keeps it open for
    // another try.
    if (printAndUpdate(firstNumber))
        Exit_btnClick();
}

bool Tkv50_frm::printAndUpdate(const std::string& firstNumber)
{
    db::Database& company = dm_.Database1;
    // The same wait object serves the table locks here and startChequeRun's own waits.
    kit::DialogLockWait wait;
    // One run at a time: the list stays held until the run is over, so that no other workstation
    // builds, edits, prints or posts it meanwhile.
    kitcore::LockSet list(company);
    list.addTableWrite("apchqh");
    list.addTableWrite("apchqd");
    list.acquire(wait);
    // A highest sequence of 0 means the list holds no cheque, and nothing has been numbered yet.
    if (cheques::highestSequence(company) == 0) {
        ui::showMessage(noChequesToPrint());
        return false;
    }
    // A cheque layout that cannot hold a page is said before any cheque is numbered or printed.
    try {
        // The page read is discarded; only the refusal it may throw matters here.
        formlayout::readPrintablePage(company, formlayout::chequeLayout());
    } catch (const formlayout::CannotPrint& refusal) {
        ui::messageDlg(refusal.message, ui::DialogType::Error, {l10n::MsgButton::Ok});
        return false;
    }
    std::optional<cheques::ChequeNumbers> numbers;
    try {
        numbers = cheques::startChequeRun(company, firstNumber, offeredNumber_, l10n::currentLanguage(), wait);
    } catch (const cheques::FirstNumberUsed& used) {
        // Both the member and the edit take the next free number, so pressing Print again starts
        // from it; with 1000 used up to 1002, that is 1003.
        offeredNumber_ = used.next();
        Cheque_number->setText(QString::number(used.next()));
        ui::messageDlg(used.message(), ui::DialogType::Information, {l10n::MsgButton::Ok});
        Cheque_number->setFocus();
        return false;
    } catch (const cheques::ChequeRunRefused& refused) {
        ui::messageDlg(refused.message(), ui::DialogType::Warning, {l10n::MsgButton::Ok});
        Cheque_number->setFocus();
        return false;
    }
    if (!numbers) { // the numbers would run past the largest the control record holds
        Cheque_number->setFocus();
        return false;
    }
    // The edit now shows the number that follows the run.
    Cheque_number->setText(QString::number(numbers->next));
    if (!printCheques()) {
        ui::messageDlg(notPrinted(), ui::DialogType::Information, {l10n::MsgButton::Ok});
        // True even though nothing was printed, so the module still ends, with nothing posted.
        return true;
    }
    // Cancel skips posting, and the run returns true either way, so the form closes.
    if (updateDialog_.confirmed()) {
        try {
            update_data_records();
        } catch (const ui::SilentAbort&) {
            // The user stopped waiting for another workstation: nothing was posted, and the run
            // ends as a cancelled update does.
        }
    }
    return true;
}

bool Tkv50_frm::printCheques()
{
    // The optional lets the constructor's refusal be caught while the built form stays usable
    // after the try block.
    std::optional<chequeform::ChequeFormPrint> built;
    try {
        built.emplace(dm_.Database1);
    } catch (const formlayout::CannotPrint& refusal) { // the layout changed since the run began
        ui::messageDlg(refusal.message, ui::DialogType::Error, {l10n::MsgButton::Ok});
        return false;
    }
    chequeform::ChequeFormPrint& print = *built;
    report::PrintRequest request = kit::printButtonRequest(module().link(), PrintDialog->isChecked());
    request.stopIfSetUpDeclined = true;
    // Only a Completed status counts as printed; any other status, such as a declined save-file
    // dialog, leads to the not-printed message.
    return report::printReport(print.report(), request, module().printDialogs()).status
        == report::RunStatus::Completed;
}

void Tkv50_frm::update_data_records()
{
    kit::DialogLockWait wait;
    try {
        cheques::postChequeRun(dm_.Database1, l10n::currentLanguage(), wait);
    } catch (const cheques::ChequeRunRefused& refused) {
        // A posting refused after the print is only shown as a warning; the cheques keep their
        // numbers and the form still closes.
        ui::messageDlg(refused.message(), ui::DialogType::Warning, {l10n::MsgButton::Ok});
    }
}

void Tkv50_frm::Exit_btnClick()
{
    // The database is closed before the form is accepted, on every way out through this handler.
    dm_.close();
    accept();
}

} // namespace tamdesk::ap
