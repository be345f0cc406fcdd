/*
 * Checks the picture frames against the two rules that make parts of them transparent: red texels
 * are keyed out, or darkness becomes opacity. The rules are plain functions on one pixel, and
 * groupsOf() takes such a function to find connected areas, which tells the window from stray
 * spots. The red-key test needs the label of each pixel, to measure distance from the window; the
 * film strip test needs only the number of areas, from groups().
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <queue>
#include <string>
#include <vector>

#include "tests/resources/ResourceFiles.h"

using namespace resources_test;

namespace {

// The red-key rule of the frame shader: such a texel is made transparent.
bool keyed(const std::uint8_t* p) { return p[0] > p[1] + 25.5 && p[0] > p[2] + 25.5; }

// The ink frames' rule: alpha = 1 - (r + g + b) / 3.
double ink(const std::uint8_t* p) { return 1.0 - (p[0] + p[1] + p[2]) / 765.0; }

// Labels of the 4-connected groups of pixels for which `inside` holds (0 = outside), and each
// group's size; label 1 is the largest group.
struct Groups {
    // Row by row, one entry per pixel, so pixel (x, y) is at y * width + x.
    std::vector<int> label;
    std::vector<int> sizes;  // sizes[label - 1]
};

// Scans for a pixel that is inside and has no label yet, then floods outward from it in a queue.
// Each flood yields one group, and ids count up from 1 so that they index sizes directly.
Groups groupsOf(const platform::Image& image, bool (*inside)(const std::uint8_t*))
{
    const int w = image.width, h = image.height;
    Groups g;
    g.label.assign(static_cast<std::size_t>(w) * h, 0);
    for (int start = 0; start < w * h; ++start) {
        if (g.label[start] || !inside(&image.pixels[start * 4u])) continue;
        const int id = static_cast<int>(g.sizes.size()) + 1;
        int size = 0;
        std::queue<int> todo;
        todo.push(start);
        // A pixel is labelled when it is queued, not when it is taken out; otherwise several
        // neighbours could queue it and it would be counted more than once.
        g.label[start] = id;
        while (!todo.empty()) {
            const int at = todo.front();
            todo.pop();
            ++size;
            const int x = at % w, y = at / w;
            const int next[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
            for (const auto& n : next) {
                // Checked on x and y before the index is formed, as x + 1 at the right edge would
                // otherwise land on the next row.
                if (n[0] < 0 || n[1] < 0 || n[0] >= w || n[1] >= h) continue;
                const int i = n[1] * w + n[0];
                if (!g.label[i] && inside(&image.pixels[i * 4u])) g.label[i] = id, todo.push(i);
            }
        }
        g.sizes.push_back(size);
    }
    // Renumber so that the largest group is 1.
    if (!g.sizes.empty()) {
        // Swaps two labels and their sizes. Sizes 5, 90, 7 give largest = 2, so labels 1 and 2
        // trade places and the sizes become 90, 5, 7. On a tie the group found first wins.
        const int largest = static_cast<int>(std::max_element(g.sizes.begin(), g.sizes.end()) - g.sizes.begin()) + 1;
        for (int& l : g.label)
            if (l == largest) l = 1;
            else if (l == 1) l = largest;
        std::swap(g.sizes[0], g.sizes[largest - 1]);
    }
    return g;
}

// Only the sizes, largest first; sorting through reverse iterators gives the descending order.
std::vector<int> groups(const platform::Image& image, bool (*inside)(const std::uint8_t*))
{
    std::vector<int> sizes = groupsOf(image, inside).sizes;
    std::sort(sizes.rbegin(), sizes.rend());
    return sizes;
}

// Below 0.02 the three channels must add up to at least 750 of 765.
bool whiteWindow(const std::uint8_t* p) { return ink(p) < 0.02; }

const char* const redKeyFrames[] = {"frame-black", "frame-scrapbook", "frame-roundedcorner"};
const char* const inkFrames[] = {"frame-detailedgrunge", "frame-filmstrip"};

} // namespace

TEST(PictureFrames, ThumbnailsKeepTheFramesAspect)
{
    // The arrays become pointers here and lose their length, so the count is chosen by comparing
    // pointers. A name added to either array needs its count changed as well.
    for (const char* const* list : {redKeyFrames, inkFrames})
        for (int i = 0; i < (list == redKeyFrames ? 3 : 2); ++i) {
            const std::string name = list[i];
            SCOPED_TRACE(name);
            const platform::Image full = picture(name + ".jpg"), thumb = picture(name + "-thumb.jpg");
            ASSERT_FALSE(full.isEmpty() || thumb.isEmpty());
            EXPECT_LT(thumb.width, full.width);
            EXPECT_NEAR(static_cast<double>(thumb.width) / thumb.height, static_cast<double>(full.width) / full.height, 0.01);
        }
}

TEST(PictureFrames, RedKeyFramesHoldPureRedOnlyInTheirWindow)
{
    for (const char* base : redKeyFrames)
        for (const std::string suffix : {".jpg", "-thumb.jpg"}) {
            const std::string name = base + suffix;
            SCOPED_TRACE(name);
            const platform::Image image = picture(name);
            ASSERT_FALSE(image.isEmpty());
            const std::uint8_t* centre = image.pixel(image.width / 2, image.height / 2);
            EXPECT_GE(centre[0], 250);
            EXPECT_LE(centre[1], 5);
            EXPECT_LE(centre[2], 5);
            // One keyed window covering most of the picture, and no warm colour anywhere else: every
            // keyed pixel outside it lies within the compression fringe (4 px) of the window's edge.
            const Groups g = groupsOf(image, keyed);
            // Fatal because sizes[0] is read next.
            ASSERT_FALSE(g.sizes.empty());
            EXPECT_GT(g.sizes[0], image.width * image.height / 2);
            const int fringe = 4;
            int stray = 0;
            for (int y = 0; y < image.height; ++y)
                for (int x = 0; x < image.width; ++x) {
                    // Skips pixels that are not keyed (0) and the window itself (1).
                    if (g.label[y * image.width + x] <= 1) continue;
                    bool nearWindow = false;
                    // Searches the 9 by 9 square about the pixel and stops at the first window
                    // pixel; the bounds test comes first so that the label is never read outside
                    // the picture.
                    for (int dy = -fringe; dy <= fringe && !nearWindow; ++dy)
                        for (int dx = -fringe; dx <= fringe && !nearWindow; ++dx) {
                            const int nx = x + dx, ny = y + dy;
                            nearWindow = nx >= 0 && ny >= 0 && nx < image.width && ny < image.height &&
                                         g.label[ny * image.width + nx] == 1;
                        }
                    stray += !nearWindow;
                }
            EXPECT_EQ(stray, 0) << "warm pixels away from the window";
            // The top and bottom rows must hold no keyed pixel, so the window cannot run out of
            // the picture there.
            for (int x = 0; x < image.width; ++x) {
                ASSERT_FALSE(keyed(image.pixel(x, 0)));
                ASSERT_FALSE(keyed(image.pixel(x, image.height - 1)));
            }
        }
}

TEST(PictureFrames, InkFramesHaveAWhiteWindowAndInkAtTheEdge)
{
    for (const char* base : inkFrames) {
        const std::string name = base + std::string(".jpg");
        SCOPED_TRACE(name);
        const platform::Image image = picture(name);
        ASSERT_FALSE(image.isEmpty());
        // The window: the middle three fifths are clear, so the picture shows through untouched.
        for (int y = image.height / 5; y < image.height * 4 / 5; y += 7)
            for (int x = image.width / 5; x < image.width * 4 / 5; x += 7)
                ASSERT_LT(ink(image.pixel(x, y)), 0.01) << x << "," << y;
        double edgeInk = 0;
        int count = 0;
        for (int y = 0; y < image.height; y += 3) {
            // Column 2 and its mirror, column width - 3, are both the third from their edge.
            edgeInk += ink(image.pixel(2, y)) + ink(image.pixel(image.width - 3, y));
            count += 2;
        }
        // An average above 0.6 means a mean channel value below 102 of 255.
        EXPECT_GT(edgeInk / count, 0.6);
    }
    // The film strip's sprocket holes are clear as well: many small white openings beside the window.
    const std::vector<int> openings = groups(picture("frame-filmstrip.jpg"), whiteWindow);
    // One window and sixteen holes make 17. It is a lower bound because even a single clear pixel
    // counts as a group.
    EXPECT_GE(openings.size(), 1u + 2 * 8);
}
