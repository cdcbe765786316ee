/*
 * Builds the selection form of the transaction journals and turns what is typed there into a
 * report. The constructor adds one radio button per journal, with journals_[n] holding journal n +
 * 1, then the period field and the two date fields. fillSelection seeds these, and buildReport
 * passes the chosen journal and the typed text to readJournalSelection, then to
 * buildTransactionJournal.
 */
#include "Trn46_frm.h"
#include "settings/Flag.h"

#include "TransactionJournal.h"

#include "kit/FocusWalk.h"
#include "kit/ModuleInstance.h"
#include "kit/TTamborelMaskEdit.h"
#include "l10n/Formatter.h"
#include "settings/Keys.h"
#include "settings/Settings.h"
#include "ui/Clock.h"
#include "ui/Dialogs.h"
#include "ui/SilentAbort.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tamdesk::gl {

Trn46_frm::Trn46_frm(kit::ModuleInstance& module) :
    TReportModuleForm(module, "Trn46_frm",
                      {.helpContext = 106, .caption = {"Transaction journals", "Journaux"},
                       .printDialogCaption = {"Display Print Dialog box", "Afficher la boîte de dialoque d'impression"},
                       .controlRecord = true})
{
    Journal = new QGroupBox;
    Journal->setObjectName("Journal");
    caption(Journal, {"Journal selection", "Journal désiré"});
    auto* choices = new QVBoxLayout(Journal);
    for (int journal = 1; journal <= PayrollJournals; ++journal) {
        auto* choice = new QRadioButton;
        choice->setObjectName(QStringLiteral("Journal_%1").arg(journal));
        caption(choice, journalName(journal));
        choices->addWidget(choice);
        journals_.push_back(choice);
    }
    selection()->addWidget(Journal, nextRow(), 0, 1, 3);
    Period = addField("Period", {"For which period", "Pour quelle période"}, 2);
    // Designed with the day-first mask; the entry gives them the regional date mask.
    From_date = addDateField("From_date", {"From date", "De date"}, QStringLiteral("99/99/9999"));
    To_date = addDateField("To_date", {"To date", "À date"}, QStringLiteral("99/99/9999"));
}

void Trn46_frm::fillSelection()
{
    Period->setText(controlText("Ctrl_gl_period"));
    const l10n::Formatter formats;
    const QDate today = ui::Clock::now().date();
    // The default range is the year ending today, from today less 365 days to today, in the short
    // date format.
    From_date->setText(formats.shortDate(today.addDays(-365)));
    To_date->setText(formats.shortDate(today));
    // The salaries journals are offered when the payroll programs are installed.
    const bool payroll = settings::flag(settings::keys::payroll);
    // Journals 5 and 6 are hidden, not removed, so journals_ keeps its indexes and button n still
    // maps to journal n + 1.
    for (int journal = LedgerJournals + 1; journal <= PayrollJournals; ++journal)
        journals_[size_t(journal - 1)]->setVisible(payroll);
    // Checking the sales journal unchecks any other button in the group, so a hidden payroll
    // journal does not stay selected.
    journals_.front()->setChecked(true);
}

// Falls back to 1 when no button is checked, the same sales journal that fillSelection checks.
int Trn46_frm::chosenJournal() const
{
    for (std::size_t n = 0; n < journals_.size(); ++n)
        if (journals_[n]->isChecked())
            return int(n) + 1;
    return 1;
}

std::unique_ptr<reportform::ReportDocument> Trn46_frm::buildReport()
{
    const TypedJournalSelection typed = readJournalSelection(chosenJournal(), Period->text(), From_date->text(), To_date->text());
    // A refused selection shows its message and then throws ui::SilentAbort, so no report is built
    // from it.
    if (!typed.selection) {
        ui::showMessage(typed.refusal);
        throw ui::SilentAbort();
    }
    return buildTransactionJournal(database(), *typed.selection, heading());
}

// Radio buttons are added to the base class's stops, so each journal choice counts as a stop too.
bool Trn46_frm::stopsOn(const QWidget* widget) const
{
    return TReportModuleForm::stopsOn(widget) || qobject_cast<const QRadioButton*>(widget);
}

} // namespace tamdesk::gl
