/*
 * Tells which way round a picture is shown by comparing it with a reference in eight arrangements.
 * Reference and candidate are both reduced to a small grid of mean colours, so they may differ in
 * size and fine detail, and the grids are compared by correlation. matchOrientation finds the best
 * and second-best arrangement; showsTurned accepts the result only when it is the expected one,
 * strong enough and clearly ahead. For the synthetic camera picture, syntheticPictureShownIn
 * builds the reference from the frame number read out of the shown picture itself.
 */
#include "tests/support/PictureOrientation.h"

#include "platform/media/capture/SyntheticTestPicture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <ostream>
#include <utility>
#include <vector>

namespace {

// Cells along each side, whatever the picture's shape; with three colours a grid has 12 * 12 * 3 =
// 432 values.
constexpr int kGrid = 12;
// A clear match, and every other turn worse by more than the blur of scaling, compression and
// colour conversion moves a correlation (the camera's test picture differs between its top and
// bottom only in two narrow bands, so its upside-down copy still correlates at about 0.93).
constexpr double kClearCorrelation = 0.75;
// The least lead over the next best turn: 0.98 against 0.96 is refused although both are strong
// matches.
constexpr double kClearMargin = 0.03;

// Every turn has to be listed here to be considered by matchOrientation. On equal correlations the
// earlier one wins.
constexpr std::array kTurns = {PictureTurn::Upright,          PictureTurn::Mirrored,
                               PictureTurn::UpsideDown,       PictureTurn::HalfTurn,
                               PictureTurn::QuarterClockwise, PictureTurn::QuarterAnticlockwise,
                               PictureTurn::Transposed,       PictureTurn::AntiTransposed};

// These four exchange rows and columns, so a w x h source becomes h x w.
bool swapsSides(PictureTurn turn) {
    return turn == PictureTurn::QuarterClockwise || turn == PictureTurn::QuarterAnticlockwise ||
           turn == PictureTurn::Transposed || turn == PictureTurn::AntiTransposed;
}

// The pixel of a w x h source that lands at (x, y) of the turned picture.
std::pair<int, int> sourceOf(PictureTurn turn, int x, int y, int w, int h) {
    // x and y run over the turned picture, w and h are the source's sides. For a 3 x 2 source
    // turned clockwise the result is 2 x 3, and its top right pixel (1, 0) comes from (0, 2 - 1 -
    // 1) = (0, 0), the source's top left.
    switch (turn) {
    case PictureTurn::Upright: return {x, y};
    case PictureTurn::Mirrored: return {w - 1 - x, y};
    case PictureTurn::UpsideDown: return {x, h - 1 - y};
    case PictureTurn::HalfTurn: return {w - 1 - x, h - 1 - y};
    case PictureTurn::QuarterClockwise: return {y, h - 1 - x};
    case PictureTurn::QuarterAnticlockwise: return {w - 1 - y, x};
    case PictureTurn::Transposed: return {y, x};
    case PictureTurn::AntiTransposed: return {w - 1 - y, h - 1 - x};
    }
    return {x, y};
}

// Mean red, green and blue of each grid cell, row by row.
std::vector<double> gridOf(const platform::Image& image) {
    std::vector<double> grid(kGrid * kGrid * 3, 0.0);
    if (image.isEmpty()) return grid;
    for (int j = 0; j < kGrid; ++j)
        for (int i = 0; i < kGrid; ++i) {
            // Neighbouring cells share their bounds, so no pixel is missed: at width 100, cell 1
            // covers 8 to 15 and cell 2 starts at 16. The max keeps a cell at least one pixel wide
            // when the picture has fewer than 12 columns, so the count below is never zero.
            const int x0 = i * image.width / kGrid, x1 = std::max(x0 + 1, (i + 1) * image.width / kGrid);
            const int y0 = j * image.height / kGrid, y1 = std::max(y0 + 1, (j + 1) * image.height / kGrid);
            std::array<double, 3> sum{};
            for (int y = y0; y < y1 && y < image.height; ++y)
                for (int x = x0; x < x1 && x < image.width; ++x)
                    for (int c = 0; c < 3; ++c) sum[c] += image.pixel(x, y)[c];
            const double count = double(x1 - x0) * double(y1 - y0);
            // Three values per cell: green of column 2 in row 1 is at (12 + 2) * 3 + 1 = 43.
            for (int c = 0; c < 3; ++c) grid[(j * kGrid + i) * 3 + c] = sum[c] / count;
        }
    return grid;
}

// The Pearson correlation, from -1 to 1. Subtracting the means and dividing by the spread makes it
// indifferent to an overall change of brightness or contrast. Both grids must have the same
// length.
double correlation(const std::vector<double>& a, const std::vector<double>& b) {
    const double n = double(a.size());
    double meanA = 0, meanB = 0;
    for (std::size_t k = 0; k < a.size(); ++k) {
        meanA += a[k] / n;
        meanB += b[k] / n;
    }
    double ab = 0, aa = 0, bb = 0;
    for (std::size_t k = 0; k < a.size(); ++k) {
        ab += (a[k] - meanA) * (b[k] - meanB);
        aa += (a[k] - meanA) * (a[k] - meanA);
        bb += (b[k] - meanB) * (b[k] - meanB);
    }
    // A grid without variation, such as the all-zero one of an empty picture, would divide by
    // zero; it counts as no match.
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0.0;
}

} // namespace

std::string describe(PictureTurn turn) {
    switch (turn) {
    case PictureTurn::Upright: return "upright";
    case PictureTurn::Mirrored: return "mirrored";
    case PictureTurn::UpsideDown: return "upside down";
    case PictureTurn::HalfTurn: return "turned by a half turn";
    case PictureTurn::QuarterClockwise: return "turned a quarter clockwise";
    case PictureTurn::QuarterAnticlockwise: return "turned a quarter anticlockwise";
    case PictureTurn::Transposed: return "transposed";
    case PictureTurn::AntiTransposed: return "anti-transposed";
    }
    return "?";
}

std::ostream& operator<<(std::ostream& out, const OrientationMatch& match) {
    return out << describe(match.best) << " (correlation " << match.correlation << ", next best " << match.runnerUp
               << ")";
}

platform::Image turned(const platform::Image& reference, PictureTurn turn) {
    const int w = reference.width, h = reference.height;
    platform::Image out = swapsSides(turn) ? platform::Image::blank(h, w) : platform::Image::blank(w, h);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            // Going over the result and looking up the source fills each pixel exactly once, with
            // its alpha.
            const auto [sx, sy] = sourceOf(turn, x, y, w, h);
            std::copy_n(reference.pixel(sx, sy), 4, out.pixel(x, y));
        }
    return out;
}

OrientationMatch matchOrientation(const platform::Image& reference, const platform::Image& candidate) {
    const std::vector<double> seen = gridOf(candidate);
    OrientationMatch match;
    // Below any possible correlation, so the first turn tried always becomes the best.
    match.correlation = match.runnerUp = -2;
    for (PictureTurn turn : kTurns) {
        const double c = correlation(gridOf(turned(reference, turn)), seen);
        if (c > match.correlation) {
            // The former best moves down to second place. Correlations of 0.4, 0.9 and 0.7 in turn
            // leave 0.9 as the best and 0.7 as the runner-up.
            match.runnerUp = match.correlation;
            match.correlation = c;
            match.best = turn;
        } else if (c > match.runnerUp) {
            match.runnerUp = c;
        }
    }
    return match;
}

::testing::AssertionResult showsTurned(const platform::Image& reference, const platform::Image& candidate,
                                       PictureTurn expected) {
    if (candidate.isEmpty()) return ::testing::AssertionFailure() << "the picture is empty";
    const OrientationMatch match = matchOrientation(reference, candidate);
    // The lead is needed as well as the strength, because a nearly symmetrical picture correlates
    // strongly with several of its turns.
    if (match.best == expected && match.correlation >= kClearCorrelation &&
        match.correlation - match.runnerUp >= kClearMargin)
        return ::testing::AssertionSuccess() << match;
    return ::testing::AssertionFailure() << "expected " << describe(expected) << ", found " << match;
}

platform::Image syntheticPictureShownIn(const platform::Image& shown) {
    using platform::SyntheticTestPicture;
    if (shown.isEmpty()) return {};
    // The middle row of the counter band, away from edges blurred by scaling: with a band 20 rows
    // high in a picture of 240, row 230.
    const int row = shown.height - SyntheticTestPicture::counterHeight(shown.height) / 2;
    const auto frame = SyntheticTestPicture::decodeFrameCounter(shown.pixel(0, row), shown.width, 4);
    // When no counter can be read the test is marked failed but goes on, with frame 0 as the
    // reference.
    EXPECT_TRUE(frame) << "no frame counter along the bottom of the picture";
    return SyntheticTestPicture::image(shown.width, shown.height, frame.value_or(0));
}
