/*
 * Checks that a storyboard is shared by name, runs the registered factory anew for each request,
 * and gives null for an unknown scene or while no initial scene is set.
 */
#include <gtest/gtest.h>

#include "platform/ui/Storyboard.h"
#include "platform/ui/ViewController.h"

using platform::Storyboard;
using platform::ViewController;

TEST(StoryboardTest, MakesANewControllerPerRequestByIdentifier) {
    Storyboard& board = Storyboard::named("StoryboardTest");
    EXPECT_EQ(&board, &Storyboard::named("StoryboardTest"));
    int made = 0;
    board.registerScene("FlashViewController", [&] {
        ++made;
        auto controller = std::make_shared<ViewController>();
        controller->setTitle("flash");
        return controller;
    });
    auto first = board.instantiateViewController("FlashViewController");
    auto second = board.instantiateViewController("FlashViewController");
    ASSERT_TRUE(first);
    // Different pointers show that the controller is not kept and handed out again.
    EXPECT_NE(first, second);
    EXPECT_EQ(first->title(), "flash");
    EXPECT_EQ(made, 2);
    EXPECT_EQ(board.instantiateViewController("NoSuchScene"), nullptr);
    EXPECT_EQ(board.instantiateInitialViewController(), nullptr);
    board.setInitialScene("FlashViewController");
    EXPECT_TRUE(board.instantiateInitialViewController());
    // Scenes belong to the board they were registered on, not to storyboards as a whole.
    EXPECT_FALSE(Storyboard::named("Other").hasScene("FlashViewController"));
}
