/*
 * Manages the choice of a document's client from four entry points: the typed client code, checked
 * when it is left; the client list behind the search button; and a click or double-click in the
 * client grid. Each path that finds the client positions cli_table on it and calls chooseClient.
 * That call copies the client's ship-to, sales rep, terms and ship-via into the header, records
 * the code in the document and in the line entry, and recomputes the due date. Once the document
 * has lines, the client is fixed: the code is read-only, search does nothing, and a grid click
 * only puts the table back on the document's client. fillLists must fill the sales rep and terms
 * boxes before chooseClient selects within them.
 */
#include "ClientChoice.h"

#include "DocumentInProgress.h"
#include "FocusTag.h"
#include "HeaderDates.h"
#include "LineEntry.h"
#include "QueuedMessage.h"
#include "Tmz42_dm.h"

#include "kit/FieldRefusal.h"
#include "kit/ModuleInstance.h"
#include "kit/TTamborelMaskEdit.h"
#include "kit/core/ClientTerms.h"
#include "outside/dwsaple/dwsaple.h"

#include "l10n/Formatter.h"
#include "ui/Clock.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include <algorithm>

namespace tamdesk::inv {

namespace {

QString textOf(const db::Dataset& table, const char* field)
{
    return QString::fromStdString(table[field].asText());
}

} // namespace

ClientChoice::ClientChoice(const Controls& controls, Tmz42_dm& dm, kit::ModuleInstance& module,
                           DocumentInProgress& document, LineEntry& lines, HeaderDates& dates, QWidget& form)
    : ui_(controls), dm_(dm), module_(module), document_(document), lines_(lines), dates_(dates), form_(form)
{
}

// Arms the exit check, which runs once for each entry into the code.
void ClientChoice::Client_codeEnter()
{
    ui_.Client_code->setReadOnly(lines_.hasLines());
    clientEntered_ = true;
}

// The check is skipped when the code was not entered, or when the focus moves to a control that
// takes it without checks. Known code: the client is chosen, and a change of client moves the
// focus to the first ship-to field for type "3" or to the order number otherwise. Empty code: the
// check ends quietly unless the focus is going to Accept. Any other case is refused: a later
// message, the code cleared, the focus back and the panels shut.
void ClientChoice::Client_codeExit()
{
    QWidget* next = QApplication::focusWidget();
    if (!clientEntered_ || takesFocusWithoutChecks(next))
        return;
    clientEntered_ = false;
    const std::string code = ui_.Client_code->text().toStdString();
    if (!code.empty() && dm_.cli_table.findKey({db::Value(code)})) {
        // Computed before chooseClient, which overwrites document_.client.
        const bool another = code != document_.client;
        chooseClient(true);
        if (another)
            (document_.type == "3" ? static_cast<QWidget*>(ui_.shipTo[0]) : ui_.Order_no)->setFocus();
        return;
    }
    if (code.empty() && next != ui_.Accept_btn)
        return;
    kit::refuseOnLeave(ui_.Client_code, [this] {
        tellLater(&form_, {"Client does not exist.", "Le client n'existe pas."});
        ui_.Client_code->clear();
        ui_.Client_code->setFocus();
        documentPanels(false);
    });
}

void ClientChoice::Search_btnClick()
{
    if (lines_.hasLines())
        return;
    std::string chosen;
    ArGetClient(module_.link(), &chosen);
    if (chosen.empty())
        return;
    // A code not found in the client table ends the search with no change.
    if (chosen != document_.client && !dm_.cli_table.findKey({db::Value(chosen)}))
        return;
    chooseClient(true);
    ui_.Order_no->setFocus();
}

// The grid moves cli_table. With lines present, the table is put back on the document's client,
// whose row later reads depend on.
void ClientChoice::DBGrid2CellClick()
{
    if (!document_.open)
        return;
    if (lines_.hasLines()) {
        dm_.cli_table.findKey({db::Value(document_.client)});
        ui_.PageControl1->setCurrentIndex(0);
        return;
    }
    chooseClient(true);
    ui_.PageControl1->setCurrentIndex(0);
    ui_.Order_no->setFocus();
}

void ClientChoice::DBGrid2DblClick()
{
    if (!document_.open || lines_.hasLines())
        return;
    // A double-click chooses without setting today's date, unlike a single click.
    chooseClient(false);
    ui_.Accept_btn->setEnabled(true);
    ui_.PageControl1->setCurrentIndex(0);
    ui_.Order_no->setFocus();
}

// Reads the current row of cli_table. The header is rewritten only when the client changes;
// otherwise only the panels are shown. shipToSources follows the order of ui_.shipTo, so index 6
// is the postal code passed to the lines. A sales rep or terms code missing from its box gives -1,
// which max turns into 0, the blank first entry.
void ClientChoice::chooseClient(bool dated)
{
    const db::Dataset& cli = dm_.cli_table;
    const std::string code = cli["Cli_code"].asText();
    if (code != document_.client) {
        ui_.Client_code->setText(QString::fromStdString(code));
        const char* shipToSources[] = {"Cli_name", "Cli_adr1", "Cli_adr2", "Cli_city", "Cli_prov",
                                       "Cli_country", "Cli_postal_code", "Cli_tel"};
        for (size_t i = 0; i < ui_.shipTo.size(); ++i)
            ui_.shipTo[i]->setText(textOf(cli, shipToSources[i]));
        ui_.Fahdr_slsm->setCurrentIndex(std::max(0, ui_.Fahdr_slsm->findText(textOf(cli, "Cli_salesrep"))));
        ui_.Fahdr_terms->setCurrentIndex(std::max(0, ui_.Fahdr_terms->findData(int(cli["Cli_terms"].asInteger()))));
        ui_.Fahdr_ship_via->setText(textOf(cli, "Cli_ship_via"));
        document_.client = code;
        lines_.setClient(documentClientOf(cli));
        lines_.setShipToPostalCode(ui_.shipTo[6]->text().toStdString());
        if (dated)
            ui_.Fahdr_date->setText(l10n::Formatter().shortDate(ui::Clock::today()));
        dates_.recomputeDueDate();
    }
    clientChosen();
}

void ClientChoice::clientChosen()
{
    showClientTexts(true);
    ui_.Order_no->setEnabled(true);
    documentPanels(true);
}

// Looks the document's client up again, which repositions cli_table, and blanks the texts when
// there is no client or it is not found. The fields follow the order of ui_.clientTexts.
void ClientChoice::showClientTexts(bool shown)
{
    const char* fields[] = {"Cli_name", "Cli_adr1", "Cli_adr2", "Cli_city", "Cli_postal_code"};
    const bool known = !document_.client.empty() && dm_.cli_table.isOpen()
                       && dm_.cli_table.findKey({db::Value(document_.client)});
    for (size_t i = 0; i < ui_.clientTexts.size(); ++i) {
        ui_.clientTexts[i]->setText(known ? textOf(dm_.cli_table, fields[i]) : QString());
        ui_.clientTexts[i]->setVisible(shown);
    }
}

// Each box starts with a blank entry, which chooseClient falls back to. The visible item count
// equals the entry count, so the whole list opens without scrolling.
void ClientChoice::fillLists()
{
    ui_.Fahdr_slsm->clear();
    ui_.Fahdr_slsm->addItem(QString());
    for (dm_.slsm_table.first(); !dm_.slsm_table.eof(); dm_.slsm_table.next())
        ui_.Fahdr_slsm->addItem(textOf(dm_.slsm_table, "Slsm_code"));
    ui_.Fahdr_slsm->setMaxVisibleItems(std::max(1, ui_.Fahdr_slsm->count()));
    ui_.Fahdr_terms->clear();
    ui_.Fahdr_terms->addItem(QString(), 0);
    for (const kitcore::ClientTerms& terms : kitcore::readClientTerms(dm_.dataRootDb))
        ui_.Fahdr_terms->addItem(terms.description, terms.code);
    ui_.Fahdr_terms->setMaxVisibleItems(std::max(1, ui_.Fahdr_terms->count()));
}

// Keeps the line entry's ship-to postal code in step with the edit after the user changes it by
// hand.
void ClientChoice::shipToPostalCodeExit()
{
    lines_.setShipToPostalCode(ui_.shipTo[6]->text().toStdString());
}

} // namespace tamdesk::inv
