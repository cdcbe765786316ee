#pragma once
// Paints one page of the page model with QPainter. Screen, printer and PDF all paint through it, so
// they show the same page. Design units are mapped to device pixels here, without a world
// transform, so that fonts are chosen at their true size on the device.
#include "report/PageModel.h"

class QPainter;

namespace tamdesk::report {

class PagePainter {
public:
    // Paints the page with its top-left corner at the painter's origin; scale maps design units to
    // device pixels (deviceDpi / 96 on paper, times the zoom on screen).
    static void paint(QPainter& painter, const Page& page, int deviceDpi, double scale);
};

} // namespace tamdesk::report
