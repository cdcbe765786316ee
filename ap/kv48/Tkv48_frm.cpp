/*
 * Drives the list of cheques to be issued. The constructor builds a new-list check box, two date
 * boxes that refuse blanks, and a supplier code range. fillSelection makes sure the cheque tables
 * exist, applies the regional date masks, and puts today's date in both boxes. buildReport first
 * checks both dates, rebuilds the stored list through cheques::buildChequeList only when the box
 * is checked, and then builds the edit report from whatever list is stored. neutralWording chooses
 * between "check" and "cheque" wording, both for the form captions and for the report.
 */
#include "Tkv48_frm.h"

#include "ChequeEditReport.h"

#include "cheques/ChequeList.h"
#include "cheques/ChequeMessages.h"
#include "cheques/ChequeTables.h"

#include "kit/DateEntry.h"
#include "kit/ModuleInstance.h"
#include "kit/RegionalSettings.h"
#include "kit/TTamborelMaskEdit.h"
#include "kit/LockRetry.h"
#include "kit/core/FieldInput.h"
#include "outside/common/ReportLookups.h"

#include "l10n/Formatter.h"
#include "l10n/Language.h"
#include "l10n/LanguageManager.h"
#include "settings/Flag.h"
#include "settings/Keys.h"
#include "ui/Clock.h"
#include "ui/Dialogs.h"
#include "ui/Guard.h"
#include "ui/SilentAbort.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include <optional>

namespace tamdesk::ap {

using outside::CodeList;

Tkv48_frm::Tkv48_frm(kit::ModuleInstance& module) :
    TReportModuleForm(module, "Tkv48_frm",
                      {.helpContext = 308,
                       .caption = {"List of cheques to be issued", "Liste des chèques à émettre"},
                       .printDialogCaption = {"Display print dialog", "Afficher la boîte de dialogue d'impression"}})
{
    Create_New_List = new QCheckBox;
    Create_New_List->setObjectName("Create_New_List");
    caption(Create_New_List, {"Do you wish to create a new list", "Voulez-vous créer une nouvelle liste"});
    selection()->addWidget(Create_New_List, nextRow(), 0, 1, 3);
    // clicked is emitted for a user click or click(), not for setChecked, so checking the box from
    // code raises no warning.
    connect(Create_New_List, &QCheckBox::clicked, this, [this] { ui::guarded([this] { Create_New_ListClick(); }); });
    // Designed with the day-first mask; the entry gives them the regional date mask.
    next_report_date = addDateField("next_report_date", {"Cheque printing date", "Date d'impression des chèques"},
                                    QStringLiteral("!99/99/9999;1; "), kit::BlankDate::Refused);
    Due_before = addDateField("Due_before",
                              {"Include transactions due up to this date", "Inclure les transactions dues jusqu'à cette date"},
                              QStringLiteral("!99/99/9999;1; "), kit::BlankDate::Refused);
    FromSupplier = outside::addCodeField(*this, CodeList::Supplier, "FromSupplier", {"From supplier", "De fournisseur"},
                                         "FromSupplierButton");
    Tosupplier = outside::addCodeField(*this, CodeList::Supplier, "Tosupplier", {"To supplier   ", "À fournisseur"},
                                       "TosupplierButton");
    // Supplier codes are limited to 10 characters.
    for (QLineEdit* code : {FromSupplier, Tosupplier})
        code->setMaxLength(10);
}

// The neutral wording applies only when the Intl flag is set and the link language is English;
// French keeps its own wording.
bool Tkv48_frm::neutralWording() const
{
    return settings::flag(settings::keys::Intl) && module().link().Link_language == l10n::English;
}

void Tkv48_frm::activateModule()
{
    TReportModuleForm::activateModule();
    Create_New_List->setFocus();
}

// Creating the tables first lets later reads, such as highestSequence in Create_New_ListClick,
// find them. The masks are set before the dates so that today's text is entered under the regional
// mask.
void Tkv48_frm::fillSelection()
{
    cheques::createChequeTablesIfMissing(database());
    if (neutralWording()) {
        formCaption({"List of checks to be issued", "Liste des chèques à émettre"});
        caption(findChild<QLabel*>("Label_next_report_date"), {"Check printing date", "Date d'impression des chèques"});
    }
    kit::SetEditDateMasks(this, l10n::formatsInForce().shortDateFormat);
    const QString today = l10n::Formatter().shortDate(ui::Clock::now().date());
    next_report_date->setText(today);
    Due_before->setText(today);
}

void Tkv48_frm::Create_New_ListClick()
{
    // The warning appears only when the box becomes checked while a cheque already exists (highest
    // sequence above 0). Unchecking the box, or checking it over an empty list, shows nothing. The
    // box stays checked either way.
    if (!Create_New_List->isChecked() || cheques::highestSequence(database()) == 0)
        return;
    ui::messageDlg(l10n::text("You have chosen to create a new list.  Please be aware that there are already "
                              "records in the cheque file.",
                              "Vous avez choisi de créer une nouvelle liste des cheques à emettre.  Soyez prudent car "
                              "il y'a dèja des cheques crée dans la liste."),
                   ui::DialogType::Information, {l10n::MsgButton::Ok});
}

db::Date Tkv48_frm::typedDate(kit::TTamborelMaskEdit* box)
{
    // A refused date shows its message, puts the focus back in the box, and throws SilentAbort, so
    // the run stops with that single message.
    if (const auto refusal = kit::dateRefusal(box->text(), kit::BlankDate::Refused)) {
        ui::showMessage(*refusal);
        box->setFocus();
        throw ui::SilentAbort();
    }
    // The text is trimmed before it is parsed as a date.
    return kitcore::ParseFieldText(db::FieldType::Date, box->text().trimmed()).value.toDate();
}

std::unique_ptr<reportform::ReportDocument> Tkv48_frm::buildReport()
{
    // Both dates are checked before anything is written, so an unusable date leaves the stored
    // list as it was.
    const db::Date chequeDate = typedDate(next_report_date);
    const db::Date dueBefore = typedDate(Due_before);
    if (Create_New_List->isChecked()) {
        kit::DialogLockWait wait;
        const int language = module().link().Link_language;
        // wait is handed to buildChequeList for any lock waits while the list is rebuilt.
        const cheques::ListOutcome outcome = cheques::buildChequeList(
            database(), {chequeDate, dueBefore, FromSupplier->text(), Tosupplier->text(), language}, wait);
        // The suppliers the builder reports in suppliersToSplit are joined with commas into a
        // single message, and the report is still built afterwards.
        if (!outcome.suppliersToSplit.empty()) {
            QStringList codes;
            for (const std::string& code : outcome.suppliersToSplit)
                codes << QString::fromStdString(code);
            ui::showMessage(cheques::suppliersToSplitMessage(codes.join(QStringLiteral(", ")), language));
        }
    }
    // The report heading receives Due_before's text as typed, not the parsed date.
    return buildChequeEditReport(database(), {Due_before->text(), neutralWording()}, heading());
}

} // namespace tamdesk::ap
