// The banner strip: its sizes, an empty strip without the library, and switching it off and on.
#include "LauncherFixture.h"

#include "app/desktop/BannerRules.h"
#include "app/desktop/TAdvertisement.h"
#include "app/desktop/TDesktop.h"

#include "settings/Settings.h"

#include <QAction>

#include <dlfcn.h>

namespace tamdesk::launcher::test {
namespace {

using desktop::AdSize;

// Widths below 180 give 120x60. From 180 to 323 the size is still 120x60 but with the sidebar,
// which widens it to 240x60. From 324 to 527 the size is 468x60, and 528 and up add the sidebar
// for 588x60. The sidebar adds 120 pixels in both shapes.
TEST(BannerRules, ARequestedWidthSnapsToOneOfFourShapes)
{
    struct Case { int width; AdSize size; bool sidebar; QSize snapped; };
    const Case cases[] = {
        {100, AdSize::ad120x60, false, {120, 60}}, {179, AdSize::ad120x60, false, {120, 60}},
        {180, AdSize::ad120x60, true, {240, 60}},  {323, AdSize::ad120x60, true, {240, 60}},
        {324, AdSize::ad468x60, false, {468, 60}}, {468, AdSize::ad468x60, false, {468, 60}},
        {527, AdSize::ad468x60, false, {468, 60}}, {528, AdSize::ad468x60, true, {588, 60}},
    };
    for (const Case& c : cases) {
        const desktop::BannerShape shape = desktop::snapBanner(c.width);
        EXPECT_EQ(shape.size, c.size) << c.width;
        EXPECT_EQ(shape.sidebar, c.sidebar) << c.width;
        EXPECT_EQ(desktop::bannerSize(shape), c.snapped) << c.width;
    }
    EXPECT_EQ(desktop::bannerSizeCode(AdSize::ad468x60), 1);
    EXPECT_EQ(desktop::bannerSizeCode(AdSize::ad120x60), 20);
}

// With RTLD_NOLOAD, dlopen only finds a library that is already loaded. The matching dlclose drops
// the extra reference, so checking does not keep the library in memory.
int bannerCall(const char* entry)
{
    const std::string file = (moduleFolder / "lusket.so").string();
    void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle)
        return -1; // not loaded
    const int value = reinterpret_cast<int (*)()>(::dlsym(handle, entry))();
    ::dlclose(handle);
    return value;
}

// The strip keeps its 468x60 place, centred one pixel below the top, even though nothing loaded.
// It raises no message, and the menu item still offers removal.
TEST_F(LauncherFixture, WithoutTheBannerLibraryTheStripIsEmptyAndCentredAtTheTop)
{
    makeDataRoot();
    settings::write(settings::keys::bannerads, "Y");
    auto form = std::make_unique<TLogoAppForm>(settings(), dir / "bin"); // no library there
    desktop::TAdvertisement* banner = form->banner();
    ASSERT_TRUE(banner);
    EXPECT_FALSE(banner->StartedOkay());
    EXPECT_EQ(banner->size(), QSize(468, 60));
    EXPECT_EQ(banner->y(), 1);
    EXPECT_EQ(banner->x(), (form->width() - 468) / 2);
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(form->desktop().bannerItem()->text(), "Remove banner ads");
}

TEST_F(LauncherFixture, SwitchingTheBannerOffUnloadsTheLibraryAndOnStartsItAgain)
{
    makeDataRoot();
    // A lower-case "y" also switches the banner on. After the two toggles the setting is rewritten
    // as "Y".
    settings::write(settings::keys::bannerads, "y");
    auto form = std::make_unique<TLogoAppForm>(settings(), moduleFolder);
    ASSERT_TRUE(form->banner());
    EXPECT_TRUE(form->banner()->StartedOkay());
    EXPECT_EQ(bannerCall("BannerSizeCode"), 1);
    EXPECT_EQ(bannerCall("BannerSoftware"), 756);

    form->desktop().bannerItem()->trigger();
    EXPECT_FALSE(form->banner());
    // A result of -1 means the library is no longer loaded at all, not just stopped.
    EXPECT_EQ(bannerCall("BannerStarts"), -1); // unloaded
    EXPECT_EQ(settings::read(settings::keys::bannerads), "N");
    EXPECT_EQ(form->desktop().bannerItem()->text(), "Activate banner ads");

    form->desktop().bannerItem()->trigger();
    ASSERT_TRUE(form->banner());
    EXPECT_TRUE(form->banner()->StartedOkay());
    // A result of 1 shows the library was loaded again from scratch, not resumed from where it
    // was.
    EXPECT_EQ(bannerCall("BannerStarts"), 1); // a fresh load, started anew
    EXPECT_EQ(settings::read(settings::keys::bannerads), "Y");
    EXPECT_EQ(form->desktop().bannerItem()->text(), "Remove banner ads");
}

} // namespace
} // namespace tamdesk::launcher::test
