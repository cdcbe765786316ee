/*
 * Builds the financial statements form: a grid of statement names, the presentation date and
 * period fields, and a checkable list of the data root's companies. fillSelection fills the grid,
 * the company list and the defaults. choice reads the widgets fresh on every call. Print and
 * Preview go through buildReport, and "To Clipboard" through Button3Click; both call
 * runChosenStatement. That call checks the period with a message of its own, then passes mayOpen
 * to runStatement, so that each checked company other than the module's own asks for its password.
 */
#include "Trn50_frm.h"

#include "ledger/StatementAmounts.h"
#include "statements/StatementPrint.h"

#include "kit/ButtonCaptions.h"
#include "kit/CompanyPasswordDialog.h"
#include "kit/FormParts.h"
#include "kit/ModuleInstance.h"
#include "kit/DateEntry.h"
#include "kit/TTamborelMaskEdit.h"
#include "l10n/Formatter.h"
#include "l10n/Text.h"
#include "ui/Dialogs.h"
#include "report/MemorySource.h"
#include "ui/Guard.h"
#include "ui/SilentAbort.h"

#include <QClipboard>
#include <QDate>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTableWidget>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>

namespace tamdesk::gl {

namespace {

// The filled statement with the page rows its report prints, under the statement's own name (the
// preview's title).
class StatementPrintout : public reportform::ReportDocument {
public:
    // The statement's name is both the document name and the report caption, and
    // setUpStatementReport ties the filled document's pages to the pages_ row source.
    StatementPrintout(const QTextDocument& filled, const QString& name) : ReportDocument(name)
    {
        report.caption = name;
        ledger::setUpStatementReport(report, pages_, filled);
    }

private:
    report::MemorySource pages_{{ledger::StatementPageField}};
};

} // namespace

// Exports are off; the form opens the company with its control record and the data root beside it.
Trn50_frm::Trn50_frm(kit::ModuleInstance& module) :
    TReportModuleForm(module, "Trn50_frm",
                      {.helpContext = 110,
                       .caption = {"Financial statements", "États financiers"},
                       .exports = false,
                       .printScreenHint = kit::printScreenTitleHint,
                       .controlRecord = true,
                       .dataRootBeside = true})
{
    // A one-column grid of names, whose current row is the chosen statement.
    DBGrid1 = kit::newListGrid("DBGrid1", 1);
    headings(DBGrid1, {{"Financial report", "Rapport financier"}});

    auto* fields = new QGridLayout;
    auto* dateLabel = new QLabel;
    dateLabel->setObjectName("Label2");
    caption(dateLabel, {"Presentation date", "Date de présentation"});
    Pres_date = new kit::TTamborelMaskEdit;
    Pres_date->setObjectName("Pres_date");
    Pres_date->setEditMask(QStringLiteral("99/99/9999"));
    kit::refuseNoDateOnLeave(Pres_date);
    dateLabel->setBuddy(Pres_date);
    auto* periodLabel = new QLabel;
    periodLabel->setObjectName("Label1");
    caption(periodLabel, {"For which period", "Pour quelle période"});
    Period = new QLineEdit;
    Period->setObjectName("Period");
    periodLabel->setBuddy(Period);
    fields->addWidget(dateLabel, 0, 0);
    fields->addWidget(Pres_date, 0, 1);
    fields->addWidget(periodLabel, 1, 0);
    fields->addWidget(Period, 1, 1);

    auto* statement = new QVBoxLayout;
    statement->addWidget(DBGrid1, 1);
    statement->addLayout(fields);

    auto* merge = new QVBoxLayout;
    merge->setSpacing(0);
    // The two captions read as one sentence split over two labels.
    for (auto [name, text] : {std::pair{"Label3", l10n::Text{"Select the companies ", "Nom des compagnies à"}},
                              std::pair{"Label4", l10n::Text{"to merge.", "consolider."}}}) {
        auto* label = new QLabel;
        label->setObjectName(name);
        caption(label, text);
        merge->addWidget(label);
    }
    Company_list = new QListWidget;
    Company_list->setObjectName("Company_list");
    merge->addSpacing(4);
    merge->addWidget(Company_list, 1);

    auto* columns = new QHBoxLayout;
    // The statement side takes three parts of the width and the companies two.
    columns->addLayout(statement, 3);
    columns->addLayout(merge, 2);
    selection()->addLayout(columns, nextRow(), 0, 1, 3);

    Button3 = addButton("Button3", {"To Clipboard", "Presse papier"});
    // The click runs inside ui::guarded, so a failure in the clipboard run stays inside the guard.
    connect(Button3, &QPushButton::clicked, this, [this] { ui::guarded([this] { Button3Click(); }); });
    setTabOrder(DBGrid1, Pres_date);
    setTabOrder(Pres_date, Period);
    setTabOrder(Period, Company_list);
}

void Trn50_frm::fillSelection()
{
    // Names arrive sorted, and the first row is selected so choice() has a name whenever any
    // statement exists.
    for (const QString& name : statementNames(database())) {
        const int row = DBGrid1->rowCount();
        DBGrid1->insertRow(row);
        DBGrid1->setItem(row, 0, new QTableWidgetItem(name));
    }
    if (DBGrid1->rowCount() > 0)
        DBGrid1->selectRow(0);

    // The company the module runs in starts checked and every other company unchecked.
    const int current = module().companyNumber();
    companies_ = statementCompanies(dataRootDatabase());
    for (const StatementCompany& company : companies_) {
        auto* item = new QListWidgetItem(company.name, Company_list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // The number is kept in UserRole, and choice() reads it back, so two companies with the
        // same name stay apart.
        item->setData(Qt::UserRole, company.code);
        item->setCheckState(company.code == current ? Qt::Checked : Qt::Unchecked);
    }
    // The user code comes from Link_reserved8; when that user is not found, the user's company
    // falls back to the current one.
    usersCompany_ = usersCompany(dataRootDatabase(), module().link().Link_reserved8, current);

    Period->setText(controlText("Ctrl_gl_period"));
    // The presentation date starts as today in the short date format.
    Pres_date->setText(l10n::Formatter().shortDate(QDate::currentDate()));
    DBGrid1->setFocus();
}

StatementChoice Trn50_frm::choice() const
{
    StatementChoice chosen;
    // With no current item the name stays empty, and runChosenStatement then returns nothing
    // without a message.
    if (const QTableWidgetItem* row = DBGrid1->currentItem())
        chosen.name = row->text();
    chosen.presentationDate = Pres_date->text();
    chosen.period = Period->text();
    for (int i = 0; i < Company_list->count(); ++i)
        if (Company_list->item(i)->checkState() == Qt::Checked)
            chosen.companies.push_back(Company_list->item(i)->data(Qt::UserRole).toInt());
    return chosen;
}

// Returns whether a checked company may be read: true at once for the current company, false for a
// number missing from the list, and otherwise the result of the password prompt.
bool Trn50_frm::mayOpen(int company)
{
    // The company the module runs in is open already.
    if (company == module().companyNumber())
        return true;
    const auto listed = std::find_if(companies_.begin(), companies_.end(),
                                     [company](const StatementCompany& each) { return each.code == company; });
    // The prompt gets the listed password hash and the user's own company; the test suite shows
    // that the user's own company is let in without a prompt.
    return listed != companies_.end() && kit::askCompanyPassword(this, listed->passwordHash, company, usersCompany_);
}

std::unique_ptr<QTextDocument> Trn50_frm::runChosenStatement()
{
    const StatementChoice chosen = choice();
    if (chosen.name.isEmpty())
        return nullptr;
    // The period is checked here first so its refusal can be shown and the field selected for
    // retyping; runStatement would only return nothing.
    if (const auto typed = ledger::statementPeriod(chosen.period); !typed.period) {
        ui::showMessage(typed.refusal);
        Period->setFocus();
        Period->selectAll();
        return nullptr;
    }
    // runStatement can still return nothing, for a missing statement or a company refused in
    // mayOpen.
    return runStatement(database(), module().dataRoot(), chosen, [this](int company) { return mayOpen(company); },
                        l10n::Formatter());
}

std::unique_ptr<reportform::ReportDocument> Trn50_frm::buildReport()
{
    // A period refused (said already), or a company whose password was not given, stops the run.
    const std::unique_ptr<QTextDocument> filled = runChosenStatement();
    // An empty statement name ends the run in the same silent way.
    if (!filled)
        throw ui::SilentAbort();
    // choice() reads the same widgets again, so the name matches the one just run.
    return std::make_unique<StatementPrintout>(*filled, choice().name);
}

void Trn50_frm::Button3Click()
{
    const std::unique_ptr<QTextDocument> filled = runChosenStatement();
    if (!filled)
        return;
    // The clipboard copy is made from the filled statement; the clipboard gets both HTML and plain
    // text, and under Qt it takes ownership of the QMimeData.
    const std::unique_ptr<QTextDocument> text = ledger::clipboardStatement(*filled);
    auto* data = new QMimeData;
    data->setHtml(text->toHtml());
    data->setText(text->toPlainText());
    QGuiApplication::clipboard()->setMimeData(data);
}

} // namespace tamdesk::gl
