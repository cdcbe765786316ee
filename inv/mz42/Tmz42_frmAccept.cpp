// Accept: an invoice's grand total is first spread over the payment kinds (cancelled: nothing is
// saved); then the document as typed is saved (an invoice posted with it) in one transaction, printed
// when "Print document" is checked, and the form starts a new document. A refused save leaves
// everything as typed. The reprint dialog of the start panel prints a saved document again.
#include "Tmz42_dm.h"
#include "Tmz42_frm.h"
#include "Tpayment_frm.h"

#include "DocumentSave.h"
#include "PrintDocument.h"
#include "Tmz42_doc_frm.h"

#include "kit/FieldRefusal.h"
#include "kit/LockRetry.h"
#include "kit/ModuleInstance.h"
#include "kit/ReportDialogs.h"

#include "db/Dataset.h"
#include "ui/Dialogs.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>

namespace tamdesk::inv {

namespace {

DocumentType typeOf(const std::string& code)
{
    for (DocumentType type : {DocumentType::Invoice, DocumentType::Order, DocumentType::Quote})
        if (documentTypeCode(type) == code)
            return type;
    return DocumentType::Invoice;
}

} // namespace

void Tmz42_frm::Accept_btnClick()
{
    // Without a client there is nothing to save: leaving the client's code has said why.
    if (!isOpenDocument() || currentClient_.empty())
        return;
    // A field the click took the focus from was refused: it has the focus back and says why, once.
    if (kit::focusReturningPast(Accept_btn) || !datesAccepted())
        return;
    if (dm_.fadetTmp_Table.isEditing())
        dm_.fadetTmp_Table.post();
    // A postal code typed and accepted by F7 without leaving its field: the lines are taxed by it.
    shipToPostalCodeExit();
    DocumentToSave document;
    document.type = typeOf(documentType_);
    document.header = currentHeader();
    document.lines = lines_->lines();
    if (loaded_)
        document.source = LoadedDocument{typeOf(sourceType_), sourceNumber_};
    document.newNumber = newNumber_;
    if (document.type == DocumentType::Invoice) {
        Tpayment_frm payment(dm_.control().paymentKinds, dm_.control().receivablesAccnt, document.header.gTotal, true,
                             this);
        if (payment.exec() != QDialog::Accepted)
            return;
        document.header.pmt = payment.amounts();
    }
    kit::DialogLockWait wait;
    SavedDocument saved;
    try {
        saved = saveDocument(dm_.mz42db, document, module().link().Link_language, wait);
    } catch (const DocumentSaveRefused& refusal) {
        ui::messageDlg(refusal.message(), ui::DialogType::Warning, {l10n::MsgButton::Ok});
        return;
    }
    releaseSource();
    printSaved(std::stoi(documentType_), QString::fromStdString(saved.number));
    StartNewDocument();
    ClearEntryForm();
}

void Tmz42_frm::printSaved(int type, const QString& number)
{
    kit::ReportDialogs dialogs;
    bool printChecked = CheckBox1->isChecked();
    const QString failure = docprint::printSavedDocument(
        printChecked, {dm_.mz42db, dm_.dataRootDb, module().companyNumber()}, {type, number}, SpinEdit1->value(), dialogs);
    CheckBox1->setChecked(printChecked);
    if (!failure.isEmpty())
        ui::messageDlg(failure, ui::DialogType::Warning, {l10n::MsgButton::Ok});
}

void Tmz42_frm::showReprintDialog()
{
    kit::ReportDialogs dialogs;
    docprint::Tmz42_doc_frm dialog({dm_.mz42db, dm_.dataRootDb, module().companyNumber()}, module().link(), dialogs,
                                   SpinEdit1->value(), this);
    dialog.exec();
}

} // namespace tamdesk::inv
