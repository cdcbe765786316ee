#pragma once
// The list of clients without widgets: detailed (a block of lines per client: the address under
// the name, the dates and the taxes stacked) or summary (a line per client), for ranges of client
// codes and salesreps and a territory pattern, in code or salesrep order. It reads the clients in
// one pass as it prints, so a list of any length prints in the same memory.
#include "reportform/ReportFrame.h"

#include <QString>

#include <memory>

namespace tamdesk::db {
class Database;
}

namespace tamdesk::ar {

enum class ClientOrder { Clients, Salesmen };

struct ClientListSelection {
    QString fromClient; // empty: that end of the range is open
    QString toClient;
    QString fromSalesman;
    QString toSalesman;
    QString territory; // the territory pattern; empty: every territory
    ClientOrder order = ClientOrder::Clients;
    bool detailed = true;
};

// How the detailed list names the taxes: as the provincial and federal ones, or neutrally as tax 2
// and tax 1 (the international setting).
enum class TaxHeadings { Canadian, Neutral };

std::unique_ptr<reportform::ReportDocument> buildClientList(db::Database& company, const ClientListSelection& selection,
                                                           const reportform::ReportHeading& heading,
                                                           TaxHeadings taxes = TaxHeadings::Canadian);

} // namespace tamdesk::ar
