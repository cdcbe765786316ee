#pragma once
// Paints one page of the page model with QPainter. Screen, printer and PDF all paint through it, so
// they show the same page; the painter's world transform maps design units to the device.
#include "report/PageModel.h"

class QPainter;

namespace tamdesk::report {

class PagePainter {
public:
    // Paints the page with its top-left corner at the painter's origin, at the given scale from
    // design units to device pixels (deviceDpi / 96 for paper).
    static void paint(QPainter& painter, const Page& page, int deviceDpi, double scale);
};

} // namespace tamdesk::report
