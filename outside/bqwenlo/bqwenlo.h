#pragma once
// bqwenlo: the list of employees of the current company.
#include "kit/core/LinkSection.h"

#include <string>

extern "C" {
// The chosen employee code (Emp_Code), or "" when the user cancelled.
void PaGetEmployee(tamdesk::kit::TLinkSection link, std::string* result);
}
