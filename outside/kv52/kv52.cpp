// kv52: the end of year of accounts payable, as far as the system needs it (see EndOfYearFlag.h).
#include "outside/common/EndOfYearFlag.h"

extern "C" int ShowDllForm(tamdesk::kit::TLinkSection link)
{
    using namespace tamdesk::outside;
    return runControlRecordStep(link, endOfYearStep({"Tkv52_frm", "Ctrl_eom_ap", {"Accounts payable end of year", "Fin d'année des comptes fournisseurs"},
                                                     {"accounts payable", "comptes fournisseurs"}}));
}
