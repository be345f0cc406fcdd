// Vantor's process entry: seeds the random generator, opens the window (or
// runs headless), and runs the main loop until a quit request.
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string_view>

#include "app/TestPicture.h"
#include "engine/render/Numeric.h"
#include "platform/gl/DrawableLayer.h"
#include "platform/gl/GLContext.h"
#include "platform/gl/Window.h"
#include "platform/runloop/DisplayLink.h"
#include "platform/runloop/RunLoop.h"
#include "platform/runloop/Timer.h"

namespace {

std::atomic<bool> terminationRequested{false};

// Only sets the flag: the event timer notices it at its next turn.
void requestTermination(int) { terminationRequested = true; }

// How often the window's events are read and a termination request noticed.
constexpr double eventPollInterval = 1.0 / 120.0;

int frameLimitFromArguments(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string_view(argv[i]) == "--frames") return std::atoi(argv[i + 1]);
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    randomSeed(std::random_device{}());
    std::signal(SIGTERM, requestTermination);
    std::signal(SIGINT, requestTermination);
    const int frameLimit = frameLimitFromArguments(argc, argv);

    auto& loop = platform::RunLoop::main();
    auto context = platform::GLContext::create(platform::GLContext::Backend::Auto);
    if (!context) {
        std::fprintf(stderr, "vantor: no OpenGL ES 2.0 context\n");
        return 1;
    }

    platform::DrawableLayer layer;
    auto window = context->window();
    auto layoutLayer = [&] {
        if (window) {
            layer.setContentScale(window->contentScale());
            layer.setBounds(float(window->width()), float(window->height()));
        } else {
            layer.setBounds(1280, 800);
        }
    };
    layoutLayer();

    auto picture = std::make_unique<TestPicture>(*context, layer);
    int frames = 0;
    platform::DisplayLink displayLink([&] {
        layoutLayer();
        picture->drawFrame(frames++);
        if (frameLimit >= 0 && frames >= frameLimit) loop.stop();
    });

    auto eventTimer = platform::Timer::scheduled(eventPollInterval, true, [&] {
        if (window) window->pollEvents();
        if (terminationRequested || (window && window->quitRequested())) loop.stop();
    });

    loop.run();
    eventTimer->invalidate();
    displayLink.invalidate();
    picture.reset();
    loop.discardPending();
    std::printf("vantor: %d frames\n", frames);
    return 0;
}
