/*
 * Checks what an X11 window tells the desktop about its application: the class and the icon. The
 * fixture opens the window and asks SDL for the native handles, and skips when the backend is not
 * a window or the window is not an X11 one. The test reads the properties back through Xlib and
 * compares the icon, pixel by pixel, with the resource file decoded separately.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "platform/gl/GLContext.h"
#include "platform/gl/Window.h"
#include "platform/media/BundleResources.h"
#include "platform/media/ImageCodec.h"

// X11 last: its macros (None, True, Status, …) would clash with the headers above.
#include <SDL2/SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

using platform::GLContext;

namespace {

// Opt-in like the other window tests: needs an X display and no VANTOR_HEADLESS=1.
class WindowIdentity : public ::testing::Test {
protected:
    void SetUp() override {
        if (GLContext::resolve(GLContext::Backend::Auto) != GLContext::Backend::Window)
            GTEST_SKIP() << "no display (or VANTOR_HEADLESS=1)";
        context_ = GLContext::create(GLContext::Backend::Window);
        ASSERT_NE(context_, nullptr);
        ASSERT_NE(context_->window(), nullptr);
        // SDL_GetWindowWMInfo() reads the version from the struct it is to fill and fails without
        // it, so this has to come first.
        SDL_VERSION(&info_.version);
        ASSERT_TRUE(SDL_GetWindowWMInfo(context_->window()->sdlWindow(), &info_))
            << SDL_GetError() << " (video driver " << (SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "none") << ")";
        // info is a union, and its x11 member is meaningful only for this subsystem. The accessors
        // below depend on this check.
        if (info_.subsystem != SDL_SYSWM_X11) GTEST_SKIP() << "not an X11 window";
    }

    Display* display() const { return info_.info.x11.display; }
    ::Window xWindow() const { return info_.info.x11.window; }

    std::shared_ptr<GLContext> context_;
    SDL_SysWMinfo info_{};
};

// A desktop finds the window's entry by its class, and shows the icon the window carries.
TEST_F(WindowIdentity, TheWindowReportsTheApplicationsClassAndIcon) {
    XClassHint hint{};
    ASSERT_NE(XGetClassHint(display(), xWindow(), &hint), 0);
    EXPECT_STREQ(hint.res_class, platform::Window::applicationId);
    XFree(hint.res_name);
    XFree(hint.res_class);

    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom iconAtom = XInternAtom(display(), "_NET_WM_ICON", False);
    ASSERT_EQ(XGetWindowProperty(display(), xWindow(), iconAtom, 0, LONG_MAX, False, XA_CARDINAL, &type, &format,
                                 &count, &after, &data),
              Success);
    // Takes over the buffer so that a failing ASSERT below still frees it. If there is no data the
    // pointer is null and the deleter is not called.
    std::unique_ptr<unsigned char, int (*)(void*)> owned(data, XFree);
    // Xlib returns Success even for a property that does not exist, with a format of 0, so this is
    // the check that notices a missing icon.
    ASSERT_EQ(format, 32) << "the window has no icon";
    ASSERT_GE(count, 2u);
    // Format 32 properties come as longs: width, height, then one ARGB value a pixel.
    const auto* values = reinterpret_cast<const unsigned long*>(data);
    const auto icon = platform::ImageCodec::decodeFile(
        platform::BundleResources::pathFor(platform::Window::iconResource));
    ASSERT_TRUE(icon);
    ASSERT_EQ(values[0], unsigned(icon->width));
    ASSERT_EQ(values[1], unsigned(icon->height));
    // A 32 x 32 icon, for example, gives 2 + 1024 = 1026 values. The loop below relies on this
    // count to stay inside the buffer.
    ASSERT_EQ(count, 2 + std::size_t(icon->width) * icon->height);
    int differing = 0;
    for (int y = 0; y < icon->height; ++y)
        for (int x = 0; x < icon->width; ++x) {
            const std::uint8_t* p = icon->pixel(x, y);
            // Packs RGBA bytes as ARGB: {255, 128, 0, 255} becomes 0xffff8000. Alpha is widened
            // first, because 255 << 24 does not fit in an int.
            const unsigned long argb = (unsigned long)p[3] << 24 | p[0] << 16 | p[1] << 8 | p[2];
            // A long may have 64 bits while a property value has 32, so the upper half is masked
            // off before comparing.
            differing += (values[2 + std::size_t(y) * icon->width + x] & 0xffffffffUL) != argb;
        }
    EXPECT_EQ(differing, 0) << "the window's icon is not the application's";
}

} // namespace
