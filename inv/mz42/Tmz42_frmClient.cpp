// The client of the document: typed, chosen from the client list, or picked on the list tab; its
// defaults fill the header only when it is another client than the one already chosen, so that a
// ship-to address already edited stays.
#include "Tmz42_dm.h"
#include "Tmz42_frm.h"

#include "kit/FieldRefusal.h"
#include "kit/ModuleInstance.h"
#include "kit/TTamborelDBGrid.h"
#include "kit/TTamborelMaskEdit.h"
#include "kit/core/ClientTerms.h"
#include "kit/core/FieldInput.h"
#include "outside/dwsaple/dwsaple.h"

#include "l10n/Formatter.h"
#include "ui/Clock.h"
#include "ui/Dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>
#include <optional>

namespace tamdesk::inv {

namespace {

// Reads a field of the dataset's current row as text; used on the client table and on the salesrep
// table.
QString textOf(const db::Dataset& table, const char* field)
{
    return QString::fromStdString(table[field].asText());
}

} // namespace

void Tmz42_frm::Client_codeEnter()
{
    // Once the document has lines, the code is made read-only, so the client given to the lines
    // through setClient cannot be typed over.
    Client_code->setReadOnly(lines_->hasLines());
    // Only an exit that follows this entry is checked; the flag is cleared at the first exit that
    // is checked.
    clientEntered_ = true;
}

void Tmz42_frm::Client_codeExit()
{
    QWidget* next = QApplication::focusWidget();
    // Leaving toward a control that takes the focus without checks skips the check but keeps
    // clientEntered_ set, so the next exit is still checked.
    if (!clientEntered_ || takesFocusWithoutChecks(next))
        return;
    clientEntered_ = false;
    const std::string code = Client_code->text().toStdString();
    // A found key also moves cli_table to that client's row, which chooseClient then reads.
    if (!code.empty() && dm_.cli_table.findKey({db::Value(code)})) {
        // This is compared before chooseClient, because chooseClient updates currentClient_.
        const bool another = code != currentClient_;
        chooseClient(true);
        if (another)
            (documentType_ == "3" ? static_cast<QWidget*>(shipTo_[0]) : Order_no)->setFocus();
        return;
    }
    // An empty code is refused only when the focus is going to Accept_btn; leaving it empty toward
    // any other control is let through.
    if (code.empty() && next != Accept_btn)
        return;
    // An unknown code, or an empty one on the way to Accept_btn, is cleared, the focus goes back
    // to it and the document panels are turned off.
    kit::refuseOnLeave(Client_code, [this] {
        tell({"Client does not exist.", "Le client n'existe pas."});
        Client_code->clear();
        Client_code->setFocus();
        setDocumentPanels(false);
    });
}

void Tmz42_frm::Search_btnClick()
{
    // The client list cannot change the client once the document has lines.
    if (lines_->hasLines())
        return;
    std::string chosen;
    ArGetClient(module().link(), &chosen);
    if (chosen.empty())
        return;
    // A code that is not in cli_table leaves the document as it is.
    if (chosen != currentClient_ && !dm_.cli_table.findKey({db::Value(chosen)}))
        return;
    chooseClient(true);
    Order_no->setFocus();
}

void Tmz42_frm::DBGrid2CellClick()
{
    if (!isOpenDocument())
        return;
    if (lines_->hasLines()) {
        // With lines, clicking another client is undone: cli_table goes back to the current
        // client's row and the first tab is shown again.
        dm_.cli_table.findKey({db::Value(currentClient_)});
        PageControl1->setCurrentIndex(0);
        return;
    }
    // Without lines, a click chooses the clicked row's client and dates the document today.
    chooseClient(true);
    PageControl1->setCurrentIndex(0);
    Order_no->setFocus();
}

void Tmz42_frm::DBGrid2DblClick()
{
    if (!isOpenDocument() || lines_->hasLines())
        return;
    // A double-click chooses the client without changing the document date and enables Accept_btn.
    chooseClient(false);
    Accept_btn->setEnabled(true);
    PageControl1->setCurrentIndex(0);
    Order_no->setFocus();
}

// Works from cli_table's current row. Only a client other than currentClient_ refills the ship-to
// fields, salesrep, terms, ship via, the lines' client and postal code, the date when dated, and
// the due date; the same client only reruns clientChosen, so edited fields stay.
void Tmz42_frm::chooseClient(bool dated)
{
    const db::Dataset& cli = dm_.cli_table;
    const std::string code = cli["Cli_code"].asText();
    if (code != currentClient_) {
        Client_code->setText(QString::fromStdString(code));
        // Listed in the order of shipTo_; index 6, the postal code, is the one passed to the
        // lines.
        const char* shipToSources[] = {"Cli_name", "Cli_adr1", "Cli_adr2", "Cli_city", "Cli_prov",
                                       "Cli_country", "Cli_postal_code", "Cli_tel"};
        for (size_t i = 0; i < shipTo_.size(); ++i)
            shipTo_[i]->setText(textOf(cli, shipToSources[i]));
        // A salesrep or terms code missing from its combo falls back to index 0, the blank item
        // that fillSalesreps and fillTerms put first.
        Fahdr_slsm->setCurrentIndex(std::max(0, Fahdr_slsm->findText(textOf(cli, "Cli_salesrep"))));
        Fahdr_terms->setCurrentIndex(std::max(0, Fahdr_terms->findData(int(cli["Cli_terms"].asInteger()))));
        Fahdr_ship_via->setText(textOf(cli, "Cli_ship_via"));
        currentClient_ = code;
        lines_->setClient(documentClientOf(cli));
        lines_->setShipToPostalCode(shipTo_[6]->text().toStdString());
        if (dated)
            Fahdr_date->setText(l10n::Formatter().shortDate(ui::Clock::today()));
        // Runs after the terms are set, so the due date follows the new client's terms and, when
        // dated, today's date.
        recomputeDueDate();
    }
    clientChosen();
}

void Tmz42_frm::clientChosen()
{
    showClientTexts(true);
    Order_no->setEnabled(true);
    setDocumentPanels(true);
}

void Tmz42_frm::showClientTexts(bool shown)
{
    const char* fields[] = {"Cli_name", "Cli_adr1", "Cli_adr2", "Cli_city", "Cli_postal_code"};
    // Finding the key also repositions cli_table on the current client; with no client or a closed
    // table the texts are shown empty.
    const bool known = !currentClient_.empty() && dm_.cli_table.isOpen() && dm_.cli_table.findKey({db::Value(currentClient_)});
    for (size_t i = 0; i < clientTexts_.size(); ++i) {
        clientTexts_[i]->setText(known ? textOf(dm_.cli_table, fields[i]) : QString());
        clientTexts_[i]->setVisible(shown);
    }
}

void Tmz42_frm::fillSalesreps()
{
    Fahdr_slsm->clear();
    // The blank first item lets a document have no salesrep and is the fallback when a code is not
    // found.
    Fahdr_slsm->addItem(QString());
    for (dm_.slsm_table.first(); !dm_.slsm_table.eof(); dm_.slsm_table.next())
        Fahdr_slsm->addItem(textOf(dm_.slsm_table, "Slsm_code"));
    // The list drops down showing every item, with at least one visible row.
    Fahdr_slsm->setMaxVisibleItems(std::max(1, Fahdr_slsm->count()));
}

void Tmz42_frm::fillTerms()
{
    Fahdr_terms->clear();
    // The blank item carries terms code 0.
    Fahdr_terms->addItem(QString(), 0);
    for (const kitcore::ClientTerms& terms : kitcore::readClientTerms(dm_.dataRootDb))
        Fahdr_terms->addItem(terms.description, terms.code);
    Fahdr_terms->setMaxVisibleItems(std::max(1, Fahdr_terms->count()));
}

std::optional<int> Tmz42_frm::termsDays(int terms)
{
    // Terms not on file give no days, which makes recomputeDueDate leave the due date unchanged.
    if (const auto found = kitcore::findClientTerms(dm_.dataRootDb, terms))
        return found->days;
    return std::nullopt;
}

// The date plus the terms' days; a date that is none or terms not on file leave the due date.
void Tmz42_frm::recomputeDueDate()
{
    // The date is read from the field as typed, not from header_.
    const kitcore::FieldInput date = kitcore::ParseFieldText(db::FieldType::Date, Fahdr_date->text());
    const std::optional<int> days = termsDays(Fahdr_terms->currentData().toInt());
    if (!date.accepted() || date.value.isNull() || !days)
        return;
    Fahdr_du_date->setText(l10n::Formatter().shortDate(documentDueDate(date.value.toDate(), *days).toQDate()));
}

std::optional<QString> Tmz42_frm::dateRefusal(const kit::TTamborelMaskEdit* edit) const
{
    const QString typed = edit->text();
    // A text with no letter or digit, such as only the mask's separators, counts as no date at
    // all.
    if (std::none_of(typed.begin(), typed.end(), [](QChar c) { return c.isLetterOrNumber(); })) {
        // The goods may not have gone yet; a document is never saved without its due date.
        if (edit == Fahdr_date_shp)
            return std::nullopt;
        return l10n::text("Please enter a date.", "Entrez une date SVP.");
    }
    const kitcore::FieldInput input = kitcore::ParseFieldText(db::FieldType::Date, typed);
    // A text that is not empty is refused with the parser's own reason.
    return input.accepted() ? std::nullopt : std::optional<QString>(input.refusal);
}

void Tmz42_frm::dateExit(kit::TTamborelMaskEdit* edit)
{
    // No check runs when the focus goes to a control that takes it without checks, or when a
    // refusal is already returning the focus to this edit.
    if (takesFocusWithoutChecks(QApplication::focusWidget()) || kit::focusReturningPast(edit))
        return;
    if (const std::optional<QString> refusal = dateRefusal(edit)) {
        kit::refuseOnLeave(edit, [reason = *refusal] { ui::showMessage(reason); });
        return;
    }
    // Only the document date recomputes the due date; editing the due date itself never does.
    if (edit == Fahdr_date)
        recomputeDueDate();
}

bool Tmz42_frm::datesAccepted()
{
    // The first refused date stops the check; the ship date sits on tab 1, so that tab is shown
    // before it is refused.
    for (kit::TTamborelMaskEdit* edit : {Fahdr_date, Fahdr_du_date, Fahdr_date_shp})
        if (const std::optional<QString> refusal = dateRefusal(edit)) {
            if (edit == Fahdr_date_shp)
                PageControl1->setCurrentIndex(1);
            kit::refuseOnLeave(edit, [reason = *refusal] { ui::showMessage(reason); });
            return false;
        }
    return true;
}

void Tmz42_frm::shipToPostalCodeExit()
{
    // shipTo_[6] is the postal code field.
    lines_->setShipToPostalCode(shipTo_[6]->text().toStdString());
}

} // namespace tamdesk::inv
