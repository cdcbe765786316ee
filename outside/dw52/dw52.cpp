// dw52: the end of year of accounts receivable, as far as the system needs it (see EndOfYearFlag.h).
#include "outside/common/EndOfYearFlag.h"

extern "C" int ShowDllForm(tamdesk::kit::TLinkSection link)
{
    using namespace tamdesk::outside;
    return runControlRecordStep(link, endOfYearStep({"Tdw52_frm", "Ctrl_eom_ar", {"Accounts receivable end of year", "Fin d'année des comptes clients"},
                                                     {"accounts receivable", "comptes clients"}}));
}
