/*
 * Pads, joins and splits product keys by counting code points after NFC normalisation rather than
 * bytes, so all three functions agree on where the line code ends.
 */
#include "kit/core/ProductKey.h"

#include "core/Text.h"

#include <QList>
#include <QString>

namespace tamdesk::kitcore {

namespace {

std::u32string codePoints(std::string_view utf8)
{
    std::u32string points;
    // Normalising to NFC first makes a letter followed by a combining accent one code point, so
    // "É" counts as 1 whichever way it was typed.
    for (const auto point : QString::fromStdString(db::normalizedNfc(utf8)).toUcs4())
        points.push_back(static_cast<char32_t>(point));
    return points;
}

std::string toUtf8(std::u32string_view points)
{
    return QString::fromUcs4(points.data(), static_cast<qsizetype>(points.size())).toStdString();
}

} // namespace

std::string paddedLineCode(std::string_view typed)
{
    // Cut as a stored field is cut (a letter is never parted from its accent), then padded.
    const std::string cut = db::cutToCharacters(typed, LineCodeCharacters);
    const std::size_t length = codePoints(cut).size();
    // "É" cut to three is one code point, so two blanks follow. A code already three long gets no
    // blanks.
    return length < LineCodeCharacters ? cut + std::string(LineCodeCharacters - length, ' ') : cut;
}

std::string productKey(std::string_view lineCode, std::string_view itemCode)
{
    return paddedLineCode(lineCode) + std::string(itemCode);
}

ProductKey splitProductKey(std::string_view chosen)
{
    const std::u32string points = codePoints(chosen);
    const std::u32string_view key(points);
    // "AB X1" splits into "AB " and "X1", while a key of three or fewer code points returns whole
    // with an empty item code. Both parts come back in NFC form.
    if (key.size() <= LineCodeCharacters)
        return {toUtf8(key), {}};
    return {toUtf8(key.substr(0, LineCodeCharacters)), toUtf8(key.substr(LineCodeCharacters))};
}

} // namespace tamdesk::kitcore
