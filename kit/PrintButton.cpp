/*
 * Builds a print request: with set-up, the printer is left to the dialog; otherwise Link_printer's
 * whole number picks it, and -1 means it is not one.
 */
#include "kit/PrintButton.h"

#include "kit/core/WholeNumber.h"

namespace tamdesk::kit {

report::PrintRequest printButtonRequest(const TLinkSection& link, bool showSetUp)
{
    report::PrintRequest request;
    request.showSetUp = showSetUp;
    if (!showSetUp)
        request.printerIndex = kitcore::wholeInt(QString::fromStdString(link.Link_printer)).value_or(-1);
    return request;
}

} // namespace tamdesk::kit
