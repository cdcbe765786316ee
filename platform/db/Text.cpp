/*
 * Normalises UTF-8 text to NFC, cuts it to a number of characters, folds its case fully and
 * compares it case-insensitively. Each public function takes a fast path for pure ASCII input,
 * which is already NFC and folds by lowering A–Z; other text goes through QString for NFC and
 * through ICU for folding.
 */
#include "db/Text.h"

#include <QString>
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
    // The extra 8 units leave room for folds that lengthen the text; on overflow, `needed` gives
    // the exact length and the loop folds again into a buffer of that size.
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

bool isAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

int sign(int value)
{
    return (value > 0) - (value < 0);
}

} // namespace

std::string normalizedNfc(std::string_view utf8)
{
    // ASCII text is already in NFC, so it is copied unchanged.
    return isAscii(utf8) ? std::string(utf8) : toUtf8(nfc(utf8));
}

std::string cutToCharacters(std::string_view utf8, std::size_t maxCharacters)
{
    if (isAscii(utf8))
        return std::string(utf8.substr(0, maxCharacters));
    const QString text = nfc(utf8);
    qsizetype end = 0;
    for (std::size_t count = 0; count < maxCharacters && end < text.size(); ++count)
        end += text.at(end).isHighSurrogate() && end + 1 < text.size() ? 2 : 1;
    return toUtf8(text.left(end));
}

std::string caseFolded(std::string_view utf8)
{
    if (isAscii(utf8)) {
        std::string folded(utf8);
        std::transform(folded.begin(), folded.end(), folded.begin(), asciiLower);
        return folded;
    }
    // The folded text is normalised to NFC again before callers compare it byte by byte.
    return toUtf8(fullyFolded(nfc(utf8)).normalized(QString::NormalizationForm_C));
}

int compareCaseInsensitive(std::string_view a, std::string_view b)
{
    if (isAscii(a) && isAscii(b)) {
        const std::size_t n = std::min(a.size(), b.size());
        for (std::size_t i = 0; i < n; ++i) {
            const int ca = asciiLower(a[i]);
            const int cb = asciiLower(b[i]);
            if (ca != cb)
                return sign(ca - cb);
        }
        // With equal prefixes the longer string sorts after: "ab" against "abc" gives 0 - 1, so
        // -1.
        return sign(static_cast<int>(a.size() > n) - static_cast<int>(b.size() > n));
    }
    // UTF-8 byte order is code-point order.
    return sign(caseFolded(a).compare(caseFolded(b)));
}

} // namespace tamdesk::db
