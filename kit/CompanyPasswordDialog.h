#pragma once
// Asks, in the company password dialog, for the password of a company being opened, where the rule
// of kit/core/CompanyPassword.h says it must.
#include <string>

class QWidget;

namespace tamdesk::kit {

// True when the company may be opened; false when the user cancelled the dialog.
bool askCompanyPassword(QWidget* parent, const std::string& passwordHash, int company, int usersCompany);

} // namespace tamdesk::kit
