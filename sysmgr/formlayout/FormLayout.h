#pragma once
// One stored layout as the designers edit it and the printers read it: the page and section sizes,
// the labels of each section with their fonts, and at most one picture in the header. Positions
// are in inches (line from the top of the label's section, position from the left of the page).
#include "LayoutForms.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace tamdesk::formlayout {

enum class LabelStyle { Normal = 0, Bold = 1, Underline = 2 };

struct LabelFont {
    int style = 0;  // as stored: 0 normal, 1 bold, 2 underline (other values are read as normal)
    int size = 10;  // points
    int width = 0;  // 0: as wide as its text; otherwise pixels at 96 to the inch
};

struct LayoutLabel {
    QString text;
    Section section = Section::Header;
    double line = 0;     // inches from the top of the section
    double position = 0; // inches from the left edge of the page
    std::optional<LabelFont> font; // none: the report's default font, normal, as wide as its text
    int index = 0;       // the row's index as read (a save gives new ones)
};

struct LayoutPicture {
    double line = 0;
    double position = 0;
    QString name;     // the picture's file name as the user chose it
    QByteArray bytes; // the picture itself
};

struct PageSizes {
    double pageLength = 11;
    double pageWidth = 8.5;
    double headerLength = 0;
    double detailLength = 0;
    double footerLength = 0;

    bool landscape() const { return pageWidth > 8.5; }
};

struct FormLayout {
    std::vector<LayoutLabel> labels; // in the order of the rows
    std::optional<LayoutPicture> picture;
};

} // namespace tamdesk::formlayout
