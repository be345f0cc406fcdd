#include "TakePictureCommand.h"

#include <GLES2/gl2.h>

#include <charconv>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "PictureFile.h"
#include "app/ZizivEzereView.h"
#include "app/scenes/Scene.h"
#include "capture/sources/ImageSource.h"
#include "capture/sources/SourceHandler.h"
#include "capture/writers/PictureWriter.h"
#include "engine/effect/Effect.h"
#include "engine/effect/EffectMods.h"
#include "engine/render/RenderPassServices.h"
#include "engine/render/Shader.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/gl/GLContext.h"
#include "platform/gl/GLLock.h"
#include "platform/media/Image.h"
#include "platform/media/capture/SyntheticTestPicture.h"
#include "platform/runloop/RunLoop.h"
#include "platform/runloop/SerialQueue.h"

namespace {

constexpr int exitOk = 0;
constexpr int exitFailure = 1;
constexpr int exitUsage = 2;
constexpr int largestSide = 8192;

struct TakePictureOptions {
    // Without an effect the plain picture is taken, through the same path as any effect.
    std::string effect = "NormalEffect";
    std::string source = "synthetic";
    int width = 1280, height = 720;
};

int fail(std::string_view message, int status = exitFailure) {
    std::cerr << "vantor-render: " << message << "\n";
    return status;
}

bool parseSize(std::string_view text, int& width, int& height) {
    const auto x = text.find('x');
    if (x == std::string_view::npos) return false;
    auto a = std::from_chars(text.data(), text.data() + x, width);
    auto b = std::from_chars(text.data() + x + 1, text.data() + text.size(), height);
    return a.ec == std::errc() && a.ptr == text.data() + x && b.ec == std::errc() &&
           b.ptr == text.data() + text.size() && width > 0 && height > 0 && width <= largestSide &&
           height <= largestSide;
}

std::optional<int> parseOptions(std::span<char* const> arguments, TakePictureOptions& options) {
    for (std::size_t i = 0; i < arguments.size(); i += 2) {
        const std::string_view option = arguments[i];
        if (i + 1 >= arguments.size()) return fail(std::string(option) + " needs a value", exitUsage);
        const std::string_view value = arguments[i + 1];
        if (option == "--effect") options.effect = value;
        else if (option == "--source") options.source = value;
        else if (option == "--size") {
            if (!parseSize(value, options.width, options.height))
                return fail("bad value for --size: " + std::string(value), exitUsage);
        } else
            return fail("unknown option " + std::string(option), exitUsage);
    }
    return std::nullopt;
}

// The effect over the whole picture, as the effect scene draws it.
class EffectPictureScene : public Scene {
public:
    explicit EffectPictureScene(std::shared_ptr<Effect> effect) : effect_(std::move(effect)) {}

    void draw() override {
        const platform::Size size = sceneSize();
        if (size != lastSize_) {
            effect_->setSize(size);
            effect_->setFullSize(size);
            effect_->setStableSize(size);
            lastSize_ = size;
        }
        auto source = SourceHandler::currentMainSource();
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, source ? source->textureName() : 0);
        effect_->setSourceTextureUnit(0);
        effect_->advanceTime(1.0f / 60.0f, ++frame_);
        effect_->processWithEmbed(true, false, true, true);
    }
    bool needsDepth() const override { return false; }

private:
    std::shared_ptr<Effect> effect_;
    platform::Size lastSize_;
    std::int64_t frame_ = 0;
};

std::shared_ptr<Effect> makeEffect(const std::string& name, int width, int height, std::string& problem) {
    auto& registry = platform::ClassRegistry::shared();
    if (!registry.isKindOfClass(name, "Effect")) {
        problem = "no effect named " + name;
        return nullptr;
    }
    auto effect = registry.createAs<Effect>(name);
    if (!effect) {
        problem = name + " cannot be made by name";
        return nullptr;
    }
    const platform::Size size{float(width), float(height)};
    effect->setUniqueName(name);
    effect->setSize(size);
    effect->setFullSize(size);
    effect->setStableSize(size);
    effect->setScaleFactor(1);
    effect->setStableScaleFactor(1);
    effect->createShader();
    effect->setup();
    effect->setRestoreKey(name);
    effect->setFullScreen(true);
    effect->setEffectMods(std::make_shared<EffectMods>());
    return effect;
}

// The album file on standard output; what went wrong, and why, on standard error. A picture that
// reached the album but not the photo library is printed, and still fails the command.
int report(const PictureWriter::PictureFiles& written) {
    if (!written.file) {
        const std::string& why = written.reason.empty() ? written.error : written.reason;
        return fail("the picture could not be written" + (why.empty() ? std::string() : ": " + why));
    }
    std::cout << written.file->string() << "\n";
    if (written.libraryCopyError)
        return fail("the picture is in the album, but it could not be copied into the photo library: " +
                    written.libraryCopyError.message());
    return exitOk;
}

} // namespace

int takePictureCommand(std::span<char* const> arguments) {
    TakePictureOptions options;
    if (auto status = parseOptions(arguments, options)) return *status;

    auto context = platform::GLContext::create(platform::GLContext::Backend::Headless);
    if (!context) return fail("no headless GL context");
    const RenderPassServices services(context);
    // Held for the set-up only: the display link's passes take it on the render queue.
    std::optional<platform::GLLock> lock(std::in_place, *context);
    Shader::loadSharedShaders();

    auto view = std::make_shared<ZizivEzereView>();
    view->setContext(context);
    view->setBounds(platform::Rect::make(0, 0, float(options.width), float(options.height)));
    view->awakeFromNib();

    std::optional<platform::Image> picture;
    if (options.source == "synthetic") {
        picture = platform::SyntheticTestPicture::image(options.width, options.height, 0);
    } else {
        std::string problem;
        picture = readPictureFile(options.source, problem);
        if (!picture) return fail(problem);
    }
    auto source = std::make_shared<ImageSource>();
    source->setView(view);
    source->loadImage(*picture, platform::Rect::make(0, 0, 1, 1));
    SourceHandler::theHandler()->setMainSource(source);

    std::string problem;
    auto effect = makeEffect(options.effect, options.width, options.height, problem);
    if (!effect) return fail(problem);
    view->setScene(std::make_shared<EffectPictureScene>(effect));

    bool answered = false;
    PictureWriter::PictureFiles written;
    ZizivEzereView::setPictureWriterFactory([&] {
        auto writer = std::make_shared<PictureWriter>();
        writer->setWrittenHandler([&](const PictureWriter::PictureFiles& files) {
            answered = true;
            written = files;
        });
        return writer;
    });

    lock.reset();
    source->start();
    // Before the shutter is pressed the live picture has shown, with every texture it needs.
    services.drawWithTexturesLoaded([&] { source->display(); });
    view->takePicture();
    // The picture pass, then the writer's answer: a turn of the main thread, the queue's write and
    // one more turn. Display-link ticks may add ordinary passes meanwhile.
    source->display();
    for (int turn = 0; turn < 8 && !answered; ++turn) {
        platform::RunLoop::main().runOnce();
        PictureWriter::pictureTakingQueue().drain();
    }
    platform::RunLoop::main().runOnce();
    source->stop();
    auto handler = SourceHandler::theHandler();
    handler->dispatchQueue().drain();
    handler->startStopQueue().drain();
    handler->setMainSource(nullptr);
    source->setView(nullptr);
    ZizivEzereView::setPictureWriterFactory(nullptr);
    {
        platform::GLLock cleanup(*context);
        view->deleteFramebuffer();
    }
    platform::RunLoop::main().discardPending();

    return report(written);
}
