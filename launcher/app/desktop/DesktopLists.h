#pragma once
// The desktop's five lists (clients, suppliers, accounts, employees, things to do): their buttons,
// panels, tables, columns and drag fields, the option whose right shows each one and the
// maintenance option its Insert key starts; and the rules of a panel's size and place.
#include "l10n/Text.h"

#include <QRect>
#include <QSize>
#include <QStringList>

#include <optional>
#include <vector>

namespace tamdesk::launcher::desktop {

struct ListColumn {
    const char* field;
    l10n::Text title;
};

struct DesktopList {
    const char* button;    // ClientBtn ...
    l10n::Text buttonCaption;
    int designTop;
    const char* panel;     // ClientList ...
    l10n::Text panelCaption;
    const char* grid;      // DBGrid1 ... (empty for the notes)
    const char* table;     // cli ... (empty for the notes)
    const char* rightCode; // the option whose right shows the list (empty: always)
    const char* maintenanceCode; // started by Insert in the grid
    std::vector<ListColumn> columns;
    std::vector<const char*> dragFields;
};

enum ListIndex { Clients = 0, Suppliers, Accounts, Employees, ThingsToDo };

// The five lists in panel-index order.
const std::vector<DesktopList>& desktopLists();
// The fields a grid may show.
QStringList gridFieldNames(int index);

// Where a panel stands until the user moves it: right of the list buttons, each panel a little
// below and to the right of the one before, so that panels opened together show every title.
QPoint designedPanelPlace(int index);

// The panel's title buttons: reduce, enlarge and close, from its width.
struct TitleButtons {
    int reduce;
    int enlarge;
    int close;
};
TitleButtons titleButtonLefts(int panelWidth);
// The height of the grid or editor under the panel's title.
int contentHeight(int panelHeight);

// The title buttons' enlarge and reduce: width x 23/20 and height x 5/4, or width x 20/23 and
// height x 4/5, each truncated. The notes' popup scales both sides by 23/20 or 20/23.
QSize enlarged(QSize panel);
QSize reduced(QSize panel);
QSize popupEnlarged(QSize panel);
QSize popupReduced(QSize panel);

// Where a dragged panel lands, or nothing when it would leave the wallpaper: it stays whole inside.
std::optional<QPoint> movedPanel(QRect panel, QPoint delta, QSize wallpaper);

// The account type of Glm_type in words, in the language in force; any other first letter shows
// the stored text.
QString accountTypeWord(const QString& type, int languageId);

} // namespace tamdesk::launcher::desktop
