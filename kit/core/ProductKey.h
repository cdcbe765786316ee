#pragma once
// A product's key as the list of products gives it back and the forms take it apart: the line code
// padded with blanks to three characters, followed by the item code ("AB X1", "É  X2"). Characters
// are counted as the data engine counts a field's size (code points after NFC), never bytes, so an
// accented letter is one of the line code's three: the list, the product file, the invoice entry
// and the invoicing reports all split a key here, after the same three characters.
#include <cstddef>
#include <string>
#include <string_view>

namespace tamdesk::kitcore {

inline constexpr std::size_t LineCodeCharacters = 3;

// A line code as it is stored and looked up: blanks added to three characters ("AB" is "AB ", "É"
// is "É  "), a longer code cut to three.
std::string paddedLineCode(std::string_view typed);

struct ProductKey {
    std::string lineCode;
    std::string itemCode;
};

// The key the list gives back for a product: its padded line code, then its item code.
std::string productKey(std::string_view lineCode, std::string_view itemCode);

// The first three characters are the line code, the rest the item code: a key of three characters
// or fewer has no item code.
ProductKey splitProductKey(std::string_view chosen);

} // namespace tamdesk::kitcore
