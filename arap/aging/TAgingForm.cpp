/*
 * Builds the aging report's selection for clients or for suppliers from one of two static setups.
 * A setup gives the form name, the captions, the code list of the range fields, and whether the
 * territory, print order and client address choices appear. fillSelection loads the aging periods
 * from the control record for the form's side and names the first five radio buttons after them.
 * buildReport checks the code range, reads every choice into an AgingSelection and hands it to the
 * detailed or the summary builder. A range out of order clears both codes and ends the print
 * silently.
 */
#include "TAgingForm.h"

#include "arap/reports/AgingReport.h"

#include "kit/ButtonCaptions.h"
#include "kit/DateEntry.h"
#include "kit/TTamborelMaskEdit.h"
#include "kit/core/FieldInput.h"
#include "l10n/Formatter.h"
#include "ui/Clock.h"
#include "ui/SilentAbort.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace tamdesk::arap {

using outside::CodeList;

namespace {

// The longest codes that the range and territory fields take.
constexpr int CodeLength = 10;
constexpr int TerritoryLength = 12;

} // namespace

const AgingFormSetup& clientAgingForm()
{
    // Built on the first call and kept for the program's life, so the reference returned stays
    // valid for any form that holds it.
    static const AgingFormSetup setup{"Tdw47_frm",
                                      207,
                                      {"Enter the date for calculation  ", "Entrer la date du calcul d'âge"},
                                      CodeList::Client,
                                      "FromClient",
                                      {"From client ", "De client "},
                                      "ToClient",
                                      {"To client  ", "À client  "},
                                      "PrintComments",
                                      {"Print comments from the client file", "Imprimer les commentaires des clients"},
                                      {"Print clients with zero balance", "Imprimer clients avec un solde à zéro"},
                                      {"Export", "Export"},
                                      kit::printScreenTitleHint,
                                      true,
                                      false};
    return setup;
}

const AgingFormSetup& supplierAgingForm()
{
    static const AgingFormSetup setup{"Tkv46_frm",
                                      306,
                                      {"Enter the date for calculation  ", "Entrer la date du calcul"},
                                      CodeList::Supplier,
                                      "FromSupplier",
                                      {"From supplier   ", "De fournisseur"},
                                      "ToSupplier",
                                      {"To supplier     ", "À fournisseur"},
                                      "SupplierComments",
                                      {"Print comments from supplier file", "Imprimer les commentaires fournisseurs"},
                                      {"Print suppliers with zero balance", "Imprimer fournisseurs avec solde à zéro"},
                                      {"Export", "Exporter"},
                                      kit::printScreenHint,
                                      false,
                                      true};
    return setup;
}

TAgingForm::TAgingForm(kit::ModuleInstance& module, const AgingFormSetup& setup) :
    TReportModuleForm(module, setup.formName,
                      {.helpContext = setup.helpContext, .caption = {"Aging of accounts", "Âge des comptes"},
                       .printScreenHint = setup.printScreenHint, .controlRecord = true,
                       .walkStopsOnCheckBoxes = setup.clients}),
    setup_(setup), periods_(std::make_unique<AgingPeriods>())
{
    if (auto* exportButton = findChild<QPushButton*>(QStringLiteral("ExportButton")))
        caption(exportButton, setup.exportCaption);
    // The ages count from the report date: the field is not left without one.
    report_date = addDateField("report_date", setup.dateCaption, QStringLiteral("!99/99/9999"), kit::BlankDate::Refused);
    // The list button is named after its field: "FromClient" gives "FromClientButton".
    const auto listHint = [](const char* name) { return (std::string(name) + "Button"); };
    from_ = outside::addCodeField(*this, setup.codes, setup.fromName, setup.fromCaption, listHint(setup.fromName).c_str());
    to_ = outside::addCodeField(*this, setup.codes, setup.toName, setup.toCaption, listHint(setup.toName).c_str());
    from_->setMaxLength(CodeLength);
    to_->setMaxLength(CodeLength);
    if (setup.clients) {
        // Only the client form has a territory; Terr_sele stays null for suppliers, and
        // buildReport then leaves the territory out.
        Terr_sele = outside::addCodeField(*this, CodeList::ClientTerritory, "Terr_sele",
                                          {"Which territory ", "Quel territoire"}, "Terr_seleButton");
        Terr_sele->setMaxLength(TerritoryLength);
    }
    // Six choices: five periods still without a caption, named once fillSelection has the periods,
    // then All.
    olderThan_ = addRadioGroup("older_than", {"Print transactions older than", "Imprimer les transactions postérieures à"},
                               {{"", ""}, {"", ""}, {"", ""}, {"", ""}, {"", ""}, {"All", "Tous"}});
    // The caption is a function of periods_, read when captions are applied rather than now.
    for (std::size_t n = 0; n < 5; ++n)
        caption(olderThan_[n], [this, n] { return periods_->names[n]; });
    if (setup.clients)
        bySalesrep_ = addRadioGroup("Print_order", {"Print the list in order of", "Imprimer en ordre de"},
                                    {{"Client code", "Code client"}, {"Sales rep", "Vendeur"}})[1];
    const auto addCheckBox = [this](const char* name, l10n::Text text) {
        auto* box = new QCheckBox;
        box->setObjectName(QString::fromLatin1(name));
        caption(box, text);
        // Each check box takes a row of its own, across three columns.
        selection()->addWidget(box, nextRow(), 0, 1, 3);
        return box;
    };
    if (setup.clients)
        Client_address = addCheckBox("Client_address", {"Print client address", "Imprimer l'adresse du client"});
    use_du_date = addCheckBox("use_du_date", {"Use invoice due date", "Utiliser la date due de la facture"});
    Include_subsequent =
        addCheckBox("Include_subsequent", {"Include subsequent transactions", "Inclure les transactions subséquentes"});
    comments_ = addCheckBox(setup.commentsName, setup.commentsCaption);
    zerobalance = addCheckBox("zerobalance", setup.zeroBalanceCaption);
    Detailed_report = addCheckBox("Detailed_report", {"Detailed report", "Rapport détaillé"});
    Detailed_report->setChecked(true);
    // The address can be chosen only while the detailed report is; the connection exists only on
    // the client form.
    if (Client_address)
        connect(Detailed_report, &QCheckBox::toggled, Client_address, &QCheckBox::setEnabled);
}

TAgingForm::~TAgingForm() = default;

subledger::Side TAgingForm::side() const
{
    return setup_.clients ? subledger::Side::Receivables : subledger::Side::Payables;
}

void TAgingForm::fillSelection()
{
    *periods_ = agingPeriods(control(), side());
    for (std::size_t n = 0; n < 5; ++n)
        olderThan_[n]->setText(periods_->names[n]);
    // All is the default, with today as the report date.
    olderThan_.back()->setChecked(true);
    report_date->setText(l10n::Formatter().shortDate(ui::Clock::now().date()));
}

QDate TAgingForm::typedReportDate()
{
    // A blank or bad date is refused on the field before its text is parsed.
    if (const std::optional<QString> refusal = kit::dateRefusal(report_date->text(), kit::BlankDate::Refused))
        refuse(report_date, *refusal);
    return kitcore::ParseFieldText(db::FieldType::Date, report_date->text()).value.toDate().toQDate();
}

void TAgingForm::beforePrint(bool setUpAsked)
{
    // Only setups that ask for it, and only when printer setup was asked with a range out of
    // order: the print dialog is shown, then checkRange clears the range and aborts.
    if (setup_.printerSetUpBeforeRange && setUpAsked && !rangeInOrder()) {
        showPrintDialog();
        checkRange();
    }
}

bool TAgingForm::rangeInOrder() const
{
    // An empty To sets no upper bound. Otherwise the codes compare as text, so From "9" and To
    // "10" are out of order, since '9' comes after '1'.
    return to_->text().isEmpty() || from_->text() <= to_->text();
}

void TAgingForm::checkRange()
{
    if (rangeInOrder())
        return;
    // Both codes are cleared and the focus goes to From, then SilentAbort ends the print.
    // buildReport calls this first, so no report is built from a bad range.
    from_->clear();
    to_->clear();
    from_->setFocus();
    throw ui::SilentAbort();
}

std::unique_ptr<reportform::ReportDocument> TAgingForm::buildReport()
{
    checkRange();
    AgingSelection selection;
    selection.options.side = side();
    selection.options.report = Detailed_report->isChecked() ? AgingReport::Detailed : AgingReport::Summary;
    selection.options.reportDate = typedReportDate();
    // The index of the checked period, 0 to 4; with All checked, olderThan stays as AgingSelection
    // sets it.
    for (std::size_t n = 0; n < 5; ++n)
        if (olderThan_[n]->isChecked())
            selection.options.olderThan = int(n);
    selection.options.useDueDate = use_du_date->isChecked();
    selection.options.includeSubsequent = Include_subsequent->isChecked();
    selection.reportDateText = report_date->text();
    selection.fromParty = from_->text();
    selection.toParty = to_->text();
    if (Terr_sele)
        selection.territory = Terr_sele->text();
    // Choices with no widget on the supplier form count as not chosen.
    selection.salesrepOrder = bySalesrep_ && bySalesrep_->isChecked();
    selection.address = Client_address && Client_address->isChecked();
    selection.comments = comments_->isChecked();
    selection.zeroBalance = zerobalance->isChecked();
    // Both builders get the same periods, selection and heading; the detail box alone picks which
    // one runs.
    if (selection.options.report == AgingReport::Detailed)
        return buildAgingDetail(database(), *periods_, selection, heading());
    return buildAgingSummary(database(), *periods_, selection, heading());
}

} // namespace tamdesk::arap
