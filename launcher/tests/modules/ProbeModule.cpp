// A module that only records the context of each call and returns -1.
#include "ModuleProbe.h"

int tamdesk::launcher::test::moduleAction(const kit::TLinkSection&)
{
    return -1;
}
