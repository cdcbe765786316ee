#pragma once
// Positions of a layout are stored in inches. A designer shows a section at the screen's pixels per
// inch vertically, but places labels horizontally at 96 pixels per inch on every screen; the stored
// values are these conversions, and going back rounds to the nearest pixel: a stored value is a
// whole pixel's inches give or take the last bit of a double, and cutting it would move a label one
// pixel at every opening of the designer.
#include <cmath>

namespace tamdesk::formlayout {

inline constexpr double horizontalPixelsPerInch = 96.0;

inline double lineFromTop(int topPixels, double screenPixelsPerInch)
{
    return topPixels / screenPixelsPerInch;
}

inline int topFromLine(double line, double screenPixelsPerInch)
{
    return int(std::lround(line * screenPixelsPerInch));
}

inline double positionFromLeft(int leftPixels)
{
    return leftPixels * 0.010416666666666666;
}

inline int leftFromPosition(double position)
{
    return int(std::lround(position * horizontalPixelsPerInch));
}

// A section's height on screen.
inline int sectionPixels(double inches, double screenPixelsPerInch)
{
    return int(std::trunc(inches * screenPixelsPerInch));
}

} // namespace tamdesk::formlayout
