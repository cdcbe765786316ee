/*
 * Runs printed reports from stored report definitions for one ledger domain. The module link's
 * selector picks the domain, and the domain picks the definitions table, help context and criteria
 * page. The constructor adds the list grid and only that domain's criteria widgets, leaving the
 * other criteria pointers null. fillSelection opens the definitions and fills the list.
 * buildReport finds the chosen row by its number and passes its titles, orientation and layout
 * memos, with criteria(), to buildUserReport. afterRun then clears the year-to-date bounds.
 */
#include "Trn59_frm.h"

#include "outside/common/ReportLookups.h"
#include "kit/ButtonCaptions.h"
#include "kit/FormParts.h"
#include "kit/ModuleInstance.h"
#include "kit/RegionalSettings.h"
#include "kit/TTamborelMaskEdit.h"
#include "l10n/Formatter.h"
#include "l10n/LanguageManager.h"
#include "ui/Dialogs.h"
#include "ui/SilentAbort.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>

namespace tamdesk::gl {

namespace {

// Per-domain settings: the definitions table name, the help context number and the object name of
// the criteria page.
struct DomainFrame {
    const char* definitions;
    int helpContext;
    const char* criteriaPage;
};

// Accounts, and any value not matched above, fall through to the general ledger's glmrpt, 121 and
// Gl_tab.
DomainFrame domainFrame(ReportDomain domain)
{
    switch (domain) {
    case ReportDomain::Clients: return {"clirpt", 209, "Ar_tab"};
    case ReportDomain::Suppliers: return {"suprpt", 307, "Ap_Tab"};
    case ReportDomain::Employees: return {"emprpt", 116, "Pa_Tab"};
    case ReportDomain::Accounts: break;
    }
    return {"glmrpt", 121, "Gl_tab"};
}

ReportDomain domainOf(const kit::ModuleInstance& module)
{
    // A selector no ledger answers to lists the general ledger's definitions.
    return reportDomainOf(QString::fromStdString(module.link().Link_parameter)).value_or(ReportDomain::Accounts);
}

// Adds a caption and a combo box on one grid row. One blank item is added per text, so the combo
// has an entry for each text before form.items receives them.
QComboBox* addChoice(reportform::TReportModuleForm& form, QGridLayout* grid, int row, const char* name,
                     l10n::Text label, std::vector<l10n::Text> items)
{
    auto* caption = new QLabel;
    form.caption(caption, label);
    auto* choice = new QComboBox;
    choice->setObjectName(name);
    for (std::size_t item = 0; item < items.size(); ++item)
        choice->addItem({});
    form.items(choice, std::move(items));
    grid->addWidget(caption, row, 0);
    grid->addWidget(choice, row, 1);
    return choice;
}

// The date a criterion edit holds; today when it is left blank.
QDate dateOf(const kit::TTamborelMaskEdit* edit)
{
    // A blank or unparsable entry gives today's date.
    return l10n::Formatter().parseDate(edit->text().trimmed()).value_or(QDate::currentDate());
}

} // namespace

Trn59_frm::Trn59_frm(kit::ModuleInstance& module) :
    TReportModuleForm(module, "Trn59_frm",
                      {.helpContext = domainFrame(domainOf(module)).helpContext,
                       .caption = {"Print reports", "Impression des rapports"},
                       .printDialogCaption = {"Display print dialog box", "Afficher la boîte de dialogue d'impression"},
                       .printScreenHint = kit::printScreenTitleHint,
                       // The totals' mask is the runner's own, whatever the regional currency.
                       .regionalCurrencyMasks = false,
                       .dataRootBeside = true}),
    domain_(domainOf(module))
{
    // The list's orientation column reads in English in both languages.
    Table1.addCalculatedField({"Glmrpt_ori_str", db::FieldType::String, 9, false, db::FieldKind::Calculated});
    // This calculated column must exist before Table1 opens in fillSelection, because fillList
    // reads Glmrpt_ori_str.
    Table1.onCalcFields = [](db::Dataset& definitions) {
        definitions.field("Glmrpt_ori_str").setAsText(definitions.field("Glmrpt_orientation").asBoolean() ? "Portrait"
                                                                                                         : "Landscape");
    };
    // Started without a company, the runner prints for the default company under a name of its own.
    if (module.link().Link_company.empty())
        module.link().Link_company_name = "My company inc.";
    DBGrid1 = kit::newListGrid("DBGrid1", 3);
    DBGrid1->setMinimumHeight(110);
    headings(DBGrid1, {{"Report", "Rapport"}, {"Description", "Description"}, {"Orientation", "Orientation"}});
    // The list spans all three columns of the selection grid.
    selection()->addWidget(DBGrid1, nextRow(), 0, 1, 3);

    // The page is kept so PageControl1Change can tell when it becomes current.
    criteriaPage_ = addPage(domainFrame(domain_).criteriaPage, {"Selection criteria", "Critères de sélection"});
    switch (domain_) {
    case ReportDomain::Accounts: addAccountCriteria(); break;
    case ReportDomain::Clients: addPartyCriteria(true); break;
    case ReportDomain::Suppliers: addPartyCriteria(false); break;
    case ReportDomain::Employees: addEmployeeCriteria(); break;
    }
    connect(pageControl(), &QTabWidget::currentChanged, this, &Trn59_frm::PageControl1Change);
}

// Account type index 0 is "All", the same value criteria() uses when there is no Accnt_type.
void Trn59_frm::addAccountCriteria()
{
    fromCode_ = outside::addAccountField(*this, "From_accnt", {"From account", "De compte"}, "SpeedButton1");
    toCode_ = outside::addAccountField(*this, "to_accnt", {"To account", "À compte"}, "SpeedButton2");
    Accnt_type = addChoice(*this, selection(), nextRow(), "Accnt_type", {"Account type", "Types de compte"},
                           {{"All", "Tous"}, {"Assets", "Actif"}, {"Liabilities", "Passif"}, {"Capital", "Capital"},
                            {"Revenue", "Revenu"}, {"Expenses", "Dépense"}});
}

void Trn59_frm::addPartyCriteria(bool clients)
{
    using outside::CodeList;
    // Clients get a salesrep range, and suppliers do not; From_salesrep therefore stays null for
    // suppliers, and criteria() skips it.
    if (clients) {
        fromCode_ = outside::addCodeField(*this, CodeList::Client, "From_client", {"From client", "De client"}, "SpeedButton5");
        toCode_ = outside::addCodeField(*this, CodeList::Client, "To_client", {"To client", "À client"}, "SpeedButton6");
        whichTerritory_ = outside::addCodeField(*this, CodeList::ClientTerritory, "ar_Which_terr",
                                                {"Which territory", "Quel territoire"}, "BitBtn1", false);
        From_salesrep = outside::addCodeField(*this, CodeList::Salesrep, "From_salesrep", {"From salesrep", "De vendeur"},
                                              "BitBtn3", false);
        To_salesrep = outside::addCodeField(*this, CodeList::Salesrep, "To_salesrep", {"To salesrep", "À vendeur"},
                                            "BitBtn4", false);
        fromLastDate_ = addCriteriaDate("From_date_last_sale", {"From date of last sale", "De la date de la dernière vente"});
        toLastDate_ = addCriteriaDate("To_date_last_sale", {"To date of last sale", "À la date de la dernière vente"});
    } else {
        fromCode_ = outside::addCodeField(*this, CodeList::Supplier, "From_supplier", {"From supplier", "De fournisseur"},
                                          "SpeedButton3");
        toCode_ = outside::addCodeField(*this, CodeList::Supplier, "To_Supplier", {"To supplier", "À fournisseur"},
                                        "SpeedButton4");
        whichTerritory_ = outside::addCodeField(*this, CodeList::SupplierTerritory, "Ap_Which_terr",
                                                {"Which territory", "Quel territoire"}, "BitBtn2");
        fromLastDate_ = addCriteriaDate("From_date_last_purch",
                                     {"From date of last purchase", "De la date du dernier achat"});
        toLastDate_ = addCriteriaDate("To_Date_Last_purch", {"To date of last purchase", "À la date du dernier achat"});
    }
    // dateRange_ is created only for clients and suppliers. criteria() treats it as the sign that
    // every party widget below exists.
    dateRange_ = new QCheckBox;
    dateRange_->setObjectName(clients ? "Ar_date_range" : "Ap_date_range");
    caption(dateRange_, {"Select within this range", "Séléctionner"});
    selection()->addWidget(dateRange_, nextRow(), 1);
    fromYtd_ = clients ? addField("From_ytd_sales", {"From YTD sales", "De ventes cumulatives"})
                       : addField("From_ytd_purch", {"From  YTD purchases", "De achats cumulatifs"});
    toYtd_ = clients ? addField("To_ytd_sales", {"To YTD sales", "À ventes cumulatives"})
                     : addField("To_ytd_purch", {"To YTD purchases", "À achat cumulatifs"});
    // Shown as on the ledger's other reports; this report ages nothing.
    agingDate_ = addCriteriaDate(clients ? "Ar_aging_date" : "Ap_aging_Date", {"Date for aging", "Date d'âge"});
    printZeroBalance_ = new QCheckBox;
    printZeroBalance_->setObjectName(clients ? "Ar_print_zero_bal" : "Ap_print_zero_bal");
    // Zero-balance parties are printed unless the user clears the box.
    printZeroBalance_->setChecked(true);
    caption(printZeroBalance_, clients ? l10n::Text{"Print clients with zero balance", "Imprimer comptes à zero"}
                                       : l10n::Text{"Print suppliers with zero balances", "Imprimer comptes à zéro"});
    selection()->addWidget(printZeroBalance_, nextRow(), 1);
    if (clients)
        sort_ = addChoice(*this, selection(), nextRow(), "Ar_sort", {"Sort method", "Méthode de tri"},
                          {{"By client code", "Par code de client"}, {"By client name", "Par nom de client"},
                           {"By salesrep", "Par vendeur"}, {"By client telephone", "Par numéro de téléphone client"},
                           {"By territory code", "Par code de territoire"}});
    else
        sort_ = addChoice(*this, selection(), nextRow(), "ap_sort", {"Sort method", "Méthodes de tri"},
                          {{"By supplier code", "Par code fournisseur"}, {"By supplier name", "Par nom du fournisseur"},
                           {"By supplier telephone", "Par numéro de téléphone du fournisseur"},
                           {"By territory code", "Par code de territoire"}});
}

void Trn59_frm::addEmployeeCriteria()
{
    using outside::CodeList;
    fromCode_ = outside::addCodeField(*this, CodeList::Employee, "From_Employee", {"From employee", "De employé"},
                                      "SpeedButton7");
    toCode_ = outside::addCodeField(*this, CodeList::Employee, "To_Employee", {"To employee", "A employé"}, "SpeedButton8");
    // Employee codes are limited to 10 characters.
    fromCode_->setMaxLength(10);
    toCode_->setMaxLength(10);
}

kit::TTamborelMaskEdit* Trn59_frm::addCriteriaDate(const char* name, l10n::Text label)
{
    return addDateField(name, label, QStringLiteral("!99/99/9999;1; "));
}

void Trn59_frm::fillSelection()
{
    // The date masks follow the short date format in force before today's date is written into the
    // date fields.
    kit::SetEditDateMasks(this, l10n::formatsInForce().shortDateFormat);
    const QString today = l10n::Formatter().shortDate(QDate::currentDate());
    // Dates that this domain does not have are null and are skipped.
    for (kit::TTamborelMaskEdit* date : {fromLastDate_, toLastDate_, agingDate_})
        if (date)
            date->setText(today);
    // The table name is set for the domain before opening, so the list shows only that ledger's
    // definitions.
    Table1.setTableName(domainFrame(domain_).definitions);
    Table1.open();
    Table1.first();
    fillList();
    DBGrid1->setFocus();
}

QString Trn59_frm::helpFileName() const
{
    // Employee reports use the payroll help file in the user's language; the others use the base
    // form's file.
    if (domain_ == ReportDomain::Employees)
        return l10n::text("payroll.hlp", "paie.hlp");
    return TReportModuleForm::helpFileName();
}

// Rebuilds the list from every definition row, with number, description and calculated orientation
// in that order. The first row is selected when there is one. The dataset is left past its last
// row, which buildReport does not rely on because it searches by key.
void Trn59_frm::fillList()
{
    db::Dataset& definitions = Table1;
    DBGrid1->setRowCount(0);
    for (definitions.first(); !definitions.eof(); definitions.next()) {
        const int row = DBGrid1->rowCount();
        DBGrid1->insertRow(row);
        DBGrid1->setItem(row, 0, new QTableWidgetItem(QString::number(definitions["Glmrpt_report"].asInteger())));
        DBGrid1->setItem(row, 1, new QTableWidgetItem(QString::fromStdString(definitions["Glmrpt_desc"].asText())));
        DBGrid1->setItem(row, 2, new QTableWidgetItem(QString::fromStdString(definitions["Glmrpt_ori_str"].asText())));
    }
    if (DBGrid1->rowCount() > 0)
        DBGrid1->selectRow(0);
}

void Trn59_frm::PageControl1Change(int index)
{
    // Any page other than the criteria page sends the focus back to the list.
    if (pageControl()->widget(index) != criteriaPage_) {
        DBGrid1->setFocus();
        return;
    }
    // On the criteria page the first line edit takes the focus, or the first combo box if the page
    // has no line edit.
    if (auto* first = criteriaPage_->findChild<QLineEdit*>())
        first->setFocus();
    else if (auto* choice = criteriaPage_->findChild<QComboBox*>())
        choice->setFocus();
}

bool Trn59_frm::eventFilter(QObject* watched, QEvent* event)
{
    // For employees only, when the To code loses the focus with a crossed range, both codes are
    // cleared and the focus returns to From. The base filter still sees the event.
    if (domain_ == ReportDomain::Employees && watched == toCode_ && event->type() == QEvent::FocusOut
        && employeeBoundsCrossed(fromCode_->text(), toCode_->text())) {
        fromCode_->clear();
        toCode_->clear();
        fromCode_->setFocus();
    }
    return TReportModuleForm::eventFilter(watched, event);
}

ReportCriteria Trn59_frm::criteria() const
{
    ReportCriteria criteria;
    // Every domain sets fromCode_ and toCode_, so the account range and the employee range below
    // are always read from them.
    criteria.accounts = {fromCode_->text(), toCode_->text(), Accnt_type ? Accnt_type->currentIndex() : 0};
    PartyCriteria& parties = criteria.parties;
    parties.fromCode = fromCode_->text();
    parties.toCode = toCode_->text();
    if (From_salesrep) {
        parties.fromSalesrep = From_salesrep->text();
        parties.toSalesrep = To_salesrep->text();
    }
    // These party fields are read only when dateRange_ exists, because only the client and
    // supplier pages create them.
    if (dateRange_) {
        parties.dateRange = dateRange_->isChecked();
        parties.fromLastDate = dateOf(fromLastDate_);
        parties.toLastDate = dateOf(toLastDate_);
        parties.fromYtd = fromYtd_->text();
        parties.toYtd = toYtd_->text();
        parties.territoryPattern = whichTerritory_->text();
        parties.printZeroBalance = printZeroBalance_->isChecked();
        parties.sort = sort_->currentIndex();
    }
    criteria.employees = {fromCode_->text(), toCode_->text()};
    return criteria;
}

std::unique_ptr<reportform::ReportDocument> Trn59_frm::buildReport()
{
    const int row = DBGrid1->currentRow();
    db::Dataset& definitions = Table1;
    // An empty list, or a listed number with no matching definition, shows the message and ends
    // the run silently.
    if (row < 0 || !definitions.findKey({db::Value(std::int64_t(DBGrid1->item(row, 0)->text().toLongLong()))})) {
        ui::showMessage(l10n::text("Choose a report in the list first.", "Choisissez d'abord un rapport dans la liste."));
        throw ui::SilentAbort();
    }
    // The run shows the year-to-date bounds it uses, a bound that is no number as its default.
    if (fromYtd_) {
        fromYtd_->setText(ytdBoundText(fromYtd_->text(), YtdBound::Lower));
        toYtd_->setText(ytdBoundText(toYtd_->text(), YtdBound::Upper));
    }
    ReportDefinitionRow definition;
    // Titles come from Glmrpt_title1 to Glmrpt_title4.
    for (int i = 0; i < 4; ++i)
        definition.titles[i] = QString::fromStdString(definitions["Glmrpt_title" + std::to_string(i + 1)].asText());
    definition.portrait = definitions["Glmrpt_orientation"].asBoolean();
    definition.layout = {definitions["Glmrpt_objects"].asText(), definitions["Glmrpt_objects2"].asText(),
                         definitions["Glmrpt_objects3"].asText()};
    std::unique_ptr<UserReportDocument> document;
    try {
        document = buildUserReport(database(), domain_, definition, criteria(), heading());
    } catch (const RefusedDefinition& refusal) {
        ui::showMessage(refusal.message);
        throw ui::SilentAbort();
    }
    // Warnings are shown joined by line breaks, but the report is still returned and run.
    if (!document->warnings.isEmpty())
        ui::showMessage(document->warnings.join(QLatin1Char('\n')));
    return document;
}

void Trn59_frm::afterRun()
{
    // Every run starts again from open year-to-date bounds.
    if (fromYtd_) {
        // The bounds are cleared after each run.
        fromYtd_->clear();
        toYtd_->clear();
    }
}

void Trn59_frm::closeModule()
{
    // Only the definitions dataset is closed here.
    Table1.close();
}

} // namespace tamdesk::gl
