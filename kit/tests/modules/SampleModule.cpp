// A maintenance module over a small table "sample" (Code, Name, City) of the company folder, built
// on the kit's entry frame, navigator, transaction template and maintenance-form template.
#include "kit/DBNavigator.h"
#include "kit/MaintenanceForm.h"
#include "kit/MaintenanceTransactions.h"
#include "kit/ModuleContract.h"
#include "kit/TTamborelDBEdit.h"

#include "db/DataSource.h"
#include "db/Database.h"
#include "db/Dataset.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace {

using namespace tamdesk;

// The module's own connection with two cursors over one table. Members are built in declaration
// order, so `company` must stay above the datasets that take it, and DataSource1 below Table1,
// which it points at.
class Tsample_dm : public QObject {
public:
    explicit Tsample_dm(kit::ModuleInstance& module) : company(module.owner()), Table1(company), Table2(company) {}

    db::Database company;
    db::Dataset Table1; // the edited cursor
    db::Dataset Table2; // key tests only
    db::DataSource DataSource1{&Table1};
};

class Tsample_frm : public kit::TMaintenanceForm {
public:
    // Only builds and wires the controls; no table is opened until activateModule.
    Tsample_frm(kit::ModuleInstance& module, Tsample_dm& dm) : TMaintenanceForm(module), dm_(dm)
    {
        setObjectName("Tsample_frm");
        auto* layout = new QVBoxLayout(this);
        auto* navigator = new kit::TDBNavigator;
        navigator->setObjectName("DBNavigator1");
        navigator->setDataSource(&dm.DataSource1);
        layout->addWidget(navigator);
        auto* code = edit(layout, "Edit_code", "Code");
        auto* name = edit(layout, "Edit_name", "Name");
        auto* city = edit(layout, "Edit_city", "City");
        edit(layout, "Edit_terms", "Terms");
        auto* cityList = button(layout, "City_btn");
        cityList->setProperty("tag", 13);
        count(cityList, "cityLookups");
        setLookupButton(city, cityList);
        auto* search = button(layout, "Search_btn");
        count(search, "searches");
        setPrintScreenButton(button(layout, "Print_btn"));
        auto* exit = button(layout, "Exit_btn");
        exit->setProperty("tag", 13);
        connect(exit, &QPushButton::clicked, this, [this] { accept(); });
        // Hands the template its widgets: Table1 is edited, Table2 is a second cursor kept for key
        // tests, the key is field "Code" entered in Edit_code, and focus moves to Edit_name after
        // leaving the key.
        setControls({.navigator = navigator, .table = &dm.Table1, .keyLookup = &dm.Table2, .keyFields = {"Code"},
                     .keyEdits = {code}, .keyExitEdit = code, .searchButton = search, .firstFieldAfterKey = name,
                     .focusAfterKeyExit = name});
    }

protected:
    // The connection is pointed at the company folder before either table is opened, and each
    // table is named "sample" before open. The transactions go on Table1 only, with errors sent to
    // the module's error form.
    void activateModule() override
    {
        kit::ModuleInstance::pointAt(dm_.company, module().companyFolder());
        for (db::Dataset* table : {&dm_.Table1, &dm_.Table2}) {
            table->setTableName("sample");
            table->open();
        }
        kit::installMaintenanceTransactions(dm_.Table1, module().errorForm());
    }
    void DBNavigator1Click(kit::TDBNavigator::Button button) override
    {
        // Stores the button as an int before the template's own handling, so "lastClick" is set
        // even when that handling throws.
        setProperty("lastClick", static_cast<int>(button));
        TMaintenanceForm::DBNavigator1Click(button);
    }

private:
    // Each edit is bound to DataSource1 and therefore shows and edits Table1's field `field`.
    kit::TTamborelDBEdit* edit(QVBoxLayout* layout, const char* name, const char* field)
    {
        auto* edit = new kit::TTamborelDBEdit;
        edit->setObjectName(name);
        edit->setDataSource(&dm_.DataSource1);
        edit->setDataField(field);
        layout->addWidget(edit);
        return edit;
    }
    // The lookups of the sample only count their runs.
    void count(QPushButton* button, const char* property)
    {
        // Each click adds one to the property; an unset property reads as 0, so the first click
        // stores 1. The name is kept as a pointer, so it must outlive the form, as the string
        // literals passed here do.
        connect(button, &QPushButton::clicked, this, [this, property] { setProperty(property, this->property(property).toInt() + 1); });
    }
    QPushButton* button(QVBoxLayout* layout, const char* name)
    {
        auto* button = new QPushButton(name);
        button->setObjectName(name);
        layout->addWidget(button);
        return button;
    }

    // The data module is created by the entry before this form, which only refers to it.
    Tsample_dm& dm_;
};

} // namespace

TAMDESK_MODULE("kitsample", kit::HandlerStep::AfterForms)
{
    // Created first because the form's constructor binds its widgets to this module's tables and
    // data source.
    auto& dm = module.createDataModule<Tsample_dm>(module);
    module.createMainForm<Tsample_frm>(module, dm);
}
