/*
 * Builds numeric and text ranges from typed From/To bounds. Text bounds are compared
 * case-sensitively in code-point order.
 */
#include "kit/core/CodeRange.h"
#include "kit/core/WholeNumber.h"

namespace tamdesk::kitcore {

namespace {

std::optional<std::int64_t> bound(const QString& text, NoNumberBound noNumber)
{
    // Only a bound that is blank after trimming is open, and wholeNumber gets the untrimmed text.
    // For example, "abc" gives 0 with Zero and leaves the side open with Open.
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

namespace {

std::optional<QString> textBound(const QString& text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    // The bound keeps its surrounding blanks; only the test for blankness uses the trimmed text.
    return text;
}

} // namespace

bool TextRange::contains(const QString& code) const
{
    return (!from || QString::compare(code, *from, Qt::CaseSensitive) >= 0)
        && (!to || QString::compare(code, *to, Qt::CaseSensitive) <= 0);
}

TextRange textRange(const QString& from, const QString& to)
{
    return {textBound(from), textBound(to)};
}

TextRange typedTextRange(const QString& from, const QString& to)
{
    const auto bound = [](const QString& text) { return text.isEmpty() ? std::nullopt : std::optional<QString>(text); };
    return {bound(from), bound(to)};
}

bool isInverted(const QString& from, const QString& to)
{
    // An empty To never makes a pair inverted, and an empty From sorts before any To.
    return !to.isEmpty() && QString::compare(from, to, Qt::CaseSensitive) > 0;
}

} // namespace tamdesk::kitcore
