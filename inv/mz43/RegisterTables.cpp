/*
 * Holds the two fixed table sets, current (fahdr and fadet) and history (fahdra and fadeta). Each
 * is built once as a function static and returned by reference. The history's margin, 10 / 25.4,
 * is 10 mm expressed in inches.
 */
#include "RegisterTables.h"

#include "report/Units.h"

namespace tamdesk::inv {

const RegisterTables& registerTables(bool current)
{
    static const RegisterTables currentTables{
        "fahdr", "fadet", "Fahdr_", "Fadet_", QStringLiteral("#,###,##0.00"), QStringLiteral("#,###,##0.00"),
        QStringLiteral("Salesrep:"),
        {"Total number of entries printed : ", "Nombres totales d'éntrées imprimées :"}, true, report::inches(0.39)};
    static const RegisterTables history{
        "fahdra", "fadeta", "Fahdra_", "Fadeta_", QStringLiteral("$#,###,##0.00"), QStringLiteral("$#,###,##0.00"),
        QStringLiteral("Salsrep:"),
        {"Total number of entries printed : ", "Nombre total d'éntré imprimées :"}, false, report::inches(10 / 25.4)};
    return current ? currentTables : history;
}

} // namespace tamdesk::inv
