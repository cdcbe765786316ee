/*
 * Holds the one description of the five desktop lists and the small geometry rules their panels
 * follow. The table from desktopLists is built once and kept for the whole run. Its order is the
 * ListIndex order, so one index names a list, its panel and its grid alike. gridFieldNames reads
 * column fields from that table, the size, place and move helpers are plain arithmetic on their
 * arguments, and accountTypeWord turns a stored account type into a word in the chosen language.
 */
#include "DesktopLists.h"

#include "l10n/Language.h"

namespace tamdesk::launcher::desktop {

namespace {

// Column titles shared by several lists, each an English and a French text.
const l10n::Text address{"Address", "Addresse"};
const l10n::Text city{"City", "Ville"};
const l10n::Text province{"Province", "Province"};
const l10n::Text country{"Country", "Pays"};
const l10n::Text postal{"Postal code", "Code postal"};
const l10n::Text name{"Name", "Nom"};
const l10n::Text telephone{"Telephone", "Téléphone"};

} // namespace

const std::vector<DesktopList>& desktopLists()
{
    // Built on the first call and returned by reference after that, so its pointers and texts stay
    // valid for the whole run. Each entry gives the button, its caption and top, the panel and its
    // caption, the grid, the table, the right and maintenance codes, the shown columns and, last,
    // the fields a drag carries. The things-to-do entry has empty names and no columns or drag
    // fields, since its panel holds notes rather than a grid.
    static const std::vector<DesktopList> lists{
        {"ClientBtn", {"Client List", "Liste des clients"}, 64, "ClientList", {"List of clients", "Liste des clients"},
         "DBGrid1", "cli", "dw44", "dw41",
         {{"Cli_code", {"Client #", "# Client"}}, {"Cli_name", name}, {"Cli_tel", telephone}, {"Cli_adr1", address},
          {"Cli_adr2", address}, {"Cli_city", city}, {"Cli_prov", province}, {"Cli_country", country},
          {"Cli_postal_code", postal}, {"Cli_fax", {"Fax", "Fax"}}, {"Cli_contact", {"Contact", "Contact"}},
          {"Cli_email", {"Email", "Email"}}, {"Cli_salesrep", {"Sales rep.", "Vendeur"}}},
         {"Cli_code", "Cli_name", "Cli_adr1", "Cli_adr2", "Cli_city", "Cli_prov", "Cli_country", "Cli_postal_code",
          "Cli_contact", "Cli_tel"}},
        {"SupplierBtn", {"Supplier List", "Liste des fournisseurs"}, 140, "SupplierList",
         {"List of suppliers", "Liste des fournisseurs"}, "DBGrid2", "sup", "kv43", "kv41",
         {{"Sup_code", {"Supplier #", "# Fournisseur"}}, {"Sup_name", name}, {"Sup_tel", telephone}, {"Sup_adr1", address},
          {"Sup_adr2", address}, {"Sup_city", city}, {"Sup_prov", province}, {"Sup_country", country},
          {"Sup_postal_code", postal}, {"Sup_fax", {"Fax", "Fax"}}, {"Sup_contact", {"Contact", "Contact"}},
          {"Sup_email", {"Email", "Email"}}},
         {"Sup_code", "Sup_name", "Sup_adr1", "Sup_adr2", "Sup_city", "Sup_prov", "Sup_country", "Sup_postal_code",
          "Sup_contact", "Sup_tel"}},
        {"AccountsBtn", {"Account List", "Liste des comptes"}, 216, "AccountsList", {"List of accounts", "Liste des comptes"},
         "DBGrid3", "glm", "rn47", "rn41",
         {{"Glm_account", {"Account #", "# Compte"}}, {"Glm_Description", {"Description", "Description"}},
          {"glm_type_desc", {"Type", "Type"}}},
         {"Glm_account", "Glm_Description", "Glm_type"}},
        {"EmployeeBtn", {"Employee List", "Liste des employés"}, 300, "EmployeeList",
         {"List of employees", "Liste des employés"}, "DBGrid4", "emp", "bq42", "bq541",
         {{"Emp_Code", {"Employee #", "# Employé"}}, {"Emp_Name", name}, {"Emp_Telephone", telephone},
          {"Emp_Adr1", address}, {"Emp_Adr2", address}, {"Emp_City", city}, {"Emp_province", province},
          {"Emp_Postal_code", postal}, {"Emp_Occupation", {"Occupation", "Occupation"}}},
         {"Emp_Code", "Emp_Name", "Emp_Adr1", "Emp_Adr2", "Emp_City", "Emp_province", "Emp_Postal_code",
          "Emp_Telephone", "Emp_SIN"}},
        {"ToDoListBtn", {"Things to do", "A faire"}, 384, "ThingsToDoList", {"Things to do", "A Faire"}, "", "", "", "",
         {}, {}},
    };
    return lists;
}

// Any index outside the four grid lists, the notes' included, gives an empty list. For Accounts
// (2) the result is Glm_account, Glm_Description and the calculated glm_type_desc, not the drag
// fields.
QStringList gridFieldNames(int index)
{
    QStringList names;
    if (index < 0 || index >= ThingsToDo)
        return names;
    for (const ListColumn& column : desktopLists()[std::size_t(index)].columns)
        names << QString::fromLatin1(column.field);
    return names;
}

// Each panel stands 24 pixels further right and down than the one before: index 2 stands at (96 +
// 48, 8 + 48) = (144, 56).
QPoint designedPanelPlace(int index)
{
    constexpr int rightOfButtons = 96;
    constexpr int top = 8;
    constexpr int cascade = 24;
    return {rightOfButtons + index * cascade, top + index * cascade};
}

// Left edges are measured back from the right edge: a 400-pixel panel gives 335, 354 and 377.
TitleButtons titleButtonLefts(int panelWidth)
{
    return {panelWidth - 65, panelWidth - 46, panelWidth - 23};
}

// Takes 34 pixels off for the title strip: a 300-pixel panel leaves 266 for its content.
int contentHeight(int panelHeight)
{
    return panelHeight - 34;
}

// Integer division truncates, so a reduce after an enlarge need not give the size back: 400 x 300
// grows to 460 x 375 and shrinks back to 400 x 300, but a width of 401 grows to 461 and shrinks to
// 400.
QSize enlarged(QSize panel) { return {panel.width() * 23 / 20, panel.height() * 5 / 4}; }
QSize reduced(QSize panel) { return {panel.width() * 20 / 23, panel.height() * 4 / 5}; }
QSize popupEnlarged(QSize panel) { return {panel.width() * 23 / 20, panel.height() * 23 / 20}; }
QSize popupReduced(QSize panel) { return {panel.width() * 20 / 23, panel.height() * 20 / 23}; }

// The move is refused whole, never clamped to the edge: a 200 x 100 panel at (10, 10) dragged by
// (-20, 0) would reach x = -10, so nothing is returned and it stays put. A panel larger than the
// wallpaper can never move.
std::optional<QPoint> movedPanel(QRect panel, QPoint delta, QSize wallpaper)
{
    const QPoint to = panel.topLeft() + delta;
    if (to.x() >= 0 && to.y() >= 0 && to.x() + panel.width() <= wallpaper.width() &&
        to.y() + panel.height() <= wallpaper.height())
        return to;
    return std::nullopt;
}

// Only the first letter counts, in either case, and empty input comes back empty. Each language
// has its own letters: French reads A, L, C, R and E, the others A, P, C, R and D. Any other
// letter returns the stored text unchanged.
QString accountTypeWord(const QString& type, int languageId)
{
    if (type.isEmpty())
        return type;
    const QChar first = type.front().toUpper();
    if (languageId == l10n::French) {
        switch (first.unicode()) {
        case 'A': return QStringLiteral("Actif");
        case 'L': return QStringLiteral("Passif");
        case 'C': return QStringLiteral("Capital");
        case 'R': return QStringLiteral("Revenu");
        case 'E': return QStringLiteral("Dépense");
        default: return type;
        }
    }
    switch (first.unicode()) {
    case 'A': return QStringLiteral("Asset");
    case 'P': return QStringLiteral("Liability");
    case 'C': return QStringLiteral("Capital");
    case 'R': return QStringLiteral("Revenue");
    case 'D': return QStringLiteral("Expense");
    default: return type;
    }
}

} // namespace tamdesk::launcher::desktop
