/*
 * Joins kitcore's company-password rule to the password dialog. The rule decides whether to ask,
 * and when it asks, the dialog runs modally and returns the typed password, or nothing if the user
 * cancels.
 */
#include "kit/CompanyPasswordDialog.h"

#include "kit/TCompPasswd_Frm.h"
#include "kit/core/CompanyPassword.h"

namespace tamdesk::kit {

bool askCompanyPassword(QWidget* parent, const std::string& passwordHash, int company, int usersCompany)
{
    TCompPasswd_Frm dialog(parent);
    return kitcore::companyPasswordGiven(passwordHash, company, usersCompany,
                                         [&]() -> std::optional<std::string> {
                                             // Any result other than Accepted counts as a cancel
                                             // and yields no password.
                                             if (dialog.exec() != QDialog::Accepted)
                                                 return std::nullopt;
                                             return dialog.password().toStdString();
                                         });
}

} // namespace tamdesk::kit
