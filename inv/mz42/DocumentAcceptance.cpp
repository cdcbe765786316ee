/*
 * Saves the document typed when Accept is clicked. It checks the client and the dates, posts a
 * line still in edit, and applies the ship-to postal code's taxes. It then reads the header from
 * the form and the lines' totals, and asks an invoice's payment. The document is saved through
 * saveDocument, printed and announced through `saved`. The loading part supplies whether a loaded
 * order or quote is replaced and whether a new number is taken. Its hold on that source is
 * released only once the save has gone through.
 */
#include "DocumentAcceptance.h"

#include "ClientChoice.h"
#include "DocumentInProgress.h"
#include "DocumentLoading.h"
#include "HeaderDates.h"
#include "HeaderFields.h"
#include "LineEntry.h"
#include "Tmz42_dm.h"
#include "Tpayment_frm.h"

#include "DocumentSave.h"
#include "db/Owner.h"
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

// The kind of a stored code, found by comparing it with each kind's own code; a code matching none
// of the three is taken as an invoice.
DocumentType typeOf(const std::string& code)
{
    for (DocumentType type : {DocumentType::Invoice, DocumentType::Order, DocumentType::Quote})
        if (documentTypeCode(type) == code)
            return type;
    return DocumentType::Invoice;
}

} // namespace

DocumentAcceptance::DocumentAcceptance(const Controls& controls, Tmz42_dm& dm, kit::ModuleInstance& module,
                                       const DocumentInProgress& document, LineEntry& lines, const Parts& parts,
                                       QWidget& form)
    : ui_(controls), dm_(dm), module_(module), document_(document), lines_(lines), parts_(parts), form_(form)
{
}

void DocumentAcceptance::Accept_btnClick()
{
    // Without a client there is nothing to save: leaving the client's code has said why.
    if (!document_.open || document_.client.empty())
        return;
    // A field the click took the focus from was refused: it has the focus back and says why, once.
    if (kit::focusReturningPast(ui_.Accept_btn) || !parts_.dates.datesAccepted())
        return;
    // A line still in edit is posted first, so the lines and totals read below include what was
    // last typed in it.
    if (dm_.fadetTmp_Table.isEditing())
        dm_.fadetTmp_Table.post();
    // A postal code typed and accepted by F7 without leaving its field: the lines are taxed by it.
    parts_.client.shipToPostalCodeExit();
    DocumentToSave document;
    document.type = typeOf(document_.type);
    // Read only after the postal code's taxes are applied, so the totals it takes are those of the
    // lines as now taxed.
    document.header = parts_.header.read(document_, lines_.totals());
    document.lines = lines_.lines();
    // A source only when an order or quote was loaded: it is the document the save replaces.
    if (parts_.loading.loaded())
        document.source = LoadedDocument{typeOf(parts_.loading.sourceType()), parts_.loading.sourceNumber()};
    document.newNumber = parts_.loading.newNumber();
    // Only an invoice asks for its payment; a cancelled payment dialog returns before anything is
    // saved, leaving the form as typed.
    if (document.type == DocumentType::Invoice) {
        Tpayment_frm payment(dm_.control().paymentKinds, dm_.control().receivablesAccnt, document.header.gTotal, true,
                             &form_);
        if (payment.exec() != QDialog::Accepted)
            return;
        document.header.pmt = payment.amounts();
    }
    kit::DialogLockWait wait;
    SavedDocument saved;
    try {
        saved = saveDocument(dm_.mz42db, document, module_.link().Link_language, wait);
    } catch (const DocumentSaveRefused& refusal) {
        ui::messageDlg(refusal.message(), ui::DialogType::Warning, {l10n::MsgButton::Ok});
        return;
    }
    // Released only now, since the saved document has replaced the loaded one.
    parts_.loading.releaseSource();
    // The document's kind as a number (a type of "2" gives 2) and the number the save gave the
    // document.
    printSaved(std::stoi(document_.type), QString::fromStdString(saved.number));
    this->saved();
}

void DocumentAcceptance::printSaved(int type, const QString& number)
{
    kit::ReportDialogs dialogs;
    // The box is set again from this value after the print call, so the box shows whatever the
    // call leaves in it.
    bool printChecked = ui_.CheckBox1->isChecked();
    const QString failure = docprint::printSavedDocument(printChecked, {dm_.mz42db, dm_.dataRootDb, module_.companyNumber()},
                                                         {type, number}, ui_.SpinEdit1->value(), dialogs);
    ui_.CheckBox1->setChecked(printChecked);
    // An empty text means the print went through; otherwise the failure is told, and the saved
    // document stays saved.
    if (!failure.isEmpty())
        ui::messageDlg(failure, ui::DialogType::Warning, {l10n::MsgButton::Ok});
}

// The reprint dialog works on the same databases and company, starting from the copies count of
// the spin box.
void DocumentAcceptance::showReprintDialog()
{
    kit::ReportDialogs dialogs;
    docprint::Tmz42_doc_frm dialog({dm_.mz42db, dm_.dataRootDb, module_.companyNumber()}, module_.link(), dialogs,
                                   ui_.SpinEdit1->value(), &form_);
    dialog.exec();
}

} // namespace tamdesk::inv
