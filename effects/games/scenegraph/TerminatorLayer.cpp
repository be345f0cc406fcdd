/*
 * Plays a script of named cues as typed columns, labels and sprites. perform is the hub: it looks
 * a name up among the typewriter cues, then the handlers, then the routines, and what it starts
 * may lead to the next cue through a completion, a timer or the end of an action. The columns are
 * paced by the effect's display time, the single labels by scheduler intervals. The layer performs
 * nothing unless its atlas and sniper picture were found, and loopAnimation ends a cycle by asking
 * the effect for a new layer.
 */
#include "effects/games/scenegraph/TerminatorLayer.h"

#include <algorithm>
#include <cstdio>

#include "effects/games/scenegraph/SceneCallbackNode.h"
#include "effects/games/scenegraph/TerminatorEffect.h"
#include "engine/render/Numeric.h"
#include "platform/scenegraph/SceneAction.h"
#include "platform/scenegraph/SceneAnimation.h"
#include "platform/scenegraph/SceneSprite.h"
#include "platform/scenegraph/SceneSpriteBatch.h"
#include "platform/scenegraph/SceneSpriteFrames.h"
#include "platform/scenegraph/SceneTextLabel.h"
#include "platform/scenegraph/SceneTexture.h"

using namespace platform;

namespace {

// Both the period of the column timers and the least time per typed step, see startSlot.
constexpr double typingInterval = 1.0 / 60;
constexpr float columnBoxWidth = 300;
constexpr float lineHeight = 12;
// The batch at 5 draws over the picture node at 4 and under the sniper at 6 and the labels of
// runTextOverImage at 8.
constexpr int atlasZ = 5, atlasTag = 5000, spriteZ = 6;
// Indexed by the HudSlot value, so startSlot, typeSlot and clearSlot reach the same timer for a
// slot.
const char* const slotTimers[hudSlotCount] = {"typeTopLeft", "typeBottomRight", "typeCenter", "typeCenterBottomLeft"};

// Both runs include high, so that frame comes twice in a row: (1, 9, 1) gives 1 to 9 and 9 to 1,
// 18 entries, and (1, 5, 0) gives 1 to 5 and 5 to 0, 11 entries.
std::vector<int> upAndDown(int low, int high, int back)
{
    std::vector<int> order;
    for (int i = low; i <= high; ++i) order.push_back(i);
    for (int i = high; i >= back; --i) order.push_back(i);
    return order;
}

void removeLabels(std::vector<std::shared_ptr<SceneTextLabel>>& labels)
{
    for (const auto& label : labels)
        if (label) label->removeFromParent(true);
    labels.clear();
}

} // namespace

TerminatorLayer::TerminatorLayer(TerminatorEffect& effect) : effect_(effect)
{
    SceneSpriteFrames& frames = SceneSpriteFrames::shared();
    // Frames that are already registered are reused, so a layer made for a later cycle need not
    // load the list again. An early return from here on leaves ready_ false, and perform then
    // refuses every cue.
    if (!frames.spriteFrameByName("grid0.png") && !frames.addSpriteFramesWithFile("terminatorAtlas.plist"))
        return;
    batch_ = SceneSpriteBatch::withFile("terminatorAtlas.png");
    // The sniper picture is first used by runSniperAnimation, but the script does not start
    // without it.
    if (!batch_ || !SceneTexture::cachedTexture("sniper.png"))
        return;
    addChild(batch_, atlasZ, atlasTag);
    ready_ = true;
}

TerminatorLayer::~TerminatorLayer() = default;

void TerminatorLayer::onEnterTransitionDidFinish()
{
    SceneLayer::onEnterTransitionDidFinish();
    // The count keeps the script from starting over if this call comes again after cues have run.
    if (ready_ && cuesRun_ == 0)
        perform(firstHudCue);
}

// Built once and shared by all layers. The names are matched exactly, so their spelling must stay
// the same as in the script and in the perform calls of this class.
const std::vector<std::pair<std::string_view, TerminatorLayer::Routine>>& TerminatorLayer::routines()
{
    static const std::vector<std::pair<std::string_view, Routine>> table = {
        {"runGridAnimtionOnTopRight", &TerminatorLayer::runGridAnimtionOnTopRight},
        {"runGridAnimtionOnBottomRight", &TerminatorLayer::runGridAnimtionOnBottomRight},
        {"runGridAnimationThree", &TerminatorLayer::runGridAnimationThree},
        {"runCompassAnimation", &TerminatorLayer::runCompassAnimation},
        {"runCompassAnimationTwo", &TerminatorLayer::runCompassAnimationTwo},
        {"runCompassAnimationThree", &TerminatorLayer::runCompassAnimationThree},
        {"runBoxAnimation", &TerminatorLayer::runBoxAnimation},
        {"runSniperAnimation", &TerminatorLayer::runSniperAnimation},
        {"runImageAnimation", &TerminatorLayer::runImageAnimation},
        {"showLabelBlink", &TerminatorLayer::showLabelBlink},
        {"showImageAnimation", &TerminatorLayer::showImageAnimation},
        {"runTextOverImage", &TerminatorLayer::runTextOverImage},
        {"runAnimationTextTwo", &TerminatorLayer::runAnimationTextTwo},
        {"runTextAnimationThree", &TerminatorLayer::runTextAnimationThree},
        {"runAnimationCenterBottomRight", &TerminatorLayer::runAnimationCenterBottomRight},
        {"removearrayarrayTopLeft", &TerminatorLayer::removearrayarrayTopLeft},
        {"removearrayBottomRight", &TerminatorLayer::removearrayBottomRight},
        {"removeArrayCenter", &TerminatorLayer::removeArrayCenter},
        {"removeArrayarrayCenteredBottomLeft", &TerminatorLayer::removeArrayarrayCenteredBottomLeft},
        {"rightSide19Trigger", &TerminatorLayer::rightSide19Trigger},
        {"loopAnimation", &TerminatorLayer::loopAnimation},
    };
    return table;
}

bool TerminatorLayer::perform(std::string_view name)
{
    if (!ready_)
        return false;
    // Recorded before the lookup, so an unknown name counts too. Calls can nest: after
    // runanimationCenterOne, lastCue_ holds runAnimationRightSideTwo.
    lastCue_ = std::string(name);
    ++cuesRun_;
    if (const TypewriterCue* cue = typewriterCueNamed(name)) {
        startSlot(*cue);
        // The first cue also opens the grid at the top right, the first centre cue the next column.
        if (name == firstHudCue)
            runGridAnimtionOnTopRight();
        else if (name == "runanimationCenterOne")
            perform("runAnimationRightSideTwo");
        return true;
    }
    if (const HudHandler* handler = hudHandlerNamed(name)) {
        runHandler(*handler);
        return true;
    }
    for (const auto& [routineName, routine] : routines())
        if (routineName == name) {
            (this->*routine)();
            return true;
        }
    std::fprintf(stderr, "TerminatorLayer: the script names no cue \"%.*s\"\n", static_cast<int>(name.size()), name.data());
    return false;
}

double TerminatorLayer::now() const { return effect_.displayTime(); }

void TerminatorLayer::startSlot(const TypewriterCue& cue)
{
    const HudSlot which = cue.slot;
    AnimationInfo& info = slots_[static_cast<std::size_t>(which)];
    // The labels typed before stay on the layer until the column is cleared; the column forgets them.
    info = AnimationInfo{};
    info.cue = cue.name;
    info.strings = cue.texts;
    info.doneSelector = cue.completion;
    info.x = cue.x;
    info.y = cue.y;
    info.lastCharTime = now();
    // A cue with a step of 0.01 s still types at 1/60 s per step. The lower bound also keeps the
    // divisor in typeSlot above zero.
    info.speed = std::max(cue.step, typingInterval);
    info.labelWidth = cue.labelWidth;
    info.lines = cue.lines;
    info.typing = true;
    schedule(slotTimers[static_cast<std::size_t>(which)], static_cast<float>(typingInterval),
             [this, which](float) { typeSlot(which); });
}

void TerminatorLayer::typeSlot(HudSlot which)
{
    AnimationInfo& info = slots_[static_cast<std::size_t>(which)];
    // The timer only polls; the display time decides how much is due, so a slow frame types
    // several characters at once. With a speed of 0.05 and 0.12 s elapsed, 2 are due, lastCharTime
    // moves on by 0.10 and the remaining 0.02 s counts towards the next.
    long due = static_cast<long>((now() - info.lastCharTime) / info.speed);
    if (due <= 0)
        return;
    info.lastCharTime += static_cast<double>(due) * info.speed;
    while (due > 0 && info.stringIndex < info.strings.size()) {
        const std::string& text = info.strings[info.stringIndex];
        // A line gets its label only when its first step falls due. A labelWidth of 100 shifts the
        // 300 wide box right by (300 - 100) / 2 = 100, and each further line sits 12 lower.
        if (info.labels.size() <= info.stringIndex) {
            const Point at{info.x + (columnBoxWidth - info.labelWidth) / 2,
                           info.y - lineHeight * static_cast<float>(info.stringIndex)};
            info.labels.push_back(addLabel("", columnBoxWidth, lineHeight, "Helvetica", 12, at));
        }
        const auto& label = info.labels[info.stringIndex];
        // With lines set, one step shows a whole line. Otherwise steps are characters and spill
        // over: with 5 due and 3 left in the line, the line is completed and 2 go to the next one.
        // An empty string uses up no step.
        if (info.lines) {
            --due;
        } else {
            const std::size_t left = text.size() - info.charIndex;
            if (static_cast<std::size_t>(due) < left) {
                info.charIndex += static_cast<std::size_t>(due);
                label->setString(text.substr(0, info.charIndex));
                return;
            }
            due -= static_cast<long>(left);
        }
        label->setString(text);
        ++info.stringIndex;
        info.charIndex = 0;
    }
    // The steps ran out before the strings did, so the timer goes on. A cue without strings passes
    // here on its first due step and completes at once.
    if (info.stringIndex < info.strings.size())
        return;
    info.strings.clear();
    info.typing = false;
    unschedule(slotTimers[static_cast<std::size_t>(which)]);
    // The completion is moved out before perform runs, because the next cue may start this very
    // slot and reset info, which would destroy the string that perform still views. For the same
    // reason the timer is stopped first, not after a restart.
    const std::string done = std::move(info.doneSelector);
    info.doneSelector.clear();
    if (!done.empty())
        perform(done);
}

// Also cancels a column that is still typing. Its completion is dropped with it, so the cue that
// was to follow does not run.
void TerminatorLayer::clearSlot(HudSlot which)
{
    AnimationInfo& info = slots_[static_cast<std::size_t>(which)];
    unschedule(slotTimers[static_cast<std::size_t>(which)]);
    removeLabels(info.labels);
    info.strings.clear();
    info.doneSelector.clear();
    info.typing = false;
}

// The actions run in order. A run action finishes its nested perform before the next action
// starts, while after and every only book a timer.
void TerminatorLayer::runHandler(const HudHandler& handler)
{
    for (const HudAction& action : handler.actions) {
        switch (action.kind) {
        case HudAction::clearSlot: clearSlot(action.slot); break;
        case HudAction::run: perform(action.name); break;
        case HudAction::removeSprite: removeSprite(action.sprite); break;
        case HudAction::removeTexts: removeTextArray(); break;
        case HudAction::after: {
            // The name serves as both timer key and cue, so a booked cue can be cancelled by
            // unscheduling its name. The callback holds its own copy.
            const std::string name = action.name;
            scheduleOnce(name, action.seconds, [this, name](float) { perform(name); });
            break;
        }
        case HudAction::every: {
            // Repeats until the name is unscheduled, as rightSide19Trigger does for itself.
            const std::string name = action.name;
            schedule(name, action.seconds, [this, name](float) { perform(name); });
            break;
        }
        }
    }
}

void TerminatorLayer::removeSprite(HudAction::Sprite sprite)
{
    // Takes the member by reference, so the reset empties the member itself: hasSprite then
    // reports false and a second removal does nothing.
    auto takeOut = [](auto& node) {
        if (!node) return;
        node->stopAllActions();
        node->removeFromParent(true);
        node.reset();
    };
    switch (sprite) {
    case HudAction::grid: takeOut(grid_); break;
    case HudAction::compass: takeOut(compass_); break;
    case HudAction::picture: takeOut(picture_); break;
    case HudAction::blinkLabel: takeOut(blinkLabel_); break;
    }
}

bool TerminatorLayer::hasSprite(HudAction::Sprite sprite) const
{
    switch (sprite) {
    case HudAction::grid: return grid_ != nullptr;
    case HudAction::compass: return compass_ != nullptr;
    case HudAction::picture: return picture_ != nullptr;
    case HudAction::blinkLabel: return blinkLabel_ != nullptr;
    }
    return false;
}

void TerminatorLayer::removeTextArray()
{
    removeLabels(textArrayOne_);
    removeLabels(textArrayTwo_);
}

// Reads the layer's children and not the slots, so columns, single labels and the blinking label
// are all included.
std::vector<std::string> TerminatorLayer::labelTexts() const
{
    std::vector<std::string> texts;
    for (const auto& child : children())
        if (const auto* label = dynamic_cast<const SceneTextLabel*>(child.get()))
            texts.push_back(label->string());
    return texts;
}

std::shared_ptr<SceneTextLabel> TerminatorLayer::addLabel(const std::string& text, float width, float height,
                                                          const char* font, float size, Point at, int z)
{
    auto label = SceneTextLabel::make(text, {width, height}, SceneTextAlignment::Left, font, size);
    label->setPosition(at);
    addChild(label, z);
    return label;
}

// The sprite goes into the batch, not onto the layer, and so draws at the batch's depth. A missing
// frame gives null, which the callers test for. batch_ is set whenever a routine runs, because
// perform requires ready_.
std::shared_ptr<SceneSprite> TerminatorLayer::atlasSprite(const std::string& frame, Point at)
{
    auto sprite = SceneSprite::withSpriteFrameName(frame);
    if (!sprite)
        return nullptr;
    sprite->setPosition(at);
    batch_->addChild(sprite, spriteZ);
    return sprite;
}

// Builds names such as grid1.png from the pattern and the index. A frame that is not found is left
// out, which shortens the loop. The grid's 18 frames at 0.06 s make a round of 1.08 s.
std::shared_ptr<SceneAction> TerminatorLayer::frameLoop(const std::string& pattern, std::vector<int> order, float delay)
{
    std::vector<std::shared_ptr<SceneSpriteFrame>> frames;
    for (int index : order)
        if (auto frame = SceneSpriteFrames::shared().spriteFrameByName(pattern + std::to_string(index) + ".png"))
            frames.push_back(frame);
    return SceneRepeatForever::make(SceneAnimate::make(SceneAnimation::make(std::move(frames), delay)));
}

void TerminatorLayer::blinkForever(SceneNode& node) { node.runAction(SceneRepeatForever::make(SceneBlink::make(2, 4))); }

// Unlike the columns, this types one character per timer firing: "IDENT POSITIVE" has 14
// characters and takes 14 firings. The running number in the timer's name keeps labels that type
// at the same time apart.
void TerminatorLayer::typeLabel(std::shared_ptr<SceneTextLabel> label, std::string text, float interval,
                                bool boxFollows, Point boxStart, std::function<void()> done)
{
    const std::string timer = "typeLabel" + std::to_string(++typedLabels_);
    // Shared, so that copies of the callback advance the same count.
    auto typed = std::make_shared<std::size_t>(0);
    schedule(timer, interval, [this, label, text, boxFollows, boxStart, done, timer, typed](float) {
        // removeTextArray can take the label away before its text is complete. The timer then ends
        // itself and done is not called.
        if (!label->parent()) {
            unschedule(timer);
            return;
        }
        label->setString(text.substr(0, ++*typed));
        // The box moves 15 units per character. From x = 130 it stands at 130 for the first
        // character and at 130 + 15 * 13 = 325 for the fourteenth.
        if (boxFollows && box_)
            box_->setPosition({boxStart.x + 15 * static_cast<float>(*typed - 1), boxStart.y});
        if (*typed < text.size())
            return;
        unschedule(timer);
        if (done)
            done();
    });
}

void TerminatorLayer::runGrid(Point at, bool downFirst)
{
    removeSprite(HudAction::grid);
    grid_ = atlasSprite("grid0.png", at);
    if (!grid_)
        return;
    grid_->setScale(0.2f);
    std::vector<int> order = upAndDown(1, 9, 1);
    // Turns 1 to 9, 9 to 1 into 9 to 1, 1 to 9 by moving the first nine entries to the end.
    if (downFirst)
        std::rotate(order.begin(), order.begin() + 9, order.end());
    // The loop has to be the last step, since it never ends and nothing after it would run.
    grid_->runAction(SceneSequence::make({SceneScaleTo::make(0.2f, 1.0f), frameLoop("grid", order, 0.06f)}));
}

void TerminatorLayer::runGridAnimtionOnTopRight() { runGrid({400, 250}, false); }
void TerminatorLayer::runGridAnimtionOnBottomRight() { runGrid({400, 100}, true); }
void TerminatorLayer::runGridAnimationThree() { runGrid({400, 250}, false); }

// The forms share the zoom to 0.6 and differ in what follows: 1 loops the frames, 2 goes on to
// runImageAnimation, and 3 leaves the sprite still.
void TerminatorLayer::runCompass(int form)
{
    removeSprite(HudAction::compass);
    compass_ = atlasSprite("compass0.png", {400, 250});
    if (!compass_)
        return;
    compass_->setScale(0.2f);
    std::vector<std::shared_ptr<SceneAction>> steps{SceneScaleTo::make(0.2f, 0.6f)};
    if (form == 1)
        steps.push_back(frameLoop("compass", upAndDown(1, 8, 1), 0.09f));
    else if (form == 2)
        steps.push_back(SceneCallFunc::make([this] { perform("runImageAnimation"); }));
    compass_->runAction(SceneSequence::make(std::move(steps)));
}

void TerminatorLayer::runCompassAnimation() { runCompass(1); }
void TerminatorLayer::runCompassAnimationTwo() { runCompass(2); }
void TerminatorLayer::runCompassAnimationThree() { runCompass(3); }

// typeLabel and several routines move this box, and each tests it first because this cue may not
// have run yet. The order ends on frame 0, the one the sprite is made with.
void TerminatorLayer::runBoxAnimation()
{
    if (box_)
        box_->removeFromParent(true);
    box_ = atlasSprite("WhiteBox0.png", {300, 50});
    if (box_)
        box_->runAction(frameLoop("WhiteBox", upAndDown(1, 5, 0), 0.09f));
}

void TerminatorLayer::runSniperAnimation()
{
    if (sniper_)
        sniper_->removeFromParent(true);
    sniper_ = SceneSprite::withFile("sniper.png");
    if (!sniper_)
        return;
    sniper_->setPosition({200, 100});
    // Added to the layer itself, as it has a texture of its own and the batch draws from the
    // atlas.
    addChild(sniper_, spriteZ);
    if (box_)
        box_->setPosition({100, 30});
    // A move takes 0.9 s and a new one starts every second, so one ends before the next begins.
    // The moduli are the design area's width and height.
    schedule("roamSniper", 1, [this](float) {
        const Point to{static_cast<float>(randomNext() % 480), static_cast<float>(randomNext() % 320)};
        sniper_->runAction(SceneMoveTo::make(0.9f, to));
    });
}

void TerminatorLayer::runImageAnimation()
{
    // Chosen before the node exists, so its first draw already shows the new picture. At the final
    // scale of 0.8 the 200 × 137 quad covers 160 × 109.6 design units.
    effect_.pickNewImage();
    removeSprite(HudAction::picture);
    picture_ = SceneCallbackNode::withSelector(&TerminatorEffect::drawImageNode);
    picture_->setPosition({240, 160});
    picture_->setScale(0.2f);
    addChild(picture_, 4);
    picture_->runAction(SceneSequence::make(
        {SceneScaleTo::make(0.09f, 0.8f), SceneCallFunc::make([this] { perform("showImageAnimation"); })}));
}

void TerminatorLayer::showLabelBlink()
{
    removeSprite(HudAction::blinkLabel);
    blinkLabel_ = addLabel("CRITERIA MATCH: 97%", 170, 15, "Helvetica-Bold", 15, {230, 30});
    // removeBlinkLabel is not in routines(), so perform has to find it in the script's tables.
    blinkLabel_->runAction(SceneSequence::make(
        {SceneBlink::make(2, 4), SceneCallFunc::make([this] { perform("removeBlinkLabel"); })}));
}

void TerminatorLayer::showImageAnimation()
{
    auto label = addLabel("", 150, 20, "Helvetica-Bold", 19, {240, 40});
    // Kept in textArrayOne_ so that removeTextArray can take it down later, even in the middle of
    // typing.
    textArrayOne_.push_back(label);
    typeLabel(label, "IDENT POSITIVE", 0.06f, true, {130, 40}, [this, label] {
        blinkForever(*label);
        perform("runTextOverImage");
    });
}

void TerminatorLayer::runTextOverImage()
{
    const std::vector<std::string> words{"TARGET", "ACQUIRED"};
    std::vector<std::shared_ptr<SceneTextLabel>> labels;
    for (std::size_t i = 0; i < words.size(); ++i) {
        labels.push_back(addLabel("", 150, 15, "Helvetica", 15, {270, 140 - 15 * static_cast<float>(i)}, 8));
        textArrayTwo_.push_back(labels.back());
    }
    // Both labels exist from the start but the second stays empty until the first word is
    // complete, when done starts its typing.
    typeLabel(labels[0], words[0], 0.009f, false, {}, [this, labels, words] {
        typeLabel(labels[1], words[1], 0.009f, false, {}, nullptr);
    });
}

void TerminatorLayer::runAnimationTextTwo()
{
    auto label = addLabel("IMAGE ENHANCE", 200, 20, "Helvetica-Bold", 19, {240, 40});
    textArrayOne_.push_back(label);
    blinkForever(*label);
    // This text appears whole, without typeLabel to move the box, so the box is put straight at
    // its place.
    if (box_)
        box_->setPosition({324, 40});
}

void TerminatorLayer::runTextAnimationThree()
{
    // Clears the earlier texts before the new label joins textArrayOne_; afterwards this would
    // remove the new one as well. The box then runs from 100 to 100 + 15 * 16 = 340 over the 17
    // characters.
    removeTextArray();
    auto label = addLabel("", 250, 20, "Helvetica-Bold", 19, {240, 20});
    textArrayOne_.push_back(label);
    typeLabel(label, "THREAT ASSESSMENT", 0.06f, true, {100, 20}, [this, label] {
        blinkForever(*label);
        perform("runAnimationLeftSideTwentySeven");
    });
}

void TerminatorLayer::runAnimationCenterBottomRight()
{
    const std::vector<std::string> lines{"SELECT ALL TARGETS", "TERMINATION OVERRIDE", "DISABLE TARGETS ONLY"};
    auto placed = std::make_shared<std::size_t>(0);
    // Places one finished line per firing, at y = 80, 68 and 56. The timer is stopped in the
    // firing that places the third, so the index stays within lines.
    schedule("placeCenterBottomRight", 0.009f, [this, lines, placed](float) {
        const std::size_t i = (*placed)++;
        centeredBottomRight_.push_back(
            addLabel(lines[i], 200, 12, "Helvetica", 12, {400, 80 - 12 * static_cast<float>(i)}));
        if (*placed >= lines.size())
            unschedule("placeCenterBottomRight");
    });
}

void TerminatorLayer::rightSide19Trigger()
{
    // Counted per layer, so every cycle waits the same two firings.
    if (++rightSide19Firings_ < 2)
        return;
    // A repeat booked by runHandler carries the cue's own name, so this stops the timer that keeps
    // calling here.
    unschedule("rightSide19Trigger");
    perform("runAnimationRightSideNineteen");
}

// Only sets a flag. The layer is replaced at the start of the next draw, so it is not destroyed
// while one of its own callbacks is still running.
void TerminatorLayer::loopAnimation() { effect_.restartLayer(); }
