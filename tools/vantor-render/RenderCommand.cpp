// `render`: the effect over the pictures through the application's effect scene, on the scene clock
// at --fps, with the input events played into the GL view between passes; the output is what the
// shutter would take of the last pass, or the effect's grid cell or strip item.
#include <algorithm>
#include <cmath>
#include <iostream>

#include "ClearColorBackground.h"
#include "Commands.h"
#include "InputPlayer.h"
#include "OptionValues.h"
#include "OutputPicture.h"
#include "PictureFile.h"
#include "ShownEffect.h"
#include "ToolStage.h"
#include "app/ZizivEzereView.h"
#include "app/scenes/EffectScene.h"
#include "app/scenes/MenuScene.h"
#include "app/scenes/PreviewMenu.h"
#include "capture/sources/Source.h"
#include "engine/effect/EffectMods.h"
#include "engine/effect/MultiEffect.h"
#include "engine/effect/PreviewItem.h"
#include "engine/render/Numeric.h"
#include "platform/media/Image.h"

namespace {

// Times within this of a pass's time count as that pass's.
constexpr double sameTime = 1e-9;

// A variant strip slides in over its first second.
constexpr double stripArrival = 1.0;

int passCount(const RenderOptions& options, const InputPlayer& player) {
    if (options.frames) return *options.frames;
    if (options.time) return int(std::floor(*options.time * options.fps + sameTime)) + 1;
    const double settled = std::max(player.settledTime(), options.menu == MenuView::Strip ? stripArrival : 0.0);
    if (player.finished() && settled == 0) return 1;
    // Through the last event's course and one pass more, which shows its outcome.
    return int(std::ceil(settled * options.fps - sameTime)) + 2;
}

// The part of the picture under a rectangle of view points with the origin at the bottom left.
platform::Image cropped(const platform::Image& picture, const platform::Rect& rect, float viewHeight, float scale) {
    const int left = std::clamp(int(std::lround(rect.minX() * scale)), 0, picture.width);
    const int top = std::clamp(int(std::lround((viewHeight - rect.maxY()) * scale)), 0, picture.height);
    const int right = std::clamp(int(std::lround(rect.maxX() * scale)), left, picture.width);
    const int bottom = std::clamp(int(std::lround((viewHeight - rect.minY()) * scale)), top, picture.height);
    platform::Image part = platform::Image::blank(right - left, bottom - top);
    for (int y = 0; y < part.height; ++y)
        std::copy_n(picture.pixel(left, top + y), std::size_t(part.width) * 4, part.pixel(0, y));
    return part;
}

// The effect's cell of the grid, or its item of the variant strip, scrolled into view.
class MenuPart {
public:
    MenuPart(ToolStage& stage, MenuView view, std::shared_ptr<Effect> effect)
        : stage_(stage), view_(view), effect_(std::move(effect)) {}

    // False with the reason when the effect has no such part. The strip leaves the shown variant's
    // own item empty, so another variant is shown while the chosen one is drawn as its item.
    bool prepare(std::optional<int> child, std::string& problem) {
        if (view_ == MenuView::Grid) {
            // A cell draws its effect small and out of reach of touches, as after leaving the
            // effect scene: games go back to playing by themselves there.
            effect_->setFullScreen(false);
            effect_->returnToMenu();
            stage_.showGrid();
            return true;
        }
        auto* group = dynamic_cast<MultiEffect*>(effect_.get());
        const int count = group ? int(group->effects().size()) : 0;
        if (!child || count < 3) {
            problem = "--menu strip draws a variant of a group as its strip shows it: give --effect GROUP:CHILD";
            return false;
        }
        auto scene = stage_.effectScene();
        group->setCurrentEffect(group->effects()[*child == 1 ? 2 : 1]);
        scene->setupForNewEffect();
        const auto strip = scene->needsMultiMenu() ? scene->multiMenu() : nullptr;
        if (!strip || *child >= int(strip->items().size())) {
            problem = "--menu strip: " + effect_->uniqueName() + " shows no strip item " + std::to_string(*child);
            return false;
        }
        item_ = strip->items()[std::size_t(*child)];
        scrollIntoView(*strip, *item_, stage_.view()->bounds().width());
        return true;
    }

    platform::Image of(const platform::Image& presented) const {
        const auto& view = *stage_.view();
        platform::Rect rect;
        if (item_) {
            rect = stage_.effectScene()->multiMenu()->positionOfItem(*item_);
        } else {
            for (const auto& cell : stage_.grid()->effectViews())
                if (cell->effect == effect_) rect = cell->rect;
        }
        return cropped(presented, rect, view.bounds().height(), view.contentScaleFactor());
    }

private:
    ToolStage& stage_;
    MenuView view_;
    std::shared_ptr<Effect> effect_;
    std::shared_ptr<PreviewItem> item_;
};

// Faces given in pixels of the first picture from its top left, as the source holds them: in its
// own pixels, counted from the bottom for a still picture (its rows are stored bottom first). A box
// has its eyes where an upright face has them: four tenths down, three tenths in from each side.
std::vector<platform::FaceFeature> sourceFaces(const std::vector<FaceBox>& faces, const platform::Image& picture,
                                               const Source& source) {
    const float sx = float(source.sourceWidth()) / float(std::max(picture.uprightWidth(), 1));
    const float sy = float(source.sourceHeight()) / float(std::max(picture.uprightHeight(), 1));
    std::vector<platform::FaceFeature> found;
    for (const FaceBox& face : faces) {
        const platform::Rect bounds = platform::Rect::make(
            face.x * sx, (float(picture.uprightHeight()) - face.y - face.height) * sy, face.width * sx, face.height * sy);
        const float eyeY = bounds.origin.y + 0.6f * bounds.size.height;
        found.push_back({bounds,
                         {bounds.origin.x + 0.3f * bounds.size.width, eyeY},
                         {bounds.origin.x + 0.7f * bounds.size.width, eyeY}});
    }
    return found;
}

class RenderRun {
public:
    RenderRun(const RenderOptions& options, ToolStage& stage) : options_(options), stage_(stage) {}

    int run(const std::shared_ptr<Effect>& effect) {
        MenuPart part(stage_, options_.menu, effect);
        if (options_.menu != MenuView::None) {
            std::string problem;
            if (!part.prepare(options_.effect.child, problem)) return fail(problem, exitUsage);
        }
        InputPlayer player(options_.inputs, stage_.view(),
                           {[this](const std::filesystem::path& file) { shot(file); },
                            [this](double time) { std::cout << stateLine(stage_, time) << std::endl; },
                            [](const std::string& text) { note("input: " + text); },
                            [this] { refusedInput_ = true; }});
        const int passes = passCount(options_, player);
        const double step = 1.0 / options_.fps;
        stage_.startSource();
        for (int pass = 0; pass < passes; ++pass) {
            const double time = pass * step;
            const bool taken = pass == passes - 1 || player.shotDueBy(time + sameTime);
            // What is taken of a pass shows the effect as the shutter takes it: without the strip.
            if (taken && options_.menu != MenuView::Strip) stage_.setInterfaceShown(false);
            if (taken) stage_.tickWithTexturesLoaded(step);
            else stage_.tick(step);
            stage_.setInterfaceShown(true);
            player.playUntil(time + sameTime);
        }
        const platform::Image picture = stage_.presented();
        if (picture.isEmpty()) return fail("nothing was presented");
        std::string problem;
        if (!writeOutputPicture(options_.menu == MenuView::None ? picture : part.of(picture), options_.out, problem))
            return fail(problem);
        return failedShots_ || refusedInput_ ? exitFailure : exitOk;
    }

private:
    void shot(const std::filesystem::path& file) {
        std::string problem;
        if (!writeOutputPicture(stage_.presented(), file, problem)) {
            note(problem);
            failedShots_ = true;
        }
    }

    const RenderOptions& options_;
    ToolStage& stage_;
    bool failedShots_ = false;
    bool refusedInput_ = false;
};

} // namespace

int renderCommand(const RenderOptions& options) {
    std::string problem;
    const auto pictures = readPicturesOrTestCard(options.in, problem, options.size.value_or(PixelSize{256, 256}));
    if (!pictures) return fail(problem);
    const platform::Image& first = pictures->front();
    ToolStage::Setup setup;
    setup.size = options.size ? *options.size : PixelSize{first.uprightWidth(), first.uprightHeight()};
    setup.pictures = *pictures;
    setup.seed = options.seed;
    ToolStage stage;
    if (!stage.open(setup, problem)) return fail(problem);
    // From the seed itself, whatever setting up the stage drew: a seeded game deals the same
    // however the application's start-up changes.
    randomSeed(setup.seed);
    std::shared_ptr<Effect> effect;
    BackgroundLayer background;
    if (const int status = background.show(stage, options, &effect); status != exitOk)
        return status;
    if (!options.faces.empty()) {
        // Faces given by hand stand for the detector's.
        stage.source()->setDetectsFaces(false);
        stage.source()->setFaceFeatures(sourceFaces(options.faces, first, *stage.source()));
    }
    // The scene's adjustments hold their background weakly.
    std::shared_ptr<Background> behind;
    if (options.clear) {
        behind = std::make_shared<ClearColorBackground>(*options.clear);
        stage.effectScene()->effectMods()->setBackground(behind);
    }
    return RenderRun(options, stage).run(effect);
}
