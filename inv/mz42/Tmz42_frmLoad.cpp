// An order or quote loaded into the new document: its header and lines copied, its lines worked
// out again at today's rates. The loaded document stays where it is, its header held against other
// workstations, until the new document is saved (which replaces it) or abandoned.
#include "StoredDocuments.h"
#include "Tmz42_dm.h"
#include "Tmz42_frm.h"

#include "kit/LockRetry.h"
#include "kit/ModuleInstance.h"
#include "kit/TTamborelDBGrid.h"
#include "kit/TTamborelMaskEdit.h"
#include "outside/mzbrisk/mzbrisk.h"

#include "db/Dataset.h"
#include "l10n/Formatter.h"
#include "ui/Clock.h"
#include "ui/Dialogs.h"
#include "ui/Guard.h"
#include "ui/SilentAbort.h"

#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>

namespace tamdesk::inv {

namespace {

QString dateText(db::Date date)
{
    return date == db::Date() ? QString() : l10n::Formatter().shortDate(date.toQDate());
}

} // namespace

void Tmz42_frm::Order_noEnter()
{
    orderEntered_ = true;
}

// Leaving the number loads the document once the focus has moved: the question and the messages
// of the load are never shown from inside a focus change.
void Tmz42_frm::Order_noExit()
{
    if (!orderEntered_ || loaded_ || Order_no->text().trimmed().isEmpty()
        || takesFocusWithoutChecks(QApplication::focusWidget()))
        return;
    orderEntered_ = false;
    QMetaObject::invokeMethod(this, [this] { ui::guarded([this] { loadTyped(); }); }, Qt::QueuedConnection);
}

std::string Tmz42_frm::sourceType()
{
    if (!sourceType_.empty())
        return sourceType_;
    if (documentType_ == "2") {
        const bool orders = ui::messageDlg(l10n::text("Select from client orders ?", "Choisir de la liste des commandes ?"),
                                           ui::DialogType::Confirmation, {l10n::MsgButton::Yes, l10n::MsgButton::No})
                            == l10n::MsgButton::Yes;
        orderFromQuote_ = !orders;
        sourceType_ = orders ? "2" : "3";
    } else {
        sourceType_ = documentType_ == "1" ? "2" : "3";
    }
    module().link().Link_parameter = sourceType_;
    return sourceType_;
}

void Tmz42_frm::loadTyped()
{
    if (loaded_ || !isOpenDocument())
        return;
    // A number that is no whole number names no document to look for: the entry goes on past it.
    const std::optional<std::string> number = documentNumber(Order_no->text().toStdString());
    if (!number)
        return;
    const std::string type = sourceType();
    const std::optional<StoredDocument> source = readStoredDocument(dm_.mz42db, type, *number);
    if (!source) {
        Order_no->setFocus();
        tell({"Document does not exist.", "Le document n'existe pas."});
        return;
    }
    LoadDocument(*source, type);
}

void Tmz42_frm::BitBtn1Click()
{
    if (loaded_ || !isOpenDocument())
        return;
    const std::string type = sourceType();
    std::string chosen;
    FahdrGetDoc(module().link(), &chosen);
    if (chosen.empty()) {
        Order_no->setFocus();
        return;
    }
    const std::optional<StoredDocument> source = readStoredDocument(dm_.mz42db, type, chosen);
    if (!source)
        return;
    Order_no->setText(QString::fromStdString(chosen));
    LoadDocument(*source, type);
}

void Tmz42_frm::LoadDocument(const StoredDocument& source, const std::string& type)
{
    holdSource(type, source.header.invoice);
    loaded_ = true;
    // An order or quote loaded for editing keeps its number; an order made from a quote takes a new one.
    newNumber_ = orderFromQuote_;
    const DocumentHeader header =
        headerFromSource(source.header, documentType_, db::Date::fromQDate(ui::Clock::today()), termsDays(source.header.terms));
    currentClient_ = header.client;
    if (dm_.cli_table.findKey({db::Value(header.client)}))
        lines_->setClient(documentClientOf(dm_.cli_table));
    showHeader(header);
    lines_->setShipToPostalCode(header.shpCp);
    int dropped = 0;
    for (const DocumentLine& line : source.lines)
        if (!lines_->appendLoadedLine(line))
            ++dropped;
    for (int i = 0; i < dropped; ++i)
        tell({"The product does not exist.", "Le produit entré n'existe pas."});
    dm_.fadetTmp_Table.first();
    DBGrid3->setCurrentIndex(DBGrid3->model()->index(0, linesColumn("Fadet_line_code")));
    clientChosen();
}

void Tmz42_frm::holdSource(const std::string& type, const std::string& number)
{
    auto held = std::make_unique<db::Dataset>(dm_.mz42db);
    held->setTableName("fahdr");
    held->open();
    if (!held->findKey({db::Value(type), db::Value(number)}))
        return;
    kit::RetryWhileLocked(module().errorForm(), [&] { held->edit(); });
    if (!held->isEditing())
        throw ui::SilentAbort();
    sourceNumber_ = number;
    heldSource_ = std::move(held);
}

void Tmz42_frm::releaseSource()
{
    if (!heldSource_)
        return;
    heldSource_->cancel();
    heldSource_->close();
    heldSource_.reset();
}

void Tmz42_frm::showHeader(const DocumentHeader& header)
{
    header_ = header;
    Client_code->setText(QString::fromStdString(header.client));
    const std::string shipTo[] = {header.shpNom,  header.shpAdr1,    header.shpAdr2, header.shpCity,
                                  header.shpProv, header.shpCountry, header.shpCp,   header.shpTel};
    for (size_t i = 0; i < shipTo_.size(); ++i)
        shipTo_[i]->setText(QString::fromStdString(shipTo[i]));
    Fahdr_slsm->setCurrentIndex(std::max(0, Fahdr_slsm->findText(QString::fromStdString(header.slsm))));
    Fahdr_terms->setCurrentIndex(std::max(0, Fahdr_terms->findData(header.terms)));
    Fahdr_date->setText(dateText(header.date));
    Fahdr_du_date->setText(dateText(header.dueDate));
    Fahdr_po->setText(QString::fromStdString(header.po));
    Fahdr_ship_via->setText(QString::fromStdString(header.shipVia));
    Fahdr_date_shp->setText(dateText(header.dateShp));
    Fahdr_memo->setPlainText(QString::fromStdString(header.memo));
}

} // namespace tamdesk::inv
