#include "Trn59_frm.h"

#include "Trn59_dm.h"

#include "outside/common/ReportLookups.h"
#include "kit/ModuleInstance.h"
#include "ui/Dialogs.h"
#include "ui/SilentAbort.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

namespace tamdesk::gl {

namespace {

struct DomainFrame {
    const char* definitions;
    int helpContext;
};

DomainFrame domainFrame(ReportDomain domain)
{
    switch (domain) {
    case ReportDomain::Clients: return {"clirpt", 209};
    case ReportDomain::Suppliers: return {"suprpt", 307};
    case ReportDomain::Employees: return {"emprpt", 116};
    case ReportDomain::Accounts: break;
    }
    return {"glmrpt", 121};
}

ReportDomain domainOf(const kit::ModuleInstance& module)
{
    // A selector no ledger answers to lists the general ledger's definitions.
    return reportDomainOf(QString::fromStdString(module.link().Link_parameter)).value_or(ReportDomain::Accounts);
}

QComboBox* addChoice(exporting::TReportModuleForm& form, QGridLayout* grid, int row, const char* name,
                     l10n::Text label, std::initializer_list<l10n::Text> items)
{
    auto* caption = new QLabel;
    form.caption(caption, label);
    auto* choice = new QComboBox;
    choice->setObjectName(name);
    for (const l10n::Text& item : items)
        choice->addItem(item());
    grid->addWidget(caption, row, 0);
    grid->addWidget(choice, row, 1);
    return choice;
}

} // namespace

Trn59_frm::Trn59_frm(kit::ModuleInstance& module, Trn59_dm& dm) :
    TReportModuleForm(module, "Trn59_frm", {domainFrame(domainOf(module)).helpContext, {"Print reports", "Impression des rapports"}}),
    dm_(dm), domain_(domainOf(module))
{
    DBGrid1 = new QTableWidget(0, 3);
    DBGrid1->setObjectName("DBGrid1");
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->setMinimumHeight(110);
    selection()->addWidget(DBGrid1, nextRow(), 0, 1, 3);
    switch (domain_) {
    case ReportDomain::Accounts:
        fromCode_ = outside::addAccountField(*this, "From_accnt", {"From account", "De compte"}, "SpeedButton1");
        toCode_ = outside::addAccountField(*this, "to_accnt", {"To account", "À compte"}, "SpeedButton2");
        Accnt_type = addChoice(*this, selection(), nextRow(), "Accnt_type", {"Account type", "Types de compte"},
                               {{"All", "Tous"}, {"Assets", "Actif"}, {"Liabilities", "Passif"}, {"Capital", "Capital"},
                                {"Revenue", "Revenu"}, {"Expenses", "Dépense"}});
        break;
    case ReportDomain::Clients:
    case ReportDomain::Suppliers: {
        const bool clients = domain_ == ReportDomain::Clients;
        fromCode_ = clients ? addField("From_client", {"From client", "De client"})
                            : addField("From_supplier", {"From supplier", "De fournisseur"});
        toCode_ = clients ? addField("To_client", {"To client", "À client"})
                          : addField("To_Supplier", {"To supplier", "À fournisseur"});
        whichTerritory_ = addField(clients ? "ar_Which_terr" : "Ap_Which_terr", {"Which territory", "Quel territoire"}, 3);
        printZeroBalance_ = new QCheckBox;
        printZeroBalance_->setObjectName(clients ? "Ar_print_zero_bal" : "Ap_print_zero_bal");
        printZeroBalance_->setChecked(true);
        caption(printZeroBalance_, clients ? l10n::Text{"Print clients with zero balance", "Imprimer comptes à zero"}
                                           : l10n::Text{"Print suppliers with zero balances", "Imprimer comptes à zéro"});
        selection()->addWidget(printZeroBalance_, nextRow(), 1);
        if (clients)
            sort_ = addChoice(*this, selection(), nextRow(), "Ar_sort", {"Sort method", "Méthode de tri"},
                              {{"By client code", "Par code de client"}, {"By client name", "Par nom de client"},
                               {"By salesrep", "Par vendeur"},
                               {"By client telephone", "Par numéro de téléphone client"},
                               {"By territory code", "Par code de territoire"}});
        else
            sort_ = addChoice(*this, selection(), nextRow(), "ap_sort", {"Sort method", "Méthodes de tri"},
                              {{"By supplier code", "Par code fournisseur"},
                               {"By supplier name", "Par nom du fournisseur"},
                               {"By supplier telephone", "Par numéro de téléphone du fournisseur"},
                               {"By territory code", "Par code de territoire"}});
        break;
    }
    case ReportDomain::Employees:
        fromCode_ = addField("From_Employee", {"From employee", "De employé"}, 10);
        toCode_ = addField("To_Employee", {"To employee", "A employé"}, 10);
        break;
    }
}

void Trn59_frm::activateModule()
{
    dm_.open(module().dataRoot(), domainFrame(domain_).definitions, module().companyFolder());
    fillList();
    DBGrid1->setFocus();
}

void Trn59_frm::fillList()
{
    DBGrid1->setHorizontalHeaderLabels({l10n::text("Report", "Rapport"), l10n::text("Description", "Description"),
                                        l10n::text("Orientation", "Orientation")});
    db::Dataset& definitions = dm_.Table1;
    DBGrid1->setRowCount(0);
    for (definitions.first(); !definitions.eof(); definitions.next()) {
        const int row = DBGrid1->rowCount();
        DBGrid1->insertRow(row);
        DBGrid1->setItem(row, 0, new QTableWidgetItem(QString::number(definitions["Glmrpt_report"].asInteger())));
        DBGrid1->setItem(row, 1, new QTableWidgetItem(QString::fromStdString(definitions["Glmrpt_desc"].asText())));
        // The orientation column reads in English in both languages.
        DBGrid1->setItem(row, 2, new QTableWidgetItem(definitions["Glmrpt_orientation"].asBoolean() ? "Portrait" : "Landscape"));
    }
    if (DBGrid1->rowCount() > 0)
        DBGrid1->selectRow(0);
}

ReportCriteria Trn59_frm::criteria() const
{
    ReportCriteria criteria;
    criteria.accounts = {fromCode_->text(), toCode_->text(), Accnt_type ? Accnt_type->currentIndex() : 0};
    criteria.parties.fromCode = fromCode_->text();
    criteria.parties.toCode = toCode_->text();
    if (whichTerritory_)
        criteria.parties.territoryPattern = whichTerritory_->text();
    criteria.parties.printZeroBalance = printZeroBalance_ && printZeroBalance_->isChecked();
    criteria.parties.sort = sort_ ? sort_->currentIndex() : 0;
    criteria.employees = {fromCode_->text(), toCode_->text()};
    return criteria;
}

std::unique_ptr<exporting::ReportDocument> Trn59_frm::buildReport()
{
    const int row = DBGrid1->currentRow();
    db::Dataset& definitions = dm_.Table1;
    if (row < 0 || !definitions.findKey({db::Value(std::int64_t(DBGrid1->item(row, 0)->text().toLongLong()))})) {
        ui::showMessage(l10n::text("Choose a report in the list first.", "Choisissez d'abord un rapport dans la liste."));
        throw ui::SilentAbort();
    }
    ReportDefinitionRow definition;
    for (int i = 0; i < 4; ++i)
        definition.titles[i] = QString::fromStdString(definitions["Glmrpt_title" + std::to_string(i + 1)].asText());
    definition.portrait = definitions["Glmrpt_orientation"].asBoolean();
    definition.layout = {definitions["Glmrpt_objects"].asText(), definitions["Glmrpt_objects2"].asText(),
                         definitions["Glmrpt_objects3"].asText()};
    auto document = buildUserReport(dm_.Company, domain_, definition, criteria(), heading());
    if (!document->warnings.isEmpty())
        ui::showMessage(document->warnings.join(QLatin1Char('\n')));
    return document;
}

void Trn59_frm::closeModule()
{
    dm_.close();
}

} // namespace tamdesk::gl
