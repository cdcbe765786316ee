/*
 * Wraps the banner library. bind loads it and looks up its entry points, start hands the strip's
 * window to Initialize and may then start messaging, and setBannerBounds sizes the strip to a
 * banner shape.
 */
#include "TAdvertisement.h"

namespace tamdesk::launcher::desktop {

TAdvertisement::TAdvertisement(std::filesystem::path libraryFolder, QWidget* parent)
    : QWidget(parent), library_(QString::fromStdString((libraryFolder / "lusket").string()))
{
    setObjectName(QStringLiteral("Advertisement"));
    setCursor(Qt::PointingHandCursor);
    resize(bannerSize(shape_));
}

TAdvertisement::~TAdvertisement()
{
    if (library_.isLoaded())
        library_.unload();
}

void TAdvertisement::setBannerBounds(int left, int top, int width)
{
    // The width only chooses the shape; the strip takes that shape's size, not the width given.
    shape_ = snapBanner(width);
    setGeometry(QRect(QPoint(left, top), bannerSize(shape_)));
}

// Every entry point must be there, also the three the launcher never calls.
bool TAdvertisement::bind()
{
    if (!library_.isLoaded() && !library_.load())
        return false;
    initialize_ = reinterpret_cast<Initialize>(library_.resolve("Initialize"));
    startMessaging_ = reinterpret_cast<StartMessaging>(library_.resolve("StartMessaging"));
    // If any entry point is missing, the library is unloaded and both pointers are cleared, so
    // start never calls into a half-bound library.
    const bool whole = initialize_ && startMessaging_ && library_.resolve("SetThrottle") &&
                       library_.resolve("SetProxy") && library_.resolve("SetOffline");
    if (!whole) {
        library_.unload();
        initialize_ = nullptr;
        startMessaging_ = nullptr;
    }
    return whole;
}

bool TAdvertisement::start()
{
    if (!bind() || started_)
        return false;
    const auto window = std::uint32_t(winId());
    // Success is read from the low 16 bits of each result. Messaging starts only when
    // initialization succeeded and AutoStartMessaging is set. A call after a successful start
    // returns false without calling the library again.
    started_ = (initialize_(window, SoftwareID, Version, bannerSizeCode(shape_.size), OfflineOnly ? 1 : 0) & 0xffff) != 0;
    if (AutoStartMessaging)
        started_ = started_ && (startMessaging_(SoftwareID) & 0xffff) != 0;
    return started_;
}

} // namespace tamdesk::launcher::desktop
