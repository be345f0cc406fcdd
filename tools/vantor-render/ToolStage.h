#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ToolOptions.h"
#include "platform/foundation/Geometry.h"
#include "platform/media/Image.h"

namespace platform {
class GLContext;
class ManualClock;
class SyntheticCamera;
class View;
}
class Effect;
class EffectScene;
class MenuScene;
class RenderPassServices;
class Source;
class ZizivEzereView;

// What every drawing command of the tool stands on, set up once and the same way for all: a
// headless GL context with the services of the application's render passes, the application's GL
// view at the size of a window, the effect grid with its effect scene, and the main source. The
// passes are the application's own: the source's display link (or camera frame) runs them on
// "SourceHandler.dispatchQueue". The clock is driven by hand, so a run is the same every time,
// except with a real webcam, which runs in real time.
//
// Main thread. The stage takes the GL lock itself where set-up needs it; callers hold none.
class ToolStage {
public:
    enum class SourceKind {
        Pictures,        // still pictures, one a frame in turn
        SyntheticCamera, // the built-in camera's back camera (front with `frontCamera`)
        V4L2Camera,      // the first webcam
        Movie,           // a movie file, played silently
    };
    struct Setup {
        PixelSize size;
        SourceKind source = SourceKind::Pictures;
        std::vector<platform::Image> pictures;
        std::filesystem::path movie;
        int syntheticCameras = 2;
        double cameraStartupDelay = 0.5;
        bool frontCamera = false;
        // Of the process-wide random generator, so that a run gives the same pictures every time.
        unsigned seed = 1;
    };

    // How often the clock moves for a display refresh.
    static constexpr double refreshSeconds = 1.0 / 60.0;

    ToolStage();
    ~ToolStage();
    ToolStage(const ToolStage&) = delete;
    ToolStage& operator=(const ToolStage&) = delete;

    // False with the reason in `problem`; a size beyond this context's largest texture is one.
    bool open(const Setup& setup, std::string& problem);
    // A small stage over the test card, for the commands that only list what the registries hold.
    bool openForListing(std::string& problem);

    // Makes an effect exactly as the application's loader makes an entry of its list ("Name" or
    // "Name(argument)"). Nothing with the reason in `problem`.
    std::shared_ptr<Effect> makeEffect(const std::string& entry, std::string& problem);
    // Every entry of the application's effect list in its order, each with its effect, or nullptr
    // when its class does not exist (yet).
    struct LoadedEntry {
        std::string entry;
        std::shared_ptr<Effect> effect;
    };
    std::vector<LoadedEntry> makeEffectList();
    // The effect grid over these effects, replacing any before; the effect scene comes with it.
    void makeGrid(const std::vector<std::shared_ptr<Effect>>& effects);
    // Shows the effect full screen in the effect scene, as the grid shows a cell's effect at the end
    // of its opening transition. Needs the grid.
    void openEffect(const std::shared_ptr<Effect>& effect);
    // Makes the grid the GL view's scene, the shown effect one of its cells (no longer open).
    void showGrid();

    // The source starts (its display link, or its capture session).
    void startSource();
    void stopSource();
    // The clock moves on by `seconds` (a real webcam's time moves by itself), the synthetic camera
    // delivers what fell due, the main run loop turns once and the queues run dry.
    void tick(double seconds);
    // The main run loop turns once and the queues run dry, the clock standing.
    void turn();
    // Renders one more pass at the current time on the render queue, as a display-link tick does.
    void displayAgain();
    // A tick whose pass is drawn again at the same time while textures it asked for come in, so
    // that a headless picture shows them as a later frame would.
    void tickWithTexturesLoaded(double seconds);
    // Draws a pass on this thread as the source's own pass would and answers how long the scene
    // took to draw, waiting for the GL to finish before and after; the clock first moves on by a
    // display refresh. For timing only: the render queue must be idle.
    double timedPass();
    // The menus and strips over the effect, off as during a picture pass or a recording.
    void setInterfaceShown(bool shown);
    // What the GL view presented last (opaque).
    platform::Image presented() const;

    bool realTime() const { return !clock_; }

    const std::shared_ptr<ZizivEzereView>& view() const { return view_; }
    const std::shared_ptr<MenuScene>& grid() const { return grid_; }
    std::shared_ptr<EffectScene> effectScene() const;
    const std::shared_ptr<Source>& source() const { return source_; }
    const std::shared_ptr<platform::GLContext>& context() const { return context_; }
    const RenderPassServices& services() const { return *services_; }

private:
    bool openBackend(const Setup& setup, std::string& problem);
    bool openView(const Setup& setup, std::string& problem);
    bool makeSource(const Setup& setup, std::string& problem);
    void drainQueues() const;

    std::shared_ptr<platform::ManualClock> clock_;
    std::shared_ptr<platform::SyntheticCamera> synthetic_;
    std::shared_ptr<platform::GLContext> context_;
    std::unique_ptr<RenderPassServices> services_;
    std::shared_ptr<ZizivEzereView> view_;
    std::shared_ptr<platform::View> host_;
    std::shared_ptr<MenuScene> grid_;
    std::shared_ptr<Source> source_;
    bool backendInstalled_ = false;
};
