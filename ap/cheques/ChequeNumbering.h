#pragma once
// Numbering the list of cheques before it is printed: the first cheque takes the number exactly
// as typed (leading zeros and blanks kept), each following one the next whole number in plain
// decimals. The typed text, trimmed, must be a whole number, and the number after the last
// cheque must still fit the control record's next cheque number.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tamdesk::db {
class Database;
}
namespace tamdesk::kitcore {
class LockWait;
}

namespace tamdesk::cheques {

struct ChequeNumbers {
    std::vector<std::string> numbers; // one per cheque, in sequence order
    int next = 0;                     // the number proposed for the cheque after the last
};

// Nothing when the trimmed text is not a whole number, or the numbers would run past the largest
// the control record holds.
std::optional<ChequeNumbers> chequeNumbers(const std::string& typed, std::size_t count);

// Gives the cheques of the list their numbers, in sequence order, in one short transaction under
// apchqh's write lock (waiting as `wait` says). Nothing when the list is empty or the typed text
// is refused; nothing is written then.
std::optional<ChequeNumbers> numberCheques(db::Database& company, const std::string& typed, kitcore::LockWait& wait);

} // namespace tamdesk::cheques
