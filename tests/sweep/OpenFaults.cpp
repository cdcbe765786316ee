/*
 * Sorts one window's test failures against a fixed list of open faults. Each failed result that a
 * listed fault names is absorbed; any other failure is raised again. Each listed fault is then
 * printed as open if it named a failure, or as possibly mended if it belongs to this window and
 * named nothing.
 */
#include "OpenFaults.h"

#include <gtest/gtest.h>

#include <iostream>
#include <vector>

namespace tamdesk::test {

namespace {

struct OpenFault {
    const char* window; // "*" for every window
    const char* seen;   // a piece of the failure line
    const char* what;
    const char* alsoSeen = nullptr; // another piece of it, where one is not enough
};

const std::vector<OpenFault> openFaults = {
    {"mz42", "Client_code refused then typed over",
     "once the invoice has lines the client's code turns read-only only as it is entered: the keys typed into it are lost"},
};

bool names(const OpenFault& fault, const std::string& window, const std::string& failure)
{
    // A fault names a failure only if its window matches, or is "*", and the message contains
    // `seen` and, when set, `alsoSeen`.
    return (std::string(fault.window) == "*" || fault.window == window) && failure.find(fault.seen) != std::string::npos
           && (!fault.alsoSeen || failure.find(fault.alsoSeen) != std::string::npos);
}

} // namespace

void reportAgainstOpenFaults(const std::string& window, const testing::TestPartResultArray& results)
{
    // seen[f] records whether fault f named any failure in this run.
    std::vector<bool> seen(openFaults.size(), false);
    for (int i = 0; i < results.size(); ++i) {
        const testing::TestPartResult& result = results.GetTestPartResult(i);
        if (!result.failed())
            continue;
        const std::string failure = result.message();
        bool open = false;
        // There is no break, so one failure marks every fault that names it.
        for (size_t f = 0; f < openFaults.size(); ++f)
            if (names(openFaults[f], window, failure)) {
                open = true;
                seen[f] = true;
            }
        // Raised again at the failure's own file and line, so the report points to the check; a
        // null file name becomes "".
        if (!open)
            ADD_FAILURE_AT(result.file_name() ? result.file_name() : "", result.line_number()) << failure;
    }
    for (size_t f = 0; f < openFaults.size(); ++f) {
        // A "*" fault never prints "mended?", because "*" never equals a real window.
        if (seen[f])
            std::cout << "[ open     ] " << window << ": " << openFaults[f].what << std::endl;
        else if (openFaults[f].window == window)
            std::cout << "[ mended?  ] " << window << ": not seen: " << openFaults[f].what << std::endl;
    }
}

} // namespace tamdesk::test
