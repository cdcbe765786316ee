#include "core/Text.h"

#include <QString>
#include <QTextBoundaryFinder>
#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <algorithm>

namespace tamdesk::db {

namespace {

QString nfc(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()))
        .normalized(QString::NormalizationForm_C);
}

std::string toUtf8(const QString& text)
{
    return text.toStdString();
}

// QString::toCaseFolded applies only the simple (one-to-one) folds; ICU applies the full ones too
// (ß -> ss, ﬁ -> fi), which the case-insensitive collation needs.
QString fullyFolded(const QString& text)
{
    const auto* source = reinterpret_cast<const UChar*>(text.utf16());
    const auto length = static_cast<int32_t>(text.size());
    QString folded(text.size() + 8, Qt::Uninitialized);
    for (;;) {
        UErrorCode status = U_ZERO_ERROR;
        const int32_t needed = u_strFoldCase(reinterpret_cast<UChar*>(folded.data()), static_cast<int32_t>(folded.size()),
                                             source, length, U_FOLD_CASE_DEFAULT, &status);
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            folded.resize(needed);
            continue;
        }
        folded.truncate(needed);
        return folded;
    }
}

char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool isAsciiByte(char c)
{
    return static_cast<unsigned char>(c) < 0x80;
}

// Whether the character at `i` (or the end) leaves the one before it alone under folding and NFC:
// code points below U+0300 (ASCII, or UTF-8 lead bytes 0xC2 to 0xCB) never combine with a
// preceding character.
bool standsAlone(std::string_view text, std::size_t i)
{
    if (i >= text.size())
        return true;
    const auto byte = static_cast<unsigned char>(text[i]);
    return byte < 0x80 || (byte >= 0xC2 && byte <= 0xCB);
}

int sign(int value)
{
    return (value > 0) - (value < 0);
}

} // namespace

bool isAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), isAsciiByte);
}

std::string normalizedNfc(std::string_view utf8)
{
    return isAscii(utf8) ? std::string(utf8) : toUtf8(nfc(utf8));
}

std::string cutToCharacters(std::string_view utf8, std::size_t maxCharacters)
{
    if (isAscii(utf8))
        return std::string(utf8.substr(0, maxCharacters));
    return toUtf8(cutToCharacters(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())), maxCharacters));
}

QString cutToCharacters(const QString& text, std::size_t maxCharacters)
{
    const QString composed = text.normalized(QString::NormalizationForm_C);
    qsizetype end = 0;
    for (std::size_t count = 0; count < maxCharacters && end < composed.size(); ++count)
        end += composed.at(end).isHighSurrogate() && end + 1 < composed.size() ? 2 : 1;
    if (end >= composed.size())
        return composed;
    // Back to the start of the character the cut falls in: a letter keeps its combining marks
    // (those NFC has no composed form for), a flag or a joined emoji its every part.
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, composed);
    characters.setPosition(end);
    if (!characters.isAtBoundary())
        end = std::max<qsizetype>(characters.toPreviousBoundary(), 0);
    return composed.left(end);
}

std::string caseFolded(std::string_view utf8)
{
    if (isAscii(utf8)) {
        std::string folded(utf8);
        std::transform(folded.begin(), folded.end(), folded.begin(), asciiLower);
        return folded;
    }
    return toUtf8(fullyFolded(nfc(utf8)).normalized(QString::NormalizationForm_C));
}

int compareCaseInsensitive(std::string_view a, std::string_view b)
{
    // Walks the common ASCII part directly; folding (the slow part) starts only where a character
    // may fold or compose differently. UTF-8 byte order is code-point order.
    std::size_t i = 0;
    for (; i < a.size() && i < b.size() && isAsciiByte(a[i]) && isAsciiByte(b[i]); ++i) {
        const char ca = asciiLower(a[i]);
        const char cb = asciiLower(b[i]);
        if (ca != cb) {
            if (standsAlone(a, i + 1) && standsAlone(b, i + 1))
                return sign(static_cast<unsigned char>(ca) - static_cast<unsigned char>(cb));
            break;
        }
    }
    if (i == a.size() && i == b.size())
        return 0;
    if (i == a.size() && standsAlone(b, i))
        return -1;
    if (i == b.size() && standsAlone(a, i))
        return 1;
    // The last ASCII character read may compose with what follows it, so folding starts there.
    const std::size_t from = i > 0 ? i - 1 : 0;
    return sign(caseFolded(a.substr(from)).compare(caseFolded(b.substr(from))));
}

bool sameName(std::string_view a, std::string_view b)
{
    // Plain ASCII names, by far the most common, compare without folding.
    const auto asciiEqual = [](std::string_view x, std::string_view y) {
        if (x.size() != y.size())
            return false;
        for (std::size_t i = 0; i < x.size(); ++i) {
            const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
            if (lower(x[i]) != lower(y[i]))
                return false;
        }
        return true;
    };
    return asciiEqual(a, b) || compareCaseInsensitive(a, b) == 0;
}

} // namespace tamdesk::db
