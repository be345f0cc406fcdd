/*
 * Presents a share sheet over a root view controller, picks activities by title and checks what
 * they do: programs started, alerts shown, files copied and the end reported to the completion
 * handler. A recording spawner stands behind the shared desktop launcher, so no program really
 * starts. The copy tests work on real files in a temporary home and go through a folder chooser,
 * which the root presents inside a navigation controller. Presenting and closing need the clock to
 * run before the controllers are looked up.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/foundation/DesktopLauncher.h"
#include "platform/media/Image.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/DesktopShareActivities.h"
#include "platform/ui/FolderChooserController.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ShareSheetController.h"
#include "tests/platform/ui/UITestFixture.h"
#include "tests/support/TempHome.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Notes each command line and answers with startable, so a test can make launches fail. The exit
// handler is dropped: no program's end is ever reported.
class RecordingSpawner : public ProgramSpawner {
public:
    bool spawn(const std::vector<std::string>& arguments, ExitHandler) override {
        started.push_back(arguments);
        return startable;
    }
    std::vector<std::vector<std::string>> started;
    bool startable = true;
};

// Takes pictures only, as "Apply Effects" does.
class PictureOnlyActivity : public ShareActivity {
public:
    std::string activityType() const override { return "com.example.Picture"; }
    std::string activityTitle() const override { return "Apply Something"; }
    // Only the first item counts, so the order of the items decides whether this activity is
    // offered.
    bool canPerformWithActivityItems(const std::vector<ActivityItem>& items) const override {
        return !items.empty() && items.front().picture;
    }
    void performActivity() override { activityDidFinish(true); }
};

std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class ShareSheetTest : public UITestFixture {
protected:
    // The launcher is replaced before any sheet exists, and the one it replaces is kept for the
    // destructor. The files get real, differing bytes, so that a copy can be compared with its
    // source.
    ShareSheetTest() {
        previous = DesktopLauncher::setShared(std::make_shared<DesktopLauncher>(spawner));
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        for (const char* name : {"000000001.jpg", "000000002.mov"}) {
            std::ofstream(home.path() / name, std::ios::binary) << "bytes of " << name;
            items.push_back({(home.path() / name).string(), nullptr});
        }
        // Only the first item has a picture; the second stands for a movie.
        items[0].picture = std::make_shared<Image>(Image::blank(4, 4));
    }
    // The launcher is shared by the whole process, so without this later tests would go on using
    // this fixture's spawner.
    ~ShareSheetTest() override { DesktopLauncher::setShared(previous); }

    std::shared_ptr<ShareSheetController> present(std::vector<std::shared_ptr<ShareActivity>> application = {}) {
        auto sheet = std::make_shared<ShareSheetController>(items, std::move(application));
        sheet->setCompletionHandler([this](const std::string& type, bool completed) { ends.push_back({type, completed}); });
        // EXPECT rather than ASSERT, as ASSERT returns without a value and cannot be used in a
        // function that returns one.
        EXPECT_TRUE(sheet->presentFromRect(Rect::make(10, 400, 40, 40), *root->view(), root, false));
        return sheet;
    }
    // "Copy to Folder…" chosen: the folder chooser it presents, or nullptr.
    std::shared_ptr<FolderChooserController> chooseCopy(ShareSheetController& sheet) {
        sheet.chooseActivity(indexOf(sheet, "Copy to Folder…"));
        // Gives the menu time to close and the chooser time to appear before it is looked up.
        runFor(1);
        auto navigation = std::dynamic_pointer_cast<NavigationController>(root->presentedViewController());
        return navigation ? std::dynamic_pointer_cast<FolderChooserController>(navigation->topViewController()) : nullptr;
    }
    // A title that is not offered gives the number of titles, one past the last valid index.
    std::size_t indexOf(const ShareSheetController& sheet, const std::string& title) {
        const auto titles = sheet.activityTitles();
        return std::size_t(std::find(titles.begin(), titles.end(), title) - titles.begin());
    }

    TempHome home;
    std::shared_ptr<RecordingSpawner> spawner = std::make_shared<RecordingSpawner>();
    std::shared_ptr<DesktopLauncher> previous;
    std::shared_ptr<ViewController> root = std::make_shared<ViewController>();
    std::vector<ActivityItem> items;
    std::vector<std::pair<std::string, bool>> ends;
};

TEST_F(ShareSheetTest, ApplicationActivitiesComeFirstThenTheDesktopsForWhatTheyCanTake) {
    auto sheet = present({std::make_shared<PictureOnlyActivity>()});
    EXPECT_TRUE(sheet->isShown());
    EXPECT_EQ(sheet->activityTitles(),
              (std::vector<std::string>{"Apply Something", "Open", "Show in Files", "Copy to Folder…"}));
    std::swap(items[0], items[1]);  // a movie first: no picture to apply effects to
    // This sheet is never shown; its titles are settled by the items and activities it is built
    // from.
    EXPECT_EQ(ShareSheetController(items, {std::make_shared<PictureOnlyActivity>()}).activityTitles().front(), "Open");
}

TEST_F(ShareSheetTest, OpenAndShowInFilesStartTheDesktopsProgramsWithTheFiles) {
    auto sheet = present();
    sheet->chooseActivity(indexOf(*sheet, "Open"));
    EXPECT_FALSE(sheet->isShown()) << "a choice closes the menu";
    const std::string xdgOpen = DesktopLauncher::programPath("xdg-open");
    // Opening starts one program for each file, while showing them below takes a single start for
    // both.
    ASSERT_EQ(spawner->started.size(), 2u);
    EXPECT_EQ(spawner->started[0], (std::vector<std::string>{xdgOpen, items[0].path}));
    EXPECT_EQ(spawner->started[1], (std::vector<std::string>{xdgOpen, items[1].path}));

    sheet = present();
    sheet->chooseActivity(indexOf(*sheet, "Show in Files"));
    ASSERT_EQ(spawner->started.size(), 3u);
    EXPECT_EQ(spawner->started[2], DesktopLauncher::showItemsArguments({items[0].path, items[1].path}));
    EXPECT_EQ(ends, (std::vector<std::pair<std::string, bool>>{{"com.quorlan.OpenFile", true},
                                                               {"com.quorlan.ShowInFiles", true}}));
}

TEST_F(ShareSheetTest, ALaunchThatFailsSaysSoInAnAlert) {
    // Set before the choice, since the launch is tried as soon as the activity is chosen.
    spawner->startable = false;
    auto sheet = present();
    sheet->chooseActivity(indexOf(*sheet, "Open"));
    auto alert = std::dynamic_pointer_cast<AlertController>(root->presentedViewController());
    ASSERT_TRUE(alert);
    EXPECT_NE(alert->message().find("could not be started"), std::string::npos) << alert->message();
    EXPECT_EQ(ends, (std::vector<std::pair<std::string, bool>>{{"com.quorlan.OpenFile", false}}));
}

TEST_F(ShareSheetTest, CopyToFolderCopiesTheBytesIntoTheChosenFolderWithoutReplacingAnything) {
    const fs::path target = home.path() / "Shared";
    fs::create_directories(target / "inner");
    // Takes the name of the first item, so its copy has to get another: the number goes before the
    // extension, giving 000000001-2.jpg.
    std::ofstream(target / "000000001.jpg") << "already here";
    auto sheet = present();
    auto chooser = chooseCopy(*sheet);
    ASSERT_TRUE(chooser);
    chooser->moveTo(home.path());
    runFor(1);
    // The rows must have their labels and frames before the search below can find them.
    window->layoutIfNeeded();
    // A click on the folder's row goes into it.
    platform::Point row{};
    // A std::function, because the lambda calls itself for each subview. The point is converted to
    // window coordinates, which the tap uses. If no label matches, row stays at the origin and the
    // folder check after the tap fails.
    std::function<void(const platform::View&)> find = [&](const platform::View& view) {
        if (auto label = dynamic_cast<const platform::Label*>(&view); label && label->text() == "Shared" && !label->isHidden())
            row = view.convertPointToView(view.bounds().mid(), nullptr);
        for (const auto& child : view.subviews()) find(*child);
    };
    find(*window);
    touches.tap(row);
    runFor(1);
    EXPECT_EQ(chooser->browser().folder(), target);
    // The subfolder shows that the browser has read the folder it went into, not just changed its
    // path.
    EXPECT_EQ(chooser->browser().subfolders(), std::vector<std::string>{"inner"});
    chooser->choose();
    runFor(1);
    EXPECT_EQ(root->presentedViewController(), nullptr) << "the chooser closed";
    EXPECT_EQ(contents(target / "000000001.jpg"), "already here") << "never replaced";
    EXPECT_EQ(contents(target / "000000001-2.jpg"), contents(items[0].path));
    EXPECT_EQ(contents(target / "000000002.mov"), contents(items[1].path));
    EXPECT_EQ(ends, (std::vector<std::pair<std::string, bool>>{{"com.quorlan.CopyToFolder", true}}));
}

TEST_F(ShareSheetTest, TheChooserRefusesAFolderThatCannotBeWrittenAndCancelCopiesNothing) {
    auto sheet = present();
    auto chooser = chooseCopy(*sheet);
    ASSERT_TRUE(chooser);
    chooser->moveTo("/proc");  // read-only, for root too
    chooser->choose();
    runFor(1);
    // Two steps down: the root presents the navigation controller with the chooser, and that
    // presents the alert.
    auto alert = std::dynamic_pointer_cast<AlertController>(root->presentedViewController()->presentedViewController());
    ASSERT_TRUE(alert) << "an alert over the chooser";
    EXPECT_NE(alert->message().find("/proc"), std::string::npos);
    alert->chooseAction(0);
    runFor(1);
    // The refusal ends nothing: with the alert dismissed the chooser is still up, and the
    // completion handler hears only of the later cancel, as not completed.
    EXPECT_TRUE(ends.empty()) << "still choosing";
    EXPECT_TRUE(chooser->keyPressed(KeyPress{Key::Escape}));
    runFor(1);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_EQ(ends, (std::vector<std::pair<std::string, bool>>{{"com.quorlan.CopyToFolder", false}}));
}

} // namespace
