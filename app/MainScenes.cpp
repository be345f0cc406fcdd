#include "app/MainScenes.h"

#include "app/ZizivEzereView.h"
#include "app/scenes/Scene.h"
#include "capture/sources/Source.h"
#include "capture/sources/SourceHandler.h"
#include "engine/render/Matrix.h"
#include "engine/render/Shader.h"
#include "engine/render/VertexAttribTable.h"

#include <GLES2/gl2.h>

#include <mutex>

namespace {

// The picture the pass left on texture unit 0, over the whole target: a camera converts its frame
// into a texture of its own and binds it there, so the source's own texture name may be stale.
class StandInPreviewScene : public Scene {
public:
    void draw() override {
        if (!Shader::simpleTextureShader()) Shader::loadSharedShaders();
        auto shader = Shader::simpleTextureShader();
        if (!shader || shader->program() == 0) return;
        auto source = SourceHandler::currentMainSource();
        shader->useProgram();
        glUniform1i(shader->uniformWithNameQuiet("s_texture"), 0);
        const Mat4 matrix = mat4Identity();
        const Mat3 identity = mat3Identity();
        glUniformMatrix4fv(shader->uniformWithNameQuiet("matrix"), 1, GL_FALSE, matrix.data());
        glUniformMatrix3fv(shader->uniformWithNameQuiet("textureBaseMatrix"), 1, GL_FALSE, identity.data());
        glUniformMatrix3fv(shader->uniformWithNameQuiet("textureEffectMatrix"), 1, GL_FALSE, identity.data());
        // Texture row 0 is the top of the picture; picture and recording targets are upside down.
        static const float positions[8] = {-1, -1, -1, 1, 1, -1, 1, 1};
        static const float upright[8] = {0, 1, 0, 0, 1, 1, 1, 0};
        static const float flipped[8] = {0, 0, 0, 1, 1, 0, 1, 1};
        const bool upsideDown = source && source->yFlip() < 0;
        const int position = shader->attributeWithNameQuiet("position");
        const int tcoord = shader->attributeWithNameQuiet("tcoord");
        enableVertexAttribArray(position);
        enableVertexAttribArray(tcoord);
        if (position >= 0) glVertexAttribPointer(GLuint(position), 2, GL_FLOAT, GL_FALSE, 0, positions);
        if (tcoord >= 0) glVertexAttribPointer(GLuint(tcoord), 2, GL_FLOAT, GL_FALSE, 0, upsideDown ? flipped : upright);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
    bool needsDepth() const override { return false; }
};

// Until the grid exists: the main source's picture, with one page and nothing to restore.
class StandInScenes : public MainScenes {
public:
    explicit StandInScenes(const std::shared_ptr<ZizivEzereView>& view) : scene_(std::make_shared<StandInPreviewScene>()) {
        scene_->setView(view);
    }
    std::shared_ptr<Scene> menuScene() const override { return scene_; }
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
        factory = scenesFactory;
    }
    if (factory) return factory(std::move(effects), std::move(view));
    return std::make_unique<StandInScenes>(view);
}

void MainScenes::setFactory(Factory factory) {
    std::lock_guard lock(factoryMutex);
    scenesFactory = std::move(factory);
}
