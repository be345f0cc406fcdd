#include "app/MainScenes.h"

#include "app/ZizivEzereView.h"
#include "app/scenes/SourcePreviewScene.h"

#include <mutex>

namespace {

// Until the grid exists: the main source's picture, with one page and nothing to restore.
class StandInScenes : public MainScenes {
public:
    explicit StandInScenes(const std::shared_ptr<ZizivEzereView>& view)
        : scene_(std::make_shared<SourcePreviewScene>(SourcePreviewScene::Picture::BoundTexture)) {
        scene_->setView(view);
    }
    std::shared_ptr<Scene> menuScene() const override { return scene_; }
    // The same object as menuScene, so comparing the shown scene with these two cannot tell grid
    // from effect here.
    std::shared_ptr<Scene> effectScene() const override { return scene_; }
    int pageCount() const override { return 1; }
    std::shared_ptr<platform::ScrollViewDelegate> scrollViewDelegate() const override { return nullptr; }
    void initUIWithScrollView(const std::shared_ptr<platform::ScrollView>&) override {}
    void setEffectSceneButtons(const std::shared_ptr<platform::Button>&, const std::shared_ptr<platform::Button>&) override {}
    bool backgroundButtonEnabled() const override { return false; }
    void setColor(platform::Color, int) override {}
    void encodeRestorableState(platform::KeyedArchiver&, bool) const override {}
    void restoreState(const platform::KeyedUnarchiver*) override {}

private:
    std::shared_ptr<Scene> scene_;
};

std::mutex factoryMutex;
MainScenes::Factory scenesFactory;

} // namespace

std::unique_ptr<MainScenes> MainScenes::make(std::vector<std::shared_ptr<Effect>> effects,
                                             std::shared_ptr<ZizivEzereView> view) {
    Factory factory;
    {
        std::lock_guard lock(factoryMutex);
        // Copied under the lock and called outside it: a factory that called setFactory would
        // otherwise lock the same mutex twice.
        factory = scenesFactory;
    }
    if (factory) return factory(std::move(effects), std::move(view));
    return std::make_unique<StandInScenes>(view);
}

void MainScenes::setFactory(Factory factory) {
    std::lock_guard lock(factoryMutex);
    scenesFactory = std::move(factory);
}
