#pragma once
// What the terms form checks before terms are written. No widgets.
#include "db/Value.h"

#include <QString>

#include <functional>
#include <optional>

namespace tamdesk::arap {

// Whether terms about to be written take a code that other terms have: new terms (no code before
// the edit), or terms whose code was changed, with a code that `exists`. Terms written again under
// their own code take nothing.
bool takesOtherTermsCode(const std::optional<db::Value>& codeBeforeEdit, const db::Value& code,
                         const std::function<bool(const db::Value&)>& exists);

// The refusal of such a code, in the current language.
QString termsCodeTaken();

} // namespace tamdesk::arap
