#include "kit/core/CodeRange.h"
#include "kit/core/WholeNumber.h"

namespace tamdesk::kitcore {

namespace {

std::optional<std::int64_t> bound(const QString& text, NoNumberBound noNumber)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    const auto number = wholeNumber(text);
    if (!number && noNumber == NoNumberBound::Zero)
        return 0;
    return number;
}

} // namespace

CodeRange codeRange(const QString& from, const QString& to, NoNumberBound noNumber)
{
    return {bound(from, noNumber), bound(to, noNumber)};
}

} // namespace tamdesk::kitcore
