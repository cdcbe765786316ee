/*
 * Loads an existing order or quote into the document being typed, from the number typed in
 * Order_no or from the document picker. The source kind is chosen once per document; for an order
 * it asks whether to load from orders or quotes. The source's header row is first held in edit in
 * a dataset of its own, then read again and copied. The header goes to the form and to
 * DocumentInProgress, the lines through LineEntry. The hold lasts until releaseSource, called
 * after a save or by abandon. newDocument resets only the loaded state, so a source kind chosen
 * earlier stays until abandon.
 */
#include "DocumentLoading.h"

#include "ClientChoice.h"
#include "DocumentTypeWord.h"
#include "DocumentInProgress.h"
#include "FocusTag.h"
#include "HeaderDates.h"
#include "HeaderFields.h"
#include "LineEntry.h"
#include "LinesGrid.h"
#include "QueuedMessage.h"
#include "StoredDocuments.h"
#include "Tmz42_dm.h"

#include "kit/FieldRefusal.h"
#include "kit/LockRetry.h"
#include "kit/ModuleInstance.h"
#include "kit/TTamborelDBGrid.h"
#include "kit/TTamborelMaskEdit.h"
#include "outside/mzbrisk/mzbrisk.h"

#include "core/Error.h"
#include "db/Dataset.h"
#include "l10n/Text.h"
#include "ui/Clock.h"
#include "ui/Dialogs.h"
#include "ui/Guard.h"
#include "ui/SilentAbort.h"

#include <QApplication>
#include <QWidget>

namespace tamdesk::inv {

DocumentLoading::DocumentLoading(const Controls& controls, Tmz42_dm& dm, kit::ModuleInstance& module,
                                 DocumentInProgress& document, LineEntry& lines, const Parts& parts, QWidget& form)
    : ui_(controls), dm_(dm), module_(module), document_(document), lines_(lines), parts_(parts), form_(form)
{
}

DocumentLoading::~DocumentLoading() = default;

// Order_noExit loads only after the field was entered, so focus passing through without entering
// it starts nothing.
void DocumentLoading::Order_noEnter()
{
    orderEntered_ = true;
}

// Leaving the number loads the document once the focus has moved: the question and the messages
// of the load are never shown from inside a focus change.
void DocumentLoading::Order_noExit()
{
    // Nothing to do when the field was not entered since, a document is already loaded, the number
    // is blank, or the focus went to a control tagged to skip checks.
    if (!orderEntered_ || loaded_ || ui_.Order_no->text().trimmed().isEmpty()
        || takesFocusWithoutChecks(QApplication::focusWidget()))
        return;
    // Cleared before queuing, so a second exit before the queued load runs queues no second load.
    orderEntered_ = false;
    // Run from the form's event loop once the focus change is over, so loadTyped's question and
    // messages are never shown during it.
    QMetaObject::invokeMethod(&form_, [this] { ui::guarded([this] { loadTyped(); }); }, Qt::QueuedConnection);
}

// The answer is kept in sourceType_, so the question is asked only once per document. For an
// order, Yes loads from orders ("2"), and No loads from quotes ("3") and marks the order as made
// from a quote. An invoice ("1") loads from orders, and any other type from quotes.
std::string DocumentLoading::chooseSourceType()
{
    if (!sourceType_.empty())
        return sourceType_;
    if (document_.type == "2") {
        const bool orders = ui::messageDlg(l10n::text("Select from client orders ?", "Choisir de la liste des commandes ?"),
                                           ui::DialogType::Confirmation, {l10n::MsgButton::Yes, l10n::MsgButton::No})
                            == l10n::MsgButton::Yes;
        orderFromQuote_ = !orders;
        sourceType_ = orders ? "2" : "3";
    } else {
        sourceType_ = document_.type == "1" ? "2" : "3";
    }
    // The module's link carries the kind, and the picker in BitBtn1Click is given that link.
    module_.link().Link_parameter = sourceType_;
    return sourceType_;
}

void DocumentLoading::loadTyped()
{
    // Nothing when a document is already loaded or none is open.
    if (loaded_ || !document_.open)
        return;
    // A number that is no whole number names no document to look for: the entry goes on past it.
    const std::optional<std::string> number = documentNumber(ui_.Order_no->text().toStdString());
    if (!number)
        return;
    const std::string type = chooseSourceType();
    // This first read only checks that the document exists; LoadDocument reads it again once held.
    // When it is missing, the focus returns to the number and the message is queued.
    if (!readStoredDocument(dm_.mz42db, type, *number)) {
        ui_.Order_no->setFocus();
        tellLater(&form_, {"Document does not exist.", "Le document n'existe pas."});
        return;
    }
    LoadDocument(type, *number);
}

// The picker leaves `chosen` empty when nothing was picked, and the focus then goes back to the
// number. A picked document that cannot be read is dropped without a message.
void DocumentLoading::BitBtn1Click()
{
    if (loaded_ || !document_.open)
        return;
    const std::string type = chooseSourceType();
    std::string chosen;
    FahdrGetDoc(module_.link(), &chosen);
    if (chosen.empty()) {
        ui_.Order_no->setFocus();
        return;
    }
    if (!readStoredDocument(dm_.mz42db, type, chosen))
        return;
    ui_.Order_no->setText(QString::fromStdString(chosen));
    LoadDocument(type, chosen);
}

// The hold comes first and the read after it. A document billed or deleted between the two is
// released again and told as gone.
void DocumentLoading::LoadDocument(const std::string& type, const std::string& number)
{
    if (!holdSource(type, number))
        return;
    // Read under the hold: what another workstation saved while this one waited for it is loaded.
    const std::optional<StoredDocument> read = readStoredDocument(dm_.mz42db, type, number);
    if (!read) {
        releaseSource();
        tellGone(type, number);
        return;
    }
    const StoredDocument& source = *read;
    // newNumber_ follows orderFromQuote_: an order made from a quote takes a new number, while an
    // order or quote loaded for editing keeps its own.
    loaded_ = true;
    // An order or quote loaded for editing keeps its number; an order made from a quote takes a new one.
    newNumber_ = orderFromQuote_;
    // The copied header takes the document's own type, today's date and the days of the source's
    // terms, which are nothing when those terms are not on file.
    const DocumentHeader header = headerFromSource(source.header, document_.type, db::Date::fromQDate(ui::Clock::today()),
                                                   parts_.dates.termsDays(source.header.terms));
    // The loaded client becomes the current one, so its defaults, filled only for another client,
    // do not overwrite the loaded header.
    document_.client = header.client;
    // The lines take the client's price list, discount and taxes only when the client is still on
    // file; otherwise they keep what they had.
    if (dm_.cli_table.findKey({db::Value(header.client)}))
        lines_.setClient(documentClientOf(dm_.cli_table));
    document_.header = header;
    parts_.header.show(header);
    // Set before the lines are appended, so each line is taxed by the loaded ship-to postal code.
    lines_.setShipToPostalCode(header.shpCp);
    // A line naming a product no longer on file is dropped, and one message is queued per dropped
    // line: two dropped lines give two messages.
    int dropped = 0;
    for (const DocumentLine& line : source.lines)
        if (!lines_.appendLoadedLine(line))
            ++dropped;
    for (int i = 0; i < dropped; ++i)
        tellLater(&form_, {"The product does not exist.", "Le produit entré n'existe pas."});
    dm_.fadetTmp_Table.first();
    ui_.DBGrid3->setCurrentIndex(ui_.DBGrid3->model()->index(0, parts_.grid.linesColumn("Fadet_line_code")));
    // The client's texts are shown and the document's panels opened, as for a client chosen by
    // hand.
    parts_.client.clientChosen();
}

// The hold is the source header row kept in edit in its own dataset, opened on fahdr and found by
// (type, number). Inside RetryWhileLocked, a missing row ends the loop as gone. A RecordChanged
// error on edit is retried once: at tries 0 the row is found and edited again, and at tries 1 the
// error is thrown on. Any other error is thrown on to RetryWhileLocked as well.
bool DocumentLoading::holdSource(const std::string& type, const std::string& number)
{
    auto held = std::make_unique<db::Dataset>(dm_.mz42db);
    held->setTableName("fahdr");
    held->open();
    const std::vector<db::Value> key{db::Value(type), db::Value(number)};
    bool gone = false;
    kit::RetryWhileLocked(module_.errorForm(), [&] {
        // Saved again by another workstation while this one waited, the document is another row
        // under its key; billed or deleted, it is no row at all.
        for (int tries = 0; !gone; ++tries) {
            gone = !held->findKey(key);
            if (gone)
                return;
            try {
                held->edit();
                return;
            } catch (const db::EDBEngineError& e) {
                if (!e.is(db::ErrorCode::RecordChanged) || tries == 1)
                    throw;
            }
        }
    });
    if (gone) {
        tellGone(type, number);
        return false;
    }
    // RetryWhileLocked came back without the row in edit and without finding it gone: the load
    // stops without a message.
    if (!held->isEditing())
        throw ui::SilentAbort();
    sourceNumber_ = number;
    heldSource_ = std::move(held);
    return true;
}

// Any type other than the quote code is told as an order, and only an order is looked up for the
// invoice it was billed as.
void DocumentLoading::tellGone(const std::string& type, const std::string& number)
{
    const int language = module_.link().Link_language;
    const DocumentType kind = type == documentTypeCode(DocumentType::Quote) ? DocumentType::Quote : DocumentType::Order;
    const QString name = documentName(kind, number, language);
    const std::optional<std::string> invoice =
        kind == DocumentType::Order ? invoiceOfOrder(dm_.mz42db, number) : std::nullopt;
    const QString told = invoice
        ? l10n::Text{"%1 was billed meanwhile on another workstation, as invoice %2: it is not loaded.",
                     "%1 a été facturée entre-temps sur un autre poste, comme facture %2 : elle n'est pas chargée."}
              .in(language)
              .arg(name, QString::fromStdString(*invoice))
        : l10n::Text{"%1 is no longer there: it was saved or deleted on another workstation.",
                     "%1 n'existe plus : elle a été enregistrée ou supprimée sur un autre poste."}
              .in(language)
              .arg(name);
    kit::refuseAtButton(ui_.Order_no, told);
}

// Cancel drops the edit without writing to the source row, which ends the hold; nothing is done
// when nothing is held.
void DocumentLoading::releaseSource()
{
    if (!heldSource_)
        return;
    heldSource_->cancel();
    heldSource_->close();
    heldSource_.reset();
}

// The source kind, number and hold are left as they are; abandon is what clears them.
void DocumentLoading::newDocument()
{
    loaded_ = false;
    newNumber_ = true;
    orderFromQuote_ = false;
}

// sourceType_ is cleared, so the next document asks its source kind again.
void DocumentLoading::abandon()
{
    releaseSource();
    sourceType_.clear();
    sourceNumber_.clear();
}

} // namespace tamdesk::inv
