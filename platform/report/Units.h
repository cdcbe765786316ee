#pragma once
// Design units: every position and size of a report is kept in pixels of 96 to the inch, whatever
// the screen or printer, so that output never depends on the device it is drawn on.
namespace tamdesk::report {

inline constexpr double designUnitsPerInch = 96.0;

constexpr double inches(double value) { return value * designUnitsPerInch; }
constexpr double millimetres(double value) { return value * designUnitsPerInch / 25.4; }
constexpr double toInches(double designUnits) { return designUnits / designUnitsPerInch; }
constexpr double toPoints(double designUnits) { return designUnits * 72.0 / designUnitsPerInch; }

} // namespace tamdesk::report
