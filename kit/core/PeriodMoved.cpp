/*
 * Supplies the English and French refusal text shown when an end of month finds that its ledger
 * period was moved elsewhere.
 */
#include "PeriodMoved.h"

namespace tamdesk::kitcore {

l10n::Text periodMovedMessage()
{
    return {"Another workstation has changed the period of this module since this window was opened.  The end of "
            "month has changed nothing.",
            "Un autre poste a changé la période de ce module depuis l'ouverture de cette fenêtre.  La fin de mois "
            "n'a rien changé."};
}

} // namespace tamdesk::kitcore
