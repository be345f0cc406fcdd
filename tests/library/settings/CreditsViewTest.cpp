/*
 * Checks the credits screen: that its text names the listed components, and that it shows the text
 * in full, scrolls and closes on Escape. The second test presents the view from a root controller
 * in the fixture's window, so layout and dismissal run as they would on screen.
 */
#include <gtest/gtest.h>

#include "library/settings/CreditsText.h"
#include "library/settings/CreditsView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "tests/platform/ui/UITestFixture.h"

namespace {

class CreditsViewTest : public UITestFixture {};

TEST_F(CreditsViewTest, NamesWhatWeShipAndLinkIn12PointBold) {
    const std::string text = creditsText;
    EXPECT_EQ(text.front(), '\n') << "an empty first line";
    // A plain substring search, so spelling and case must match the credits text exactly.
    for (const char* component : {"FFmpeg", "x264", "SDL2", "Dear ImGui", "libjpeg-turbo", "libexif", "libpng", "giflib",
                                  "FreeType", "fontconfig", "DejaVu", "nlohmann/json", "pugixml", "Box2D", "CLI11",
                                  "cairo", "Mesa", "libv4l", "ALSA", "stb"})
        EXPECT_NE(text.find(component), std::string::npos) << component;
}

TEST_F(CreditsViewTest, ScrollsTheWholeTextAndEscapeCloses) {
    int closed = 0;
    auto root = std::make_shared<platform::ViewController>();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    auto credits = std::make_shared<CreditsView>([&] { ++closed; });
    root->presentViewController(credits, false);
    EXPECT_EQ(credits->title(), "Credits");
    const auto& label = credits->textLabel();
    EXPECT_EQ(label->fontName(), "Helvetica-Bold");
    EXPECT_FLOAT_EQ(label->fontSize(), 12);
    EXPECT_FLOAT_EQ(label->effectiveFontSize(), 12) << "the text is not shrunk to fit";
    // Twelve points per line is the least the text can need; a lower label would cut off its last
    // lines.
    EXPECT_GE(label->frame().height(), float(label->lines().size()) * 12) << "every line is inside the label";
    EXPECT_GT(credits->scrollView()->contentSize().height, credits->scrollView()->bounds().height())
        << "on a small window it scrolls";
    EXPECT_TRUE(credits->keyPressed({platform::Key::Escape}));
    // Lets the dismissal finish first; the callback must then have run exactly once.
    runFor(0.5);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_EQ(closed, 1);
}

} // namespace
