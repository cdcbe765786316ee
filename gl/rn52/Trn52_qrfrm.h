#pragma once
// Trn52_qrfrm: the printed reconciliation, built from one computed reconciliation: the header with
// the period and the statement date, the amounts and the difference on the first page, then the
// items still in circulation grouped by type with a sum under each group.
#include "ReconciliationRules.h"

#include "report/MemorySource.h"
#include "report/ReportDefinition.h"

namespace tamdesk::gl {

struct ReconciliationHeader {
    QString companyName;
    QString userName;
    QString period;        // as typed
    QString statementDate; // as typed
    bool neutralCheques = false; // "Checks in circulation" (the US English label)
};

class Trn52_qrfrm {
public:
    Trn52_qrfrm(const Reconciliation& reconciliation, const ReconciliationHeader& header);
    Trn52_qrfrm(const Trn52_qrfrm&) = delete;
    Trn52_qrfrm& operator=(const Trn52_qrfrm&) = delete;

    report::ReportDefinition QuickRep1{QStringLiteral("Trn52_qrfrm")};

private:
    void buildHeader(const ReconciliationHeader& header);
    void buildAmounts(const Reconciliation& reconciliation, bool neutralCheques);
    void buildGroups();

    report::MemorySource Query1;
};

// The name of an item type as the report heads its group; another type has none.
QString itemTypeName(int type);

} // namespace tamdesk::gl
