#pragma once
// The banner strip: a window of its own whose drawing is left to the outside banner library,
// loaded at run time from the program folder when it is there. Without the library, or when it
// lacks one of its entry points, the strip stays empty and nothing is said.
#include "BannerRules.h"

#include <QLibrary>
#include <QWidget>

#include <cstdint>
#include <filesystem>

namespace tamdesk::launcher::desktop {

class TAdvertisement : public QWidget {
public:
    TAdvertisement(std::filesystem::path libraryFolder, QWidget* parent = nullptr);
    ~TAdvertisement() override;

    BannerShape shape() const { return shape_; }
    // Sets the bounds, then snaps them to the banner shape the width asks for.
    void setBannerBounds(int left, int top, int width);
    int SoftwareID = 0;
    int Version = 0;
    bool OfflineOnly = false;
    bool AutoStartMessaging = true;

    // Loads the library and starts it; whether it started.
    bool start();
    bool StartedOkay() const { return started_; }
    bool libraryLoaded() const { return library_.isLoaded(); }

private:
    using Initialize = std::int32_t (*)(std::uint32_t window, std::int32_t software, std::int32_t version,
                                        std::int32_t sizeCode, std::int32_t flags);
    using StartMessaging = std::int32_t (*)(std::int32_t software);
    bool bind();

    QLibrary library_;
    Initialize initialize_ = nullptr;
    StartMessaging startMessaging_ = nullptr;
    BannerShape shape_{AdSize::ad468x60, true};
    bool started_ = false;
};

} // namespace tamdesk::launcher::desktop
