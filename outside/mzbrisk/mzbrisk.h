#pragma once
// mzbrisk: the list of the current company's open invoices, orders or quotes.
#include "kit/core/LinkSection.h"

#include <string>

extern "C" {
// Link_parameter holds the document type: "1" invoices, "2" orders, "3" quotes. The chosen
// document number (Fahdr_invoice), or "" when the user cancelled.
void FahdrGetDoc(tamdesk::kit::TLinkSection link, std::string* result);
}
