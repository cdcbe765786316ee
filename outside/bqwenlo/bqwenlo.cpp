/*
 * Exports PaGetEmployee, which lists the current company's employees with a non-blank code in the
 * shared pick-a-row dialog and hands the chosen Emp_Code back as text through the caller's string.
 */
#include "outside/bqwenlo/bqwenlo.h"

#include "outside/common/Lookup.h"

namespace {

using namespace tamdesk;

outside::LookupList list(const kit::TLinkSection&)
{
    return {
        {"List of employees", "Liste des employés"},
        outside::LookupFolder::Company,
        "SELECT Emp_Code, Emp_Name FROM emp WHERE Emp_Code <> '' ORDER BY Emp_Code",
        {},
        {
            {"Emp_Code", {"Employee", "Employé"}, kit::PickMatch::Prefix},
            {"Emp_Name", {"Name", "Nom"}, kit::PickMatch::Contains},
        },
        {},
    };
}

} // namespace

extern "C" void PaGetEmployee(tamdesk::kit::TLinkSection link, std::string* result)
{
    const std::string chosen = tamdesk::outside::pickText(link, list);
    // With a null result the list is still shown and the choice is dropped.
    if (result)
        *result = chosen;
}
