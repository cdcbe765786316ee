// A helper program of the parameters tests: another workstation takes the next invoice number of
// the company folder named by its argument, through a dataset as a module would.
#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Owner.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv)
{
    using namespace tamdesk;
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " COMPANY-FOLDER\n";
        return 2;
    }
    try {
        db::Owner owner;
        db::Database company(owner, argv[1]);
        company.open();
        db::Dataset ctrl(company);
        ctrl.setTableName("ctrl");
        ctrl.open();
        ctrl.first();
        ctrl.edit();
        ctrl.field("Ctrl_fa_invoice").setAsInteger(ctrl.field("Ctrl_fa_invoice").asInteger() + 1);
        ctrl.post();
        return 0;
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
}
