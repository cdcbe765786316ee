#include "Trn56_frm.h"

#include "TaxReport.h"
#include "Trn56_dm.h"

#include "kit/FocusWalk.h"
#include "kit/ModuleInstance.h"
#include "ui/Dialogs.h"
#include "ui/SilentAbort.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace tamdesk::gl {

Trn56_frm::Trn56_frm(kit::ModuleInstance& module, Trn56_dm& dm) :
    TReportModuleForm(module, "Trn56_frm",
                      {116, {"GST/HST and QST report", "Rapport TPS/TVH et TVQ"}, true,
                       {"Display Print Dialog box", "Afficher la boîte de dialogue de l'impression"}}),
    dm_(dm)
{
    gst_in = addAccountField("gst_in", {"GST/HST collectible account", "Compte TPS/TVH exigible"}, "Search_btn1");
    qst_in = addAccountField("qst_in", {"QST collectible account", "Compte TVQ exigible"}, "Search_btn2");
    Gst_out = addAccountField("Gst_out", {"Input tax credits account GST/HST", "Compte crédit sur intrants TPS/TVH"}, "Search_btn3");
    Qst_out = addAccountField("Qst_out", {"Input tax credits account QST", "Compte remboursement sur intrants TVQ"}, "Search_btn4");
    Gst_Paid = addAccountField("Gst_Paid", {"GST/HST paid in instalments account", "Compte TPS/TVH payée acompte"}, "Search_btn5");
    Gst_from_period = addPeriodRange("Gst_from_period", "Gst_To_Period", {"For which period GST/HST", "De quelle période (TPS/TVH)"},
                                     Gst_To_Period);
    Qst_from_period = addPeriodRange("Qst_from_period", "Qst_To_Period", {"For which period QST", "De quelle période (TVQ)"},
                                     Qst_To_Period);
}

QLineEdit* Trn56_frm::addPeriodRange(const char* fromName, const char* toName, l10n::Text caption, QLineEdit*& to)
{
    const int row = nextRow();
    auto* label = new QLabel;
    this->caption(label, caption);
    selection()->addWidget(label, row, 0);
    auto* range = new QHBoxLayout;
    QLineEdit* from = nullptr;
    for (const auto& [name, text, edit] : {std::tuple{fromName, l10n::Text{"From", "De"}, &from},
                                           std::tuple{toName, l10n::Text{"To", "À"}, &to}}) {
        auto* words = new QLabel;
        this->caption(words, text);
        *edit = new QLineEdit;
        (*edit)->setObjectName(name);
        (*edit)->setMaxLength(2);
        range->addWidget(words);
        range->addWidget(*edit);
    }
    range->addStretch();
    selection()->addLayout(range, row, 1);
    return from;
}

void Trn56_frm::activateModule()
{
    dm_.open(module().companyFolder());
    const TaxSelection remembered = rememberedTaxSelection(dm_.Database1);
    QLineEdit* accounts[] = {gst_in, qst_in, Gst_out, Qst_out, Gst_Paid};
    for (std::size_t n = 0; n < 5; ++n)
        accounts[n]->setText(remembered.accounts[n]);
    Gst_from_period->setText(remembered.tax1From);
    Gst_To_Period->setText(remembered.tax1To);
    Qst_from_period->setText(remembered.tax2From);
    Qst_To_Period->setText(remembered.tax2To);
    gst_in->setFocus();
}

TaxSelection Trn56_frm::typedEntries() const
{
    return {{gst_in->text(), qst_in->text(), Gst_out->text(), Qst_out->text(), Gst_Paid->text()},
            Gst_from_period->text(), Gst_To_Period->text(), Qst_from_period->text(), Qst_To_Period->text()};
}

std::unique_ptr<exporting::ReportDocument> Trn56_frm::buildReport()
{
    if (const auto refusal = taxRefusal(typedEntries())) {
        ui::showMessage(*refusal);
        Gst_from_period->setFocus();
        throw ui::SilentAbort();
    }
    return buildTaxReport(dm_.Database1, typedEntries(), heading(false));
}

void Trn56_frm::afterRun()
{
    rememberTaxSelection(dm_.Database1, typedEntries());
}

void Trn56_frm::closeModule()
{
    dm_.close();
}

bool Trn56_frm::stopsOn(const QWidget* widget) const
{
    return kit::isDataEntryControl(widget); // not on the check box
}

} // namespace tamdesk::gl
