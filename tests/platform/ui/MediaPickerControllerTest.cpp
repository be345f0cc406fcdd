/*
 * Runs the song picker over two short sound files in a temporary home and records what its
 * delegate is told. Rows and the Cancel button are reached by taps at window points, other input
 * by direct calls.
 */
#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/MediaPickerController.h"
#include "tests/platform/ui/UITestFixture.h"
#include "tests/support/TempHome.h"
#include "tests/support/ToneFile.h"

using platform::MediaItem;
using platform::MediaPickerController;

namespace {

class RecordingDelegate : public platform::MediaPickerControllerDelegate {
public:
    void mediaPickerDidPickMediaItems(MediaPickerController&, const std::vector<MediaItem>& items) override {
        for (const auto& item : items) picked.push_back(item.title);
    }
    void mediaPickerDidCancel(MediaPickerController&) override { ++cancels; }
    std::vector<std::string> picked;
    int cancels = 0;
};

class MediaPickerControllerTest : public UITestFixture {
protected:
    TempHome home;
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
};

TEST_F(MediaPickerControllerTest, AClickPicksOneSongAndCancelOrEscapeCancels) {
    writeToneFile(home.path() / "Music" / "b.wav", 0.1, "Beta");
    // Written after Beta but expected above it, so the rows do not follow the order of writing.
    writeToneFile(home.path() / "Music" / "a.wav", 0.1, "Alpha");
    auto picker = std::make_shared<MediaPickerController>();
    picker->setDelegate(delegate);
    picker->setPrompt("Add songs to play");
    window->addSubview(picker->view());
    ASSERT_EQ(picker->items().size(), 2u);
    // The rows begin 64 points down, and one and a half row heights further is the middle of the
    // second.
    touches.tap({160, 64 + MediaPickerController::rowHeight * 1.5f}); // the second row
    // With two items, index 7 is out of range and must pick nothing, so "Beta" stays alone in the
    // list.
    picker->pickItem(7);                                               // no such row
    EXPECT_EQ(delegate->picked, std::vector<std::string>{"Beta"});

    touches.tap({60, 32}); // "Cancel"
    EXPECT_TRUE(picker->keyPressed({platform::Key::Escape}));
    EXPECT_FALSE(picker->keyPressed({platform::Key::Space}));
    // One from the tap and one from Escape; Space was declined and adds none.
    EXPECT_EQ(delegate->cancels, 2);
}

} // namespace
