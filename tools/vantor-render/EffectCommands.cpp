/*
 * Draws effects without a window, to write one as a PNG, time its passes against a plain quad or
 * list what the effect scene loads. A command opens a Session, builds the effect through
 * makeEffect and draws into a Target. The Session comes first and has to outlive the others, since
 * it holds the GL context, its lock and the render services; declared first among them, it is
 * destroyed last. A frame advances the effect's time once and then draws, possibly more than once
 * while textures load. The two functions taking a name or an effect open no Session and rely on
 * the caller's context.
 */
#include "EffectCommands.h"

#include <GLES2/gl2.h>

#include <charconv>
#include <cstdio>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "PictureFile.h"
#include "StillPictureSource.h"
#include "app/scenes/LoadEffectsScene.h"
#include "capture/sources/SourceHandler.h"
#include "engine/effect/EffectMods.h"
#include "engine/effect/MultiEffect.h"
#include "engine/effect/NormalEffect.h"
#include "engine/effect/StandardEffect.h"
#include "engine/layers/Frame.h"
#include "engine/render/RenderPassServices.h"
#include "engine/render/Shader.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/gl/GLContext.h"
#include "platform/gl/GLLock.h"
#include "platform/media/ImageCodec.h"

namespace {

constexpr int exitOk = 0;
constexpr int exitFailure = 1;
constexpr int exitUsage = 2;
// A frame of the display link.
constexpr float frameSeconds = 1.0f / 60.0f;
// Limit for either side given with --size.
constexpr int largestSide = 8192;

struct Options {
    std::string effect;
    // Index into a group's effects; 0 keeps the one the group's own setup chose.
    int child = 0;
    // Zero means not given, and the Session then takes the picture's size.
    int width = 0, height = 0;
    int frames = 1;
    // Kept in the order given, so a key named twice is set twice, the later value last.
    std::vector<std::pair<std::string, float>> mods;
    std::string in, out;
    // A frame's restore key, or else a string a frame can be created from; empty draws no frame.
    std::string frame;
};

int fail(std::string_view message, int status = exitFailure) {
    std::cerr << "vantor-render: " << message << "\n";
    return status;
}

// The whole text has to be the number: "12px" stops at the p and is refused, as are an empty text
// and a value too large for T.
template <class T>
bool parseNumber(std::string_view text, T& value) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// "1280x720" splits at the first x. In "1x2x3" the rest, "2x3", is not a whole number, so it
// fails. The outputs may already be written when the answer is false, so callers use them only on
// success.
bool parseSize(std::string_view text, int& width, int& height) {
    const auto x = text.find('x');
    return x != std::string_view::npos && parseNumber(text.substr(0, x), width) &&
           parseNumber(text.substr(x + 1), height) && width > 0 && height > 0 && width <= largestSide &&
           height <= largestSide;
}

// Reads "hue=1,fade=0.5" item by item. An empty text or a trailing comma is accepted, but an empty
// item between two commas has no equals sign and fails. Names are not checked here; an unknown one
// is reported by applyMod when the effect is made.
bool parseMods(std::string_view text, std::vector<std::pair<std::string, float>>& mods) {
    while (!text.empty()) {
        const auto comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        const auto equals = item.find('=');
        float value = 0;
        if (equals == std::string_view::npos || !parseNumber(item.substr(equals + 1), value)) return false;
        mods.emplace_back(std::string(item.substr(0, equals)), value);
        // Without a comma this was the last item, and the empty view ends the loop.
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    }
    return true;
}

// Answers the exit status of a usage problem, or nullopt when the options are complete.
std::optional<int> parseOptions(std::span<char* const> arguments, Options& options, bool needOut) {
    // The effect name is positional and has to come first; everything after it is read as pairs of
    // option and value.
    if (arguments.empty()) return fail("give an effect name", exitUsage);
    options.effect = arguments[0];
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string_view option = arguments[i];
        // Every option takes a value, so this is tested before the name is known: an unknown
        // option at the very end is reported as needing a value.
        if (i + 1 >= arguments.size()) return fail(std::string(option) + " needs a value", exitUsage);
        const std::string_view value = arguments[++i];
        bool ok = true;
        if (option == "--child")
            ok = parseNumber(value, options.child) && options.child >= 0;
        else if (option == "--size")
            ok = parseSize(value, options.width, options.height);
        else if (option == "--frames")
            ok = parseNumber(value, options.frames) && options.frames > 0;
        else if (option == "--mods")
            ok = parseMods(value, options.mods);
        else if (option == "--in")
            options.in = value;
        else if (option == "--out")
            options.out = value;
        else if (option == "--frame")
            options.frame = value;
        else
            return fail("unknown option " + std::string(option), exitUsage);
        if (!ok) return fail("bad value for " + std::string(option) + ": " + std::string(value), exitUsage);
    }
    // Rendering needs both files. The benchmark passes false, because it writes no picture and can
    // draw the test card.
    if (needOut && (options.in.empty() || options.out.empty())) return fail("--in and --out are needed", exitUsage);
    return std::nullopt;
}

// Answers false for a key it does not know and leaves the adjustments as they were.
bool applyMod(EffectMods& mods, const std::string& key, float value) {
    using Setter = void (EffectMods::*)(float);
    static const std::map<std::string, Setter, std::less<>> setters = {
        {"brightness", &EffectMods::setBrightness}, {"contrast", &EffectMods::setContrast},
        {"saturation", &EffectMods::setSaturation}, {"exposure", &EffectMods::setExposure},
        {"highlight", &EffectMods::setHighlight},   {"shadow", &EffectMods::setShadow},
        {"temperature", &EffectMods::setTemperature}, {"hue", &EffectMods::setHue},
        {"fade", &EffectMods::setFade},             {"speedAdjust", &EffectMods::setSpeedAdjust},
        {"zoom", &EffectMods::setZoom},             {"vignetteValue", &EffectMods::setVignetteValue},
        {"blurValue", &EffectMods::setBlurValue},
    };
    // Takes an integer, so its setter does not fit the table's member pointer type. The fraction
    // is dropped: 2.7 becomes 2.
    if (key == "blurType") {
        mods.setBlurType(static_cast<std::int32_t>(value));
        return true;
    }
    auto found = setters.find(key);
    if (found == setters.end()) return false;
    (mods.*(found->second))(value);
    return true;
}

// The class name and the argument of a spec string "Name(argument)".
std::pair<std::string, std::optional<std::string>> splitSpec(const std::string& spec) {
    // The first opening bracket counts, so "A(b(c))" gives the name A and the argument "b(c)".
    const auto open = spec.find('(');
    // An empty spec has no bracket and returns here before back() is reached, which needs at least
    // one character.
    if (open == std::string::npos || spec.back() != ')') return {spec, std::nullopt};
    // For "Blur(3)" the bracket is at 4 and the length 7, leaving 7 - 4 - 2 = 1 character.
    // "Blur()" yields an empty argument, which is still an argument and not the same as none.
    return {spec.substr(0, open), spec.substr(open + 1, spec.size() - open - 2)};
}

// A colour texture and its framebuffer, bound with the viewport over it.
class Target {
public:
    // Needs a current context, and leaves its framebuffer bound with the viewport set.
    Target(int width, int height) : width_(width), height_(height) {
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        // The null pointer reserves storage without filling it; the contents are undefined until a
        // pass clears them.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glGenFramebuffers(1, &framebuffer_);
        // Attaching works on the bound framebuffer, so binding has to come first.
        bind();
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    }
    // Deletes GL names, so the context must still be current: a Target has to go before the
    // Session it was made under.
    ~Target() {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &framebuffer_);
        glDeleteTextures(1, &texture_);
    }
    // GL answers for whichever framebuffer is bound, so ask while this one is, as right after
    // construction.
    bool complete() const { return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE; }
    void bind() const {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glViewport(0, 0, width_, height_);
    }
    // Top row first, as pictures are stored.
    platform::Image read() const {
        // Reads the bound framebuffer without binding its own, so call it while this target is
        // bound.
        platform::Image image = platform::Image::blank(width_, height_);
        std::vector<std::uint8_t> rows(image.byteCount());
        // Rows are copied as tightly packed. An alignment of 8 left set elsewhere would pad a row
        // of 3 pixels from 12 bytes to 16 and shift every row after it.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
        const std::size_t rowBytes = static_cast<std::size_t>(width_) * 4;
        // GL delivers the bottom row first. With a height of 3, picture row 0 comes from row 2
        // that was read.
        for (int y = 0; y < height_; ++y)
            std::memcpy(image.pixels.data() + static_cast<std::size_t>(y) * rowBytes,
                        rows.data() + static_cast<std::size_t>(height_ - 1 - y) * rowBytes, rowBytes);
        return image;
    }

private:
    int width_, height_;
    GLuint texture_ = 0, framebuffer_ = 0;
};

// A headless context with the shared programs, the services of the application's render passes
// and a still picture as the main source.
class Session {
public:
    // The order matters: the lock is made from the context, and the services and shared programs
    // are set up under that lock. On false, `problem` says why and the session is not to be drawn
    // with.
    bool open(const Options& options, std::string& problem) {
        context_ = platform::GLContext::create(platform::GLContext::Backend::Headless);
        if (!context_) {
            problem = "no headless GL context";
            return false;
        }
        // Held until the session ends, so the commands take no lock of their own.
        lock_.emplace(*context_);
        services_ = std::make_unique<RenderPassServices>(context_);
        Shader::loadSharedShaders();
        std::optional<platform::Image> picture;
        if (!options.in.empty()) {
            picture = readPictureFile(options.in, problem);
            if (!picture) return false;
        } else {
            picture = testCard();
        }
        source_ = std::make_shared<StillPictureSource>(*picture);
        // The handler is shared by the process, so the destructor has to take this source out
        // again.
        SourceHandler::theHandler()->setMainSource(source_);
        width_ = options.width > 0 ? options.width : picture->width;
        height_ = options.height > 0 ? options.height : picture->height;
        return true;
    }
    // This body runs before the members are destroyed, so the source is let go with the context
    // and its lock still in place. If open failed before making a source, the handler is left
    // untouched.
    ~Session() {
        if (source_) SourceHandler::theHandler()->setMainSource(nullptr);
        source_.reset();
    }

    const std::shared_ptr<StillPictureSource>& source() const { return source_; }
    const RenderPassServices& services() const { return *services_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    static platform::Image testCard() {
        // Red rises from left to right and green from top to bottom, which shows a mirrored or
        // flipped drawing at once; blue adds a checkerboard of 40 pixel squares. At x = 320 red is
        // 320 * 255 / 640 = 127.
        platform::Image card = platform::Image::blank(640, 360);
        for (int y = 0; y < card.height; ++y)
            for (int x = 0; x < card.width; ++x) {
                std::uint8_t* p = card.pixel(x, y);
                p[0] = static_cast<std::uint8_t>(x * 255 / card.width);
                p[1] = static_cast<std::uint8_t>(y * 255 / card.height);
                p[2] = static_cast<std::uint8_t>(((x / 40) + (y / 40)) % 2 * 255);
                p[3] = 255;
            }
        return card;
    }

    // Members are destroyed from the last to the first: the services go while the lock is held,
    // and the lock goes before the session's hold on the context.
    std::shared_ptr<platform::GLContext> context_;
    std::optional<platform::GLLock> lock_;
    std::unique_ptr<RenderPassServices> services_;
    std::shared_ptr<StillPictureSource> source_;
    int width_ = 0, height_ = 0;
};

// Goes from name to ready effect in steps: create, size, shader, setup, child, flags, adjustments.
// Answers nullptr with `problem` set as soon as one of them fails.
std::shared_ptr<Effect> makeEffect(const Options& options, int width, int height, std::string& problem) {
    const auto [className, argument] = splitSpec(options.effect);
    auto& registry = platform::ClassRegistry::shared();
    if (!registry.isKindOfClass(className, "Effect")) {
        problem = "no effect named " + className;
        return nullptr;
    }
    // A class with variants is drawn as the group the effect list makes of it.
    const bool group = !argument && LoadEffectsScene::isGroupClass(className);
    // An argument in the spec rules out the group: a class with variants given as "Name(argument)"
    // is made as that class itself and set up with the argument.
    auto effect = registry.createAs<Effect>(group ? "MultiEffect" : className);
    if (!effect) {
        problem = className + " cannot be made by name";
        return nullptr;
    }
    // Only a group has children to choose from, so another class is refused here before any setup.
    if (options.child != 0 && !group) {
        problem = className + " has no child " + std::to_string(options.child);
        return nullptr;
    }
    effect->setUniqueName(className);
    const platform::Size size{static_cast<float>(width), static_cast<float>(height)};
    effect->setSize(size);
    effect->setFullSize(size);
    effect->setStableSize(size);
    effect->setScaleFactor(1);
    effect->setStableScaleFactor(1);
    effect->createShader();
    if (group)
        effect->setupWithArg(className);
    else if (argument)
        effect->setupWithArg(*argument);
    else
        effect->setup();
    // The children can be counted only now, after setupWithArg has run on the group.
    if (auto multi = std::dynamic_pointer_cast<MultiEffect>(effect); multi && options.child != 0) {
        // With three children the indexes 0 to 2 are valid and 3 is refused.
        if (options.child >= static_cast<int>(multi->effects().size())) {
            problem = className + " has no child " + std::to_string(options.child);
            return nullptr;
        }
        multi->setCurrentEffect(multi->effects()[static_cast<std::size_t>(options.child)]);
    }
    // Looked up by the class asked for, so a group gets the flags of its class and not those of
    // MultiEffect.
    if (auto flags = LoadEffectsScene::flagsForName(className)) effect->setFlags(*flags);
    // The whole spec, argument included, unlike the unique name, which is the class name alone.
    effect->setRestoreKey(options.effect);
    effect->setFullScreen(true);
    auto mods = std::make_shared<EffectMods>();
    for (const auto& [key, value] : options.mods)
        if (!applyMod(*mods, key, value)) {
            problem = "unknown adjustment " + key;
            return nullptr;
        }
    effect->setEffectMods(mods);
    return effect;
}

// Shared by drawPass and drawEffectPass, so an effect is drawn with the same settings for either
// caller.
void drawEffect(Effect& effect) {
    effect.setSourceTextureUnit(0);
    effect.processWithEmbed(true, false, true, true);
}

// One pass as the effect scene draws it full screen.
void drawPass(Effect& effect, const Target& target, const StillPictureSource& source, Frame* overlay) {
    RenderPassServices::beginPass();
    // Clearing and drawing go to the bound framebuffer, so the target is bound again for every
    // pass.
    target.bind();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    source.bindTexture();
    drawEffect(effect);
    // Drawn after the effect so that it lies over it, with its size taken from the effect each
    // time.
    if (overlay) {
        overlay->copySizeFrom(effect);
        overlay->draw();
    }
    // Vertex arrays left enabled would carry over into the next pass. OpenGL ES 2 guarantees at
    // least 8 attributes, so these indexes are valid on every implementation.
    for (GLuint index = 0; index < 8; ++index) glDisableVertexAttribArray(index);
}

// Frame `frame` of the effect, drawn again once the textures it asked for have loaded.
void drawFrame(const Session& session, Effect& effect, const Target& target, std::int64_t frame,
               Frame* overlay = nullptr) {
    // Stands outside the callback so that drawing again after a load repeats the same moment
    // instead of moving the effect on.
    effect.advanceTime(frameSeconds, frame);
    session.services().drawWithTexturesLoaded([&] { drawPass(effect, target, *session.source(), overlay); });
}

bool writePng(const platform::Image& image, const std::string& path, std::string& problem) {
    std::string error;
    // Encoding is finished before the path is touched, so a failure here leaves an existing file
    // as it was.
    auto png = platform::ImageCodec::encodePng(image, &error);
    if (!png) {
        problem = error;
        return false;
    }
    if (!platform::writeFileAtomically(path, std::string_view(reinterpret_cast<const char*>(png->data()), png->size()))) {
        problem = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace

// The name may carry an argument, as in "Name(argument)"; child and adjustments stay at their
// defaults. The caller provides the current GL context.
std::shared_ptr<Effect> makeEffectByName(const std::string& name, int width, int height, std::string& problem) {
    Options options;
    options.effect = name;
    return makeEffect(options, width, height, problem);
}

// Draws into the framebuffer and with the source texture the caller has bound; unlike drawPass it
// neither clears nor waits for textures.
void drawEffectPass(Effect& effect, std::int64_t frame) {
    effect.advanceTime(frameSeconds, frame);
    drawEffect(effect);
}

int listCommand(std::span<char* const> arguments) {
    if (!arguments.empty()) return fail("--list takes no arguments", exitUsage);
    // The effect list as the application loads it, from the plain effect ahead of the registry's:
    // flags, the number of children of a group, the name.
    Options options;
    // The options are empty, so the session shows the test card.
    Session session;
    std::string problem;
    if (!session.open(options, problem)) return fail(problem);
    auto loader = std::make_shared<LoadEffectsScene>();
    loader->setFallbackBounds({320, 240});
    // Bound by its constructor, which gives the loader's drawing a framebuffer in a context
    // without a window.
    Target target(320, 240);
    while (!loader->done()) loader->draw();
    for (const std::shared_ptr<Effect>& effect : Effect::effects()) {
        const auto multi = std::dynamic_pointer_cast<MultiEffect>(effect);
        char line[64];
        // The temporary string lives until the end of this call, so its c_str() is valid while the
        // line is formatted. An effect that is no group gets five blanks, which keeps the names in
        // one column.
        std::snprintf(line, sizeof line, "0x%05x %5s  ", static_cast<unsigned>(effect->flags()),
                      multi ? std::to_string(multi->effects().size()).c_str() : "");
        // Effects without a unique name are listed by their class.
        std::cout << line << (effect->uniqueName().empty() ? effect->className() : effect->uniqueName()) << "\n";
    }
    return exitOk;
}

int effectCommand(std::span<char* const> arguments) {
    Options options;
    if (auto status = parseOptions(arguments, options, true)) return *status;
    Session session;
    std::string problem;
    if (!session.open(options, problem)) return fail(problem);
    // Declared after the session, so it is released while the context still exists.
    auto effect = makeEffect(options, session.width(), session.height(), problem);
    if (!effect) return fail(problem);
    Target target(session.width(), session.height());
    if (!target.complete()) return fail("cannot make a " + std::to_string(session.width()) + "x" +
                                        std::to_string(session.height()) + " framebuffer");
    std::shared_ptr<Frame> overlay;
    if (!options.frame.empty()) {
        // An existing frame with this key wins; only without one is the text taken as a
        // description to create a frame from.
        overlay = Frame::frameByRestoreKey(options.frame);
        if (!overlay) overlay = Frame::createFrameFromString(options.frame);
        if (!overlay) return fail("no frame " + options.frame);
    }
    // Each pass clears the target, so only the last frame reaches the file; the earlier ones move
    // the effect's time on. With --frames 60 it has advanced by 60 / 60 = 1 second.
    for (int frame = 1; frame <= options.frames; ++frame) drawFrame(session, *effect, target, frame, overlay.get());
    if (!writePng(target.read(), options.out, problem)) return fail(problem);
    return exitOk;
}

int benchCommand(std::span<char* const> arguments) {
    Options options;
    // Set ahead of parsing so that --frames still overrides it.
    options.frames = 100;
    if (auto status = parseOptions(arguments, options, false)) return *status;
    // Without --size the benchmark uses this fixed size even when --in names a picture, so results
    // compare across inputs.
    if (options.width == 0) {
        options.width = 1280;
        options.height = 720;
    }
    Session session;
    std::string problem;
    if (!session.open(options, problem)) return fail(problem);
    auto effect = makeEffect(options, session.width(), session.height(), problem);
    Options plainOptions = options;
    plainOptions.effect = "StandardEffect";
    // The baseline is drawn without the adjustments given for the effect.
    plainOptions.mods.clear();
    auto plain = makeEffect(plainOptions, session.width(), session.height(), problem);
    if (!effect || !plain) return fail(problem);
    Target target(session.width(), session.height());
    struct Measured {
        double secondsPerPass;
        std::size_t texturesAfterFirst, texturesAfterLast;
    };
    // The first pass, untimed, waits for what the effect loads; a pass that leaves GL textures
    // behind shows in the counts after the first and the last. Each timed pass lasts until the
    // renderer has finished it, as vantor-bench times them: otherwise a plain pass overlaps the next
    // and only passes that sample their own drawing pay in full.
    auto measure = [&](Effect& timed) {
        // Goes through drawFrame because that one waits for textures; the timed passes call
        // drawPass directly and leave the waiting out.
        drawFrame(session, timed, target, 0);
        const std::size_t first = session.services().liveTextureCount();
        double seconds = 0;
        for (int frame = 1; frame <= options.frames; ++frame) {
            // Finishes work still queued before the clock starts, so it is not charged to this
            // pass.
            glFinish();
            const auto start = std::chrono::steady_clock::now();
            // Inside the timed span: work an effect does while its time advances counts towards
            // the pass.
            timed.advanceTime(frameSeconds, frame);
            drawPass(timed, target, *session.source(), nullptr);
            glFinish();
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        // The mean over the timed passes; parseOptions has refused a frame count below 1, so the
        // division holds.
        return Measured{seconds / options.frames, first, session.services().liveTextureCount()};
    };
    const Measured measured = measure(*effect);
    // Only the time is kept from the plain effect; the texture counts printed belong to the effect
    // under test.
    const double plainTime = measure(*plain).secondsPerPass;
    const double effectTime = measured.secondsPerPass;
    // An effect at 2 ms against a plain quad at 0.5 ms prints a ratio of 4. A plain time of zero
    // prints 0 instead of dividing by it.
    std::cout << options.effect << " " << session.width() << "x" << session.height() << ": "
              << effectTime * 1000.0 << " ms per pass, plain quad " << plainTime * 1000.0 << " ms, ratio "
              << (plainTime > 0 ? effectTime / plainTime : 0.0) << ", GL textures " << measured.texturesAfterFirst
              << " after the first pass, " << measured.texturesAfterLast << " after the last\n";
    return exitOk;
}
