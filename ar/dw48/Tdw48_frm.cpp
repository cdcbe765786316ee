/*
 * The statement selection form. It lays out the client range, territory, print date, minimum
 * balance, interest rate and subsequent-rows fields, and it fills the print date with today. On
 * print, it reads the typed texts through readStatementSelection before building the report with
 * buildStatements. A refusal is tied to the field it concerns. A layout that cannot print shows
 * its message and then ends quietly.
 */
#include "Tdw48_frm.h"

#include "StatementSelection.h"
#include "Statements.h"

#include "outside/common/ReportLookups.h"
#include "sysmgr/formlayout/PageRules.h"

#include "kit/ModuleInstance.h"
#include "ui/Clock.h"
#include "kit/TTamborelMaskEdit.h"
#include "l10n/Formatter.h"
#include "ui/Dialogs.h"
#include "ui/SilentAbort.h"

#include <QCheckBox>
#include <QLineEdit>

namespace tamdesk::ar {

using outside::CodeList;

Tdw48_frm::Tdw48_frm(kit::ModuleInstance& module) :
    TReportModuleForm(module, "Tdw48_frm",
                      {.helpContext = 208, .caption = {"Account statements", "États de comptes"}, .dataRootBeside = true,
                       .previewClearsPrintDialog = true})
{
    From_client = outside::addCodeField(*this, CodeList::Client, "From_client", {"From client", "De client"}, "FromClientButton");
    To_Client = outside::addCodeField(*this, CodeList::Client, "To_Client", {"To client", "À client"}, "ToClientButton");
    Territory = outside::addCodeField(*this, CodeList::ClientTerritory, "Territory", {"Which territory", "Quel territoire"},
                                      "TerritoryButton");
    Print_date = addMaskedField("Print_date", {"Print date", "Date d'impression"}, QStringLiteral("!99/99/9999;1; "));
    Min_bal = addField("Min_bal", {"Minimum balance to print", "Solde minimum à imprimer"});
    InterestRate = addField("InterestRate", {"Annual interest rate", "Taux d'intérêt annuel"});
    // Starts at 0, so an untouched rate means no interest; an empty rate would be refused by the
    // reading.
    InterestRate->setText(QStringLiteral("0"));
    Include_sub = addCheckBox("Include_sub", {"Include subsequent transactions", "Inclure les transactions subséquentes"});
    for (QLineEdit* code : {From_client, To_Client})
        code->setMaxLength(10);
    Territory->setMaxLength(12);
}

void Tdw48_frm::fillSelection()
{
    Print_date->setText(l10n::Formatter().shortDate(ui::Clock::today()));
}

std::unique_ptr<reportform::ReportDocument> Tdw48_frm::buildReport()
{
    const TypedStatementSelection typed{From_client->text(), To_Client->text(), Territory->text(), Min_bal->text(),
                                        Print_date->text(), InterestRate->text(), Include_sub->isChecked()};
    // The clock's today is the date that replaces an unreadable print date.
    const SelectionReading reading = readStatementSelection(typed, ui::Clock::today());
    switch (reading.field) {
    case SelectionField::InterestRate:
        refuse(InterestRate, reading.refusal);
    case SelectionField::MinimumBalance:
        refuse(Min_bal, reading.refusal);
    case SelectionField::PrintDate:
        refuse(Print_date, reading.refusal);
    case SelectionField::None:
        break;
    }
    // Writes the substituted date back, so the form shows the date the statements carry.
    if (reading.printDateReplaced)
        Print_date->setText(reading.selection.printDateText);
    try {
        return buildStatements({database(), dataRootDatabase(), module().companyNumber()}, reading.selection);
    } catch (const formlayout::CannotPrint& refusal) {
        // The layout is the designer's to correct: nothing runs, and the selection stays as typed.
        ui::showMessage(refusal.message);
        // SilentAbort ends the print once the message has been shown.
        throw ui::SilentAbort();
    }
}

} // namespace tamdesk::ar
