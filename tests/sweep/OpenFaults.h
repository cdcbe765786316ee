#pragma once
// Faults the sweep finds that are not mended yet, each named by its window and a piece of its
// failure line. A failure that no open fault names fails the sweep; one that an open fault names is
// printed as open, so that the list says what is left and shrinks as each fault is mended.
#include <gtest/gtest-spi.h>

#include <string>

namespace tamdesk::test {

// Fails the test for each failure of `results` that no open fault of `window` names, prints the
// others, and names each open fault of `window` that was not seen (to be taken off the list).
void reportAgainstOpenFaults(const std::string& window, const testing::TestPartResultArray& results);

} // namespace tamdesk::test
