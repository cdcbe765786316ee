/*
 * Selection form of the sales-tax report, with five account fields and two period ranges filled
 * from the company's remembered entries. When the installation flag asks for it, the captions are
 * relabelled with neutral tax names. Building refuses when the tax 1 start is not a period: it
 * shows the message, focuses that field and aborts without a document. Otherwise it passes the
 * typed entries and chosen wording to buildTaxReport. After a run the typed entries are stored
 * back for the next session.
 */
#include "Trn56_frm.h"
#include "settings/Flag.h"

#include "TaxReport.h"

#include "outside/common/ReportLookups.h"
#include "kit/ButtonCaptions.h"
#include "kit/FocusWalk.h"
#include "kit/ModuleInstance.h"
#include "kit/RegionalSettings.h"
#include "ui/Dialogs.h"
#include "ui/SilentAbort.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace tamdesk::gl {

Trn56_frm::Trn56_frm(kit::ModuleInstance& module) :
    TReportModuleForm(module, "Trn56_frm",
                      {.helpContext = 116,
                       .caption = {"GST/HST and QST report", "Rapport TPS/TVH et TVQ"},
                       .printDialogCaption = {"Display Print Dialog box", "Afficher la boîte de dialogue de l'impression"},
                       .printScreenHint = kit::printScreenTitleHint})
{
    // The five account fields are created in the order of TaxSelection::accounts, which
    // fillSelection and typedEntries rely on.
    gst_in = outside::addAccountField(*this, "gst_in", {"GST/HST collectible account", "Compte TPS/TVH exigible"}, "Search_btn1");
    qst_in = outside::addAccountField(*this, "qst_in", {"QST collectible account", "Compte TVQ exigible"}, "Search_btn2");
    Gst_out = outside::addAccountField(*this, "Gst_out", {"Input tax credits account GST/HST", "Compte crédit sur intrants TPS/TVH"}, "Search_btn3");
    Qst_out = outside::addAccountField(*this, "Qst_out", {"Input tax credits account QST", "Compte remboursement sur intrants TVQ"}, "Search_btn4");
    Gst_Paid = outside::addAccountField(*this, "Gst_Paid", {"GST/HST paid in instalments account", "Compte TPS/TVH payée acompte"}, "Search_btn5");
    // The "from" edit is returned, and the "to" edit comes back through the reference argument.
    Gst_from_period = addPeriodRange("Gst_from_period", "Gst_To_Period", {"For which period GST/HST", "De quelle période (TPS/TVH)"},
                                     Gst_To_Period);
    Qst_from_period = addPeriodRange("Qst_from_period", "Qst_To_Period", {"For which period QST", "De quelle période (TVQ)"},
                                     Qst_To_Period);
}

// Adds one selection row: a caption label, then a "From" caption with its edit and a "To" caption
// with its edit, pushed left by a stretch.
QLineEdit* Trn56_frm::addPeriodRange(const char* fromName, const char* toName, l10n::Text caption, QLineEdit*& to)
{
    const int row = nextRow();
    auto* label = new QLabel;
    // For example, "Label_Gst_from_period". applyInternationalWording finds the label by this
    // exact name.
    label->setObjectName(QStringLiteral("Label_") + fromName);
    this->caption(label, caption);
    selection()->addWidget(label, row, 0);
    auto* range = new QHBoxLayout;
    QLineEdit* from = nullptr;
    // Each tuple carries a pointer to the edit slot to fill: the local from, or the caller's to.
    // This lets one loop create both edits.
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

// The neutral names of the taxes, in either language, when the installation asks for them.
void Trn56_frm::applyInternationalWording()
{
    // Each name must be the object name of a label on the form, because findChild looks the label
    // up by that name.
    const std::pair<const char*, l10n::Text> labels[] = {
        {"Label_gst_in", {"Tax 1 collectible account", "Compte taxe 1 exigible"}},
        {"Label_qst_in", {"Tax 2 collectible account", "Compte taxe 2 exigible"}},
        {"Label_Gst_out", {"Input tax credits account tax 1", "Compte crédit sur intrants taxe 1"}},
        {"Label_Qst_out", {"Input tax credits account tax 2", "Compte remboursement sur intrants taxe 2"}},
        {"Label_Gst_Paid", {"Tax 1 paid in instalments account", "Compte taxe 1 payée acompte"}},
        {"Label_Gst_from_period", {"For which period tax 1", "De quelle période (taxe 1)"}},
        {"Label_Qst_from_period", {"For which period tax 2", "De quelle période (taxe 2)"}}};
    for (const auto& [name, text] : labels)
        caption(findChild<QLabel*>(name), text);
    formCaption({"Tax 1 and Tax 2 report", "Rapport taxe 1 et taxe 2"});
}

void Trn56_frm::fillSelection()
{
    // The flag is kept so that buildReport prints in the same wording the captions show.
    neutral_ = settings::flag(settings::keys::Intl);
    if (neutral_)
        applyInternationalWording();
    // This call creates the Taxrpt table when the company has none yet.
    const TaxSelection remembered = rememberedTaxSelection(database());
    QLineEdit* accounts[] = {gst_in, qst_in, Gst_out, Qst_out, Gst_Paid};
    for (std::size_t n = 0; n < 5; ++n)
        accounts[n]->setText(remembered.accounts[n]);
    Gst_from_period->setText(remembered.tax1From);
    Gst_To_Period->setText(remembered.tax1To);
    Qst_from_period->setText(remembered.tax2From);
    Qst_To_Period->setText(remembered.tax2To);
}

TaxSelection Trn56_frm::typedEntries() const
{
    return {{gst_in->text(), qst_in->text(), Gst_out->text(), Qst_out->text(), Gst_Paid->text()},
            Gst_from_period->text(), Gst_To_Period->text(), Qst_from_period->text(), Qst_To_Period->text()};
}

std::unique_ptr<reportform::ReportDocument> Trn56_frm::buildReport()
{
    // The refusal is checked before any account is read, so a bad start costs no pass over the
    // chart.
    if (const auto refusal = taxRefusal(typedEntries())) {
        ui::showMessage(*refusal);
        Gst_from_period->setFocus();
        // Throwing leaves buildReport without a document; focus is already back on the field to
        // correct.
        throw ui::SilentAbort();
    }
    return buildTaxReport(database(), typedEntries(), heading(), neutral_ ? TaxWording::Neutral : TaxWording::Canadian);
}

void Trn56_frm::afterRun()
{
    // The entries are stored as typed at the end of the run, each read as a whole number.
    rememberTaxSelection(database(), typedEntries());
}

bool Trn56_frm::stopsOn(const QWidget* widget) const
{
    // Focus moves only between data entry controls.
    return kit::isDataEntryControl(widget); // not on the check box
}

} // namespace tamdesk::gl
