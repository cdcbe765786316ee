// dw48: the module library of the client statements: the range of clients, the territory, the print
// date, the minimum balance, the yearly interest rate, and whether rows after the print date print.
#include "StatementSelection.h"
#include "Statements.h"

#include "outside/common/ReportLookups.h"
#include "reportform/ReportModule.h"
#include "sysmgr/formlayout/PageRules.h"

#include "kit/ModuleInstance.h"
#include "kit/TTamborelMaskEdit.h"
#include "l10n/Formatter.h"
#include "ui/Clock.h"
#include "ui/Dialogs.h"
#include "ui/SilentAbort.h"

#include <QCheckBox>
#include <QLineEdit>

using namespace tamdesk;
using outside::CodeList;

// Registers the dw48 module, with its help context, its two-language caption, the data root beside
// it and a preview that clears the print-dialog box, then lays out the selection: a client range
// and a territory with lookups, a masked print date, a minimum balance, a rate and a check box for
// later rows. Fill puts today in the print date. The returned closure runs at each print or
// preview: it reads the typed texts through readStatementSelection, refuses the edit the reading
// names, writes back a replaced date, and builds the statements from the company, its data root
// and its number.
TAMDESK_REPORT_MODULE("dw48", "Tdw48_frm",
                      {.helpContext = 208, .caption = {"Account statements", "États de comptes"}, .dataRootBeside = true,
                       .previewClearsPrintDialog = true})
{
    QLineEdit* fromClient = outside::addCodeField(form, CodeList::Client, "From_client", {"From client", "De client"}, "FromClientButton");
    QLineEdit* toClient = outside::addCodeField(form, CodeList::Client, "To_Client", {"To client", "À client"}, "ToClientButton");
    QLineEdit* territory = outside::addCodeField(form, CodeList::ClientTerritory, "Territory", {"Which territory", "Quel territoire"},
                                                 "TerritoryButton");
    QLineEdit* printDate = form.addDateField("Print_date", {"Print date", "Date d'impression"}, QStringLiteral("!99/99/9999;1; "));
    QLineEdit* minimum = form.addField("Min_bal", {"Minimum balance to print", "Solde minimum à imprimer"});
    QLineEdit* rate = form.addField("InterestRate", {"Annual interest rate", "Taux d'intérêt annuel"});
    // The rate starts at 0, which charges no interest; an empty rate is refused with "Type the
    // annual interest rate (0 for none)."
    rate->setText(QStringLiteral("0"));
    QCheckBox* subsequent = form.addCheckBox("Include_sub", {"Include subsequent transactions", "Inclure les transactions subséquentes"});
    for (QLineEdit* code : {fromClient, toClient})
        code->setMaxLength(10);
    territory->setMaxLength(12);
    // The fill writes today's date, in the formatter's short date form, into the print date.
    form.setFill([printDate] { printDate->setText(l10n::Formatter().shortDate(ui::Clock::today())); });
    return [=, &form] {
        const ar::TypedStatementSelection typed{fromClient->text(), toClient->text(), territory->text(), minimum->text(),
                                                printDate->text(),  rate->text(),     subsequent->isChecked()};
        // The reading parses every text at once, naming in its field the edit it refuses, or None,
        // with the refusal message in the user's language; the form test shows a refused rate
        // gives one message, the focus back on the rate and no preview.
        const ar::SelectionReading reading = ar::readStatementSelection(typed, ui::Clock::today());
        switch (reading.field) {
        case ar::SelectionField::InterestRate:
            form.refuse(rate, reading.refusal);
        case ar::SelectionField::MinimumBalance:
            form.refuse(minimum, reading.refusal);
        case ar::SelectionField::PrintDate:
            form.refuse(printDate, reading.refusal);
        case ar::SelectionField::None:
            break;
        }
        // A print date that is no date, with later rows not printing, is read as today; writing it
        // back shows the date the statements were actually printed for.
        if (reading.printDateReplaced)
            printDate->setText(reading.selection.printDateText);
        try {
            return ar::buildStatements({form.database(), form.dataRootDatabase(), form.module().companyNumber()},
                                       reading.selection);
        } catch (const formlayout::CannotPrint& refusal) {
            // The layout is the designer's to correct: nothing runs, and the selection stays as typed.
            ui::showMessage(refusal.message);
            throw ui::SilentAbort();
        }
    };
}
