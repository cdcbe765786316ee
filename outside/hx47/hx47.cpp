// hx47: the list of companies of the installation (comp.DB of the data root), read only.
#include "kit/ButtonCaptions.h"
#include "kit/ModuleForm.h"
#include "kit/ModuleContract.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "l10n/Text.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

using namespace tamdesk;

// A read-only window listing every company of the installation. It has a two-column grid and an
// Exit button. Its texts are filled in by applyCaptions and its rows by activateModule, not by the
// constructor.
class Thx47_frm : public kit::TModuleForm {
public:
    explicit Thx47_frm(kit::ModuleInstance& module) : TModuleForm(module)
    {
        setObjectName("Thx47_frm");
        // The grid starts with no rows and two columns, code and name. Neither the grid nor the
        // button gets a parent here; the layouts below hand them to the form.
        list_ = new QTableWidget(0, 2);
        list_->setObjectName("Companies_grid");
        list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        list_->setSelectionBehavior(QAbstractItemView::SelectRows);
        list_->verticalHeader()->hide();
        list_->horizontalHeader()->setStretchLastSection(true);
        exit_ = new QPushButton;
        exit_->setObjectName("Exit_btn");
        // Exit only rejects the dialog; nothing was edited, so there is nothing to save.
        connect(exit_, &QPushButton::clicked, this, [this] { reject(); });
        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        buttons->addWidget(exit_);
        // Giving the layout this form as its parent installs it on the form. The grid and button
        // then become children of the form, and Qt deletes them with it.
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(list_, 1);
        layout->addLayout(buttons);
        resize(480, 360);
    }

    // Runs the base captions first, then sets this form's own texts in the current language. The
    // header labels belong here because the grid has no labels until this runs.
    void applyCaptions() override
    {
        TModuleForm::applyCaptions();
        setWindowTitle(l10n::text("List of companies", "Liste des compagnies"));
        list_->setHorizontalHeaderLabels({l10n::text("Company", "Compagnie"), l10n::text("Name", "Nom")});
        exit_->setText(kit::exitCaption());
    }

protected:
    // Opens a connection of the module's owner on the data root, not on a company folder. It then
    // appends one grid row per comp record in Comp_Code order.
    void activateModule() override
    {
        db::Database database(module().owner());
        // The database must point at the data root before the dataset is built on it, since comp
        // lives there.
        kit::ModuleInstance::pointAt(database, module().dataRoot());
        db::Dataset companies(database);
        companies.setSql("SELECT Comp_Code, Comp_Name FROM comp ORDER BY Comp_Code");
        companies.open();
        // Each record adds a row at the end: the row count before insertRow is the index of the
        // new row.
        for (companies.first(); !companies.eof(); companies.next()) {
            const int row = list_->rowCount();
            list_->insertRow(row);
            list_->setItem(row, 0, new QTableWidgetItem(QString::fromStdString(companies.field("Comp_Code").asText())));
            list_->setItem(row, 1, new QTableWidgetItem(QString::fromStdString(companies.field("Comp_Name").asText())));
        }
        // Only the code column is fitted to its text; the name column stretches to fill the rest
        // of the width.
        list_->resizeColumnToContents(0);
    }

private:
    QTableWidget* list_;
    QPushButton* exit_;
};

} // namespace

using namespace tamdesk;

// Registers hx47 and creates Thx47_frm as the module's main form once the forms step is reached.
TAMDESK_MODULE("hx47", kit::HandlerStep::AfterForms)
{
    module.createMainForm<Thx47_frm>(module);
}
