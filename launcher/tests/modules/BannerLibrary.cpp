// A stand-in for the outside banner library: it counts its starts and says it started.
#include <cstdint>

namespace {
int starts = 0;
std::int32_t lastSizeCode = 0;
std::int32_t lastSoftware = 0;
} // namespace

extern "C" {
std::int32_t Initialize(std::uint32_t, std::int32_t software, std::int32_t, std::int32_t sizeCode, std::int32_t)
{
    ++starts;
    lastSoftware = software;
    lastSizeCode = sizeCode;
    return 1;
}
std::int32_t StartMessaging(std::int32_t) { return 1; }
void SetThrottle() {}
void SetProxy() {}
void SetOffline() {}
// For the tests: the number of starts, the last size code and software number.
int BannerStarts() { return starts; }
int BannerSizeCode() { return lastSizeCode; }
int BannerSoftware() { return lastSoftware; }
}
