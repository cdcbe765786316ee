#pragma once
// Comma text, the form in which a report definition stores each line of its layout: items
// separated by commas, an item holding a comma, a blank or a double quote written between double
// quotes with its own double quotes doubled.
#include <string>
#include <string_view>
#include <vector>

namespace tamdesk::gl {

// The items of one line. An unquoted item ends at a comma or a blank; blanks between items are
// skipped; a quoted item ends at its closing quote, and a doubled quote inside stands for one.
std::vector<std::string> splitCommaText(std::string_view line);

// An item as it is written: quoted when it must be, or always when `quoted` asks for it.
std::string commaItem(std::string_view item, bool quoted = false);

} // namespace tamdesk::gl
