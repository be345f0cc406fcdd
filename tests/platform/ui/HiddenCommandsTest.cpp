/*
 * Checks two questions asked of a list of draw commands: which of them a later fill covers
 * completely, and which fill serves as the backdrop of the whole window. Small builders make the
 * fills, pictures and texts, and each test runs a table of named command lists on a 100 × 80 point
 * display at two pixels a point. Order matters throughout, since a later command is drawn over an
 * earlier one.
 */
#include "platform/ui/HiddenCommands.h"

#include <gtest/gtest.h>

#include <numbers>

using platform::AffineTransform;
using platform::Color;
using platform::DrawCommand;
using platform::Rect;

namespace {

// The default colour has to be opaque, as the tables count on such a fill to hide what lies under
// it.
DrawCommand fill(Rect rect, Color colour = Color::rgba(0.2f, 0.3f, 0.4f)) {
    DrawCommand command;
    command.kind = DrawCommand::Kind::FillRect;
    command.rect = rect;
    command.color = colour;
    return command;
}

DrawCommand picture(Rect rect) {
    DrawCommand command = fill(rect, Color::white());
    command.kind = DrawCommand::Kind::Image;
    return command;
}

// Placed by its origin alone, with no rectangle set; the tests expect it to be kept even under a
// fill of the whole screen.
DrawCommand text(platform::Point origin) {
    DrawCommand command;
    command.kind = DrawCommand::Kind::Text;
    command.origin = origin;
    command.text = "Done";
    command.fontSize = 17;
    command.color = Color::white();
    return command;
}

// A 100 × 80 point display at two pixels a point.
std::vector<bool> hidden(const std::vector<DrawCommand>& commands) {
    return platform::hiddenCommands(commands, {2, 2}, {100, 80}, 160);
}

} // namespace

TEST(HiddenCommands, OnlyWhatALaterLargeSolidFillCoversIsHidden) {
    const Rect screen = Rect::make(0, 0, 100, 80);
    DrawCommand turned = fill(screen);
    // A quarter turn about the origin swings the fill off the display while its stored rectangle
    // still equals the screen, so the rectangle alone must not decide.
    turned.transform = AffineTransform::makeRotation(float(std::numbers::pi / 2));
    DrawCommand clippedPicture = picture(Rect::make(-50, -50, 300, 300));
    clippedPicture.clipped = true;
    // The picture reaches from -50 to 250, but the clip leaves only 10..40 of it each way, which
    // the fill over 5..45 covers.
    clippedPicture.clip = Rect::make(10, 10, 30, 30);
    struct Case {
        const char* name;
        std::vector<DrawCommand> commands;
        // One flag per command, in drawing order. In the second case the fill starts half a point
        // late, which is one whole pixel column left uncovered, so the picture must stay.
        std::vector<bool> expected;
    };
    const Case cases[] = {
        {"a screen over another", {fill(screen), picture(Rect::make(10, 10, 20, 20)), fill(screen)}, {true, true, false}},
        {"a later fill not quite covering", {picture(Rect::make(0, 0, 60, 40)), fill(Rect::make(0.5f, 0, 60, 40))},
         {false, false}},
        {"a translucent fill", {picture(Rect::make(10, 10, 20, 20)), fill(screen, Color::rgba(0, 0, 0, 0.5f))},
         {false, false}},
        {"a turned fill", {picture(Rect::make(10, 10, 20, 20)), turned}, {false, false}},
        {"a solid fill too small to count", {picture(Rect::make(10, 10, 4, 4)), fill(Rect::make(5, 5, 20, 15))},
         {false, false}},
        {"a large picture cut by its clip", {clippedPicture, fill(Rect::make(5, 5, 40, 40))}, {true, false}},
        {"text", {text({10, 10}), fill(screen)}, {false, false}},
        {"what is drawn after the fill", {fill(screen), picture(Rect::make(10, 10, 20, 20))}, {false, false}},
    };
    for (const Case& c : cases) EXPECT_EQ(hidden(c.commands), c.expected) << c.name;
}

TEST(HiddenCommands, TheBackdropIsTheLastFillThatLaterFillsCompleteToTheWholeWindow) {
    // The last two meet at y 10 and together make up the screen exactly.
    const Rect screen = Rect::make(0, 0, 100, 80), underBar = Rect::make(0, 10, 100, 70), bar = Rect::make(0, 0, 100, 10);
    const DrawCommand tile = picture(Rect::make(10, 20, 20, 20));
    struct Case {
        const char* name;
        std::vector<DrawCommand> commands;
        // The index of the backdrop in the list, or nothing. In the second case it is 2: the fill
        // at 4 adds the bar's strip to complete the window, and the screen fill at 0 loses to the
        // later one. With the bar drawn first it is 1, completed by the fill at 2.
        std::optional<std::size_t> expected;
    };
    const Case cases[] = {
        {"a window-sized fill", {tile, fill(screen), tile}, 1},
        {"a screen under its bar", {fill(screen), tile, fill(underBar), tile, fill(bar), tile}, 2},
        {"the later of two", {fill(screen), tile, fill(screen), tile}, 2},
        {"a bar a pixel short", {fill(underBar), tile, fill(Rect::make(0, 0, 99.5f, 10))}, std::nullopt},
        {"a translucent bar", {fill(underBar), fill(bar, Color::rgba(0, 0, 0, 0.5f))}, std::nullopt},
        {"a picture over the rest", {fill(underBar), picture(bar)}, std::nullopt},
        {"the bar drawn first", {tile, fill(bar), fill(underBar)}, 1},
        {"no fill", {tile, text({10, 10})}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::backdropFill(c.commands, {2, 2}, {100, 80}, 160), c.expected) << c.name;
}
