#pragma once
// Text rules of the engine, on UTF-8 strings: NFC normalisation, strings cut to a size in
// characters (code points after NFC, so an accented letter counts once), and the case-insensitive
// comparison of text keys (full Unicode case folding: "ÉCOLE" equals "école", but "e" is not "é").
// Invalid UTF-8 sequences read as U+FFFD.
#include <QString>

#include <cstddef>
#include <string>
#include <string_view>

namespace tamdesk::db {

std::string normalizedNfc(std::string_view utf8);

// Whether the text is plain ASCII: its own NFC form, one character a byte.
bool isAscii(std::string_view text);

// NFC, then at most `maxCharacters` code points, never cutting a character in two: a surrogate
// pair, a letter with its combining marks or a joined emoji is kept whole or left out whole. Every
// text cut to a size (a stored field, a printed column) is cut here.
std::string cutToCharacters(std::string_view utf8, std::size_t maxCharacters);
QString cutToCharacters(const QString& text, std::size_t maxCharacters);

// Full case folding of the NFC form, itself in NFC (so that equal folds compare equal byte for byte).
std::string caseFolded(std::string_view utf8);

// <0, 0 or >0: the code-point order of the two case-folded forms.
int compareCaseInsensitive(std::string_view a, std::string_view b);

// Whether two names (of tables, fields, indexes, settings) are the same: compared without regard
// to case, as every name of the system is.
bool sameName(std::string_view a, std::string_view b);

} // namespace tamdesk::db
