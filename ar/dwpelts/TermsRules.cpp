/*
 * Checks a terms code before it is written: an unchanged code is never looked up, while new or
 * changed codes are refused when `exists` finds them.
 */
#include "TermsRules.h"

#include "l10n/Text.h"

namespace tamdesk::arap {

bool takesOtherTermsCode(const std::optional<db::Value>& codeBeforeEdit, const db::Value& code,
                         const std::function<bool(const db::Value&)>& exists)
{
    if (codeBeforeEdit && *codeBeforeEdit == code)
        return false;
    return exists(code);
}

QString termsCodeTaken()
{
    return l10n::text("Terms code already exists.", "Ce code de terme existe déjà.");
}

} // namespace tamdesk::arap
