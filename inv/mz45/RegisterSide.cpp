/*
 * Builds the two RegisterSide values, the current register on fahdr and fadet and the history
 * register on fahdra and fadeta. Each is handed out by an accessor that makes it on its first call
 * and returns the same const reference afterwards. Only the current side sets typeWord and lists a
 * type column first. The two sides also differ in some French captions. Every column's field name
 * carries its side's prefix.
 */
#include "RegisterSide.h"

namespace tamdesk::inv {

namespace {

// Fahdr_type is not a stored field: RegisterData adds it as a calculated field only while typeWord
// is true, so this column depends on that flag. The designated initializers must name members in
// their declaration order in RegisterSide, so a new member has to be placed in that order here.
RegisterSide makeCurrent()
{
    return RegisterSide{
        .headerTable = "fahdr",
        .lineTable = "fadet",
        .headerPrefix = "Fahdr_",
        .linePrefix = "Fadet_",
        .typeWord = true,
        .listPage = {"Current register", "Registre courant"},
        .shippingPage = {"Shipping information", "Information d'expédition"},
        .documentColumns = {{"Fahdr_type", {"Type", "Type"}, 12},
                            {"Fahdr_invoice", {"Number", "Numéro"}, 10},
                            {"Fahdr_client", {"Client #", "# client"}, 10},
                            {"Fahdr_shp_nom", {"Name", "Nom"}, 30},
                            {"Fahdr_date", {"Date", "Date"}, 12, false, Qt::AlignHCenter},
                            {"Fahdr_po", {"P.O. #", "# B.C."}, 14},
                            {"Fahdr_g_total", {"Total", "Total"}, 13, false, Qt::AlignRight}},
        .lineColumns = {{"Fadet_line_code", {"Line", "Ligne"}, 6},
                        {"Fadet_item_code", {"Item code", "Code"}, 18},
                        {"Fadet_desc", {"Description", "Description"}, 30},
                        {"Fadet_qty_order", {"Order", "Cmde."}, 9},
                        {"Fadet_qty_ship", {"  Ship", "Qté exp."}, 9},
                        {"Fadet_price", {"Price", "Prix"}, 12},
                        {"Fadet_discount", {"Disc", "Esc."}, 6},
                        {"Fadet_total", {"Total", "Total"}, 13}},
        .summaryCaptions = {{{"Sub-Total", "Sous-Total"},
                             {"G.S.T.", "TPS"},
                             {"P.S.T.", "TVP"},
                             {"Invoice Total", "Total de commande"}}},
    };
}

// With typeWord false, RegisterData adds no type field, and the document grid starts at the
// number.
RegisterSide makeHistory()
{
    return RegisterSide{
        .headerTable = "fahdra",
        .lineTable = "fadeta",
        .headerPrefix = "Fahdra_",
        .linePrefix = "Fadeta_",
        .typeWord = false,
        .listPage = {"History register", "Registre historique"},
        .shippingPage = {"Shipping information", "Information de livraison"},
        .documentColumns = {{"Fahdra_invoice", {"Number", "Numéro"}, 10},
                            {"Fahdra_client", {"Client #", "Client"}, 10},
                            {"Fahdra_shp_nom", {"Name", "Nom"}, 30},
                            {"Fahdra_date", {"Date", "Date"}, 12, false, Qt::AlignHCenter},
                            {"Fahdra_po", {"P.O. #", "# B.C."}, 14},
                            {"Fahdra_g_total", {"Total", "Total"}, 13, false, Qt::AlignRight}},
        .lineColumns = {{"Fadeta_line_code", {"Line", "Ligne"}, 6},
                        {"Fadeta_item_code", {"Item code", "Code"}, 18},
                        {"Fadeta_desc", {"Description", "Description"}, 30},
                        {"Fadeta_qty_order", {"Order", "Cmde."}, 9},
                        {"Fadeta_qty_ship", {"Ship", "Livrée"}, 9},
                        {"Fadeta_price", {"Price", "Prix"}, 12},
                        {"Fadeta_discount", {"Disc", "Esc."}, 6},
                        {"Fadeta_total", {"Total", "Total"}, 13}},
        .summaryCaptions = {{{"Sub-Total", "Sous total"},
                             {"G.S.T.", "T.P.S."},
                             {"P.S.T.", "T.V.P."},
                             {"Invoice Total", "Grand Total"}}},
    };
}

} // namespace

// A function-local static is built once, even with concurrent first calls, and lives to the end of
// the program, so the reference never dangles.
const RegisterSide& currentRegister()
{
    static const RegisterSide side = makeCurrent();
    return side;
}

const RegisterSide& historyRegister()
{
    static const RegisterSide side = makeHistory();
    return side;
}

} // namespace tamdesk::inv
