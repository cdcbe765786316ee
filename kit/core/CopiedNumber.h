#pragma once
// A number a rule, a lookup or a copy writes into a field (a client's discount given to a line, a
// product's price), held as the field shows it, as a typed number is.
namespace tamdesk::db {
class Field;
}

namespace tamdesk::kitcore {

// Stores `value` in the field rounded to the decimals its display format shows, halves away from
// zero: typing is held to those decimals, and a copy is held to them too, so that what the field
// shows is what it holds (and what a line bills). A field shown without a number's mask takes the
// value as it is.
void StoreAsShown(db::Field& field, double value);

} // namespace tamdesk::kitcore
