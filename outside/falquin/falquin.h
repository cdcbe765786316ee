#pragma once
// falquin: the list of user-defined reports of one ledger, kept in the data root.
#include "kit/core/LinkSection.h"

extern "C" {
// Link_parameter names the ledger: "gl", "ar", "ap" or "pa". The chosen report number, or 0
// when the user cancelled (or the ledger is unknown, which is reported).
int GetReport(tamdesk::kit::TLinkSection link);
}
