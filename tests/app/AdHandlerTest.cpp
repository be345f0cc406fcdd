/*
 * Checks how AdHandler fits the parent of a main view into the safe area, and when it lets a
 * dialog appear. The layout tests build a chain of views, hand an inner one to setMainView and
 * read the resulting frames back. The dialog test steers the answer through a callback that reads
 * a local flag.
 */
#include <gtest/gtest.h>

#include "app/AdHandler.h"
#include "platform/ui/View.h"

namespace {

struct Tree {
    std::shared_ptr<platform::View> window = std::make_shared<platform::View>(platform::Rect::make(0, 0, 800, 600));
    std::shared_ptr<platform::View> root = std::make_shared<platform::View>(platform::Rect::make(0, 0, 800, 600));
    std::shared_ptr<platform::View> main = std::make_shared<platform::View>(platform::Rect::make(0, 0, 800, 600));
    Tree() {
        window->addSubview(root);
        root->addSubview(main);
    }
};

// On a tablet (and a desktop) the content starts 20 points below the top inset; on a phone at it.
TEST(AdHandler, LaysTheMainViewOutInTheSafeAreaOfPhoneAndTablet) {
    struct Case {
        bool phone;
        platform::EdgeInsets insets;
        platform::Rect root;
    };
    // With insets of 44 at the top, 10 left, 34 at the bottom and 5 right, the tablet root starts
    // at y 44 + 20 = 64, is 800 - 10 - 5 = 785 wide and 600 - 64 - 34 = 502 high. The phone leaves
    // out the 20 and gets 522.
    for (const Case& c : {Case{false, {}, platform::Rect::make(0, 20, 800, 580)},
                          Case{true, {}, platform::Rect::make(0, 0, 800, 600)},
                          Case{false, {44, 10, 34, 5}, platform::Rect::make(10, 64, 785, 502)},
                          Case{true, {44, 10, 34, 5}, platform::Rect::make(10, 44, 785, 522)}}) {
        SCOPED_TRACE(c.phone ? "phone" : "tablet");
        Tree tree;
        AdHandler handler(c.phone);
        // The insets go in first, so that the layout made by setMainView already has them.
        handler.setSafeAreaInsets(c.insets);
        handler.setMainView(tree.main);
        EXPECT_EQ(tree.root->frame(), c.root);
        EXPECT_EQ(tree.main->frame(), platform::Rect::make(0, 0, c.root.width(), c.root.height()));
    }
}

TEST(AdHandler, TheSameMainViewOnlyLaysOutAgainAndAViewInNoWindowNothing) {
    Tree tree;
    AdHandler handler;
    handler.setMainView(tree.main);
    auto other = std::make_shared<platform::View>();
    tree.window->addSubview(other);
    // The root moves under a view of 300 by 200, so the second setMainView has to measure the new
    // superview: 200 - 20 gives the height of 180.
    tree.root->removeFromSuperview();
    other->addSubview(tree.root);
    other->setFrame(platform::Rect::make(0, 0, 300, 200));
    handler.setMainView(tree.main);  // the same view: its root is still the one taken first
    EXPECT_EQ(handler.rootView(), tree.root);
    EXPECT_EQ(tree.root->frame(), platform::Rect::make(0, 20, 300, 180));

    auto loose = std::make_shared<platform::View>(platform::Rect::make(0, 0, 50, 50));
    auto child = std::make_shared<platform::View>(platform::Rect::make(5, 5, 10, 10));
    loose->addSubview(child);
    handler.setMainView(child);
    EXPECT_EQ(loose->frame(), platform::Rect::make(0, 0, 50, 50));
    EXPECT_EQ(child->frame(), platform::Rect::make(5, 5, 10, 10));
    child.reset();
    handler.handleResize();  // the main view is gone: nothing to do
}

TEST(AdHandler, ADialogIsSafeOnlyWhileNothingIsPresented) {
    AdHandler handler;
    EXPECT_TRUE(handler.safeToShowDialog());
    bool presenting = true;
    // The lambda captures the flag by reference. Changing the flag alone changes the next answer,
    // so the handler must ask on each call and not keep an earlier result.
    handler.setPresentingQuery([&] { return presenting; });
    EXPECT_FALSE(handler.safeToShowDialog());
    presenting = false;
    EXPECT_TRUE(handler.safeToShowDialog());
}

} // namespace
