#pragma once

#include <memory>

// What the source choosers ask of the main view controller besides the engine's interface (which
// has the aspect-ratio setting): switching between photo and video mode. The application installs
// its controller; until then a stand-in ignores the calls.
class ChooserHost {
public:
    virtual ~ChooserHost() = default;

    virtual void setVideoMode(bool videoMode) = 0;

    // The installed host, else the stand-in. Main thread.
    static std::shared_ptr<ChooserHost> current();
    // nullptr puts the stand-in back.
    static void install(std::weak_ptr<ChooserHost> host);
};
