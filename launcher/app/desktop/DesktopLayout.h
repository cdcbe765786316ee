#pragma once
// A user's desktop as it is kept between runs: exactly the properties that carry the layout, one
// typed record per component, each written as a versioned list of named values (never a generic
// object stream). Reading checks every value's type and bounds and refuses anything else, so a
// damaged or foreign row is reported rather than half applied.
#include "ButtonRules.h"

#include <QImage>
#include <QRect>
#include <QString>

#include <QStringList>

#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

namespace tamdesk::launcher::desktop {

// The kinds of rows, as Desktop_Component_type numbers them.
enum class ComponentKind { Wallpaper = 0, Button = 1, Panel = 2, Grid = 3, Notes = 4 };

struct WallpaperState {
    QImage picture; // null: no picture
};

struct ButtonState {
    QString name; // a list button's name, or a shortcut's option code followed by "S"
    QRect geometry;
    QString caption;
    QImage glyph;
    bool shown = true;
    QString fontFamily;
    int fontPixelSize = 13;
    bool fontBold = false;
    bool fontItalic = false;
    QRgb fontColour = 0xffffffff;
    FrameStyle frameStyle = FrameStyle::fsRegular;
    TextAlign textAlign = TextAlign::ttaBottom;
    bool wordWrap = true;
    bool showPressed = false;
    bool movable = true;
};

struct PanelState {
    int index = 0; // 0 clients, 1 suppliers, 2 accounts, 3 employees, 4 things to do
    QRect geometry;
    bool open = false;
};

struct ColumnState {
    QString field;
    int width = 0; // pixels
};

struct GridState {
    int index = 0; // 0 clients, 1 suppliers, 2 accounts, 3 employees
    std::vector<ColumnState> columns;
};

struct NotesState {
    QString text;
};

struct DesktopState {
    std::optional<WallpaperState> wallpaper;
    std::vector<ButtonState> buttons; // in the order they are created
    std::vector<PanelState> panels;
    std::vector<GridState> grids;
    std::optional<NotesState> notes;
};

// One stored row: its kind, its index among its kind, and its encoded record.
struct DesktopRow {
    int kind = 0;
    int componentIndex = 0;
    QString data;
};

class DesktopFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Limits that keep a stored desktop small and a damaged one harmless.
namespace limits {
inline constexpr int maxButtons = 200;
inline constexpr int maxCaption = 255;
inline constexpr int maxCoordinate = 32767;
inline constexpr int maxGlyphSide = 1024;
inline constexpr int maxPictureSide = 4096;
inline constexpr int maxColumns = 32;
inline constexpr int maxNotes = 1'000'000;
} // namespace limits

// The rows of a desktop: the wallpaper, the buttons, the panels, the grids and the notes.
std::vector<DesktopRow> encodeDesktop(const DesktopState& state);
// The desktop of a user's rows; any row that cannot be read whole raises DesktopFormatError.
// `gridFields(index)` lists the fields that grid may show.
DesktopState decodeDesktop(const std::vector<DesktopRow>& rows,
                           const std::function<QStringList(int gridIndex)>& gridFields);

} // namespace tamdesk::launcher::desktop
