/*
 * Rearranges the cells of the picture by random trial swaps, a hundred per frame, until their
 * brightness resembles a pictogram. grid_ is a permutation of cell numbers: setup() fills it in
 * order and trySwap() only exchanges entries, so no cell is lost or doubled. Each draw() settles
 * the pictogram and the grid's shape, runs the swaps, and then builds two triangles per place,
 * with positions from the place and texture coordinates from the cell shown there. A change of
 * pictogram needs no reset, as the swaps carry on from the current arrangement.
 */
#include "effects/shape/tiles/PuzzleMosaicEffect.h"

#include <GLES2/gl2.h>

#include <cmath>
#include <numeric>
#include <string>
#include <utility>

#include "effects/filters/PictureSample.h"
#include "effects/shape/tiles/Pictograms.h"
#include "engine/render/Numeric.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIImage.h"

VANTOR_REGISTER_CLASS(PuzzleMosaicEffect, StandardEffect);

void PuzzleMosaicEffect::setup() {
    StandardEffect::setup();
    gridSizeX_ = shortSide;
    gridSizeY_ = longSide;
    // Both layouts hold 24 * 36 = 864 cells, so layOutFor() can exchange the sides without
    // resizing the grid.
    grid_.resize(static_cast<std::size_t>(shortSide * longSide));
    std::iota(grid_.begin(), grid_.end(), 0);
    // A negative value makes the first draw() start the menu timer from its own time.
    lastPictureChange_ = -1;
}

int PuzzleMosaicEffect::getBrightness(int cell) {
    if (!gotSourceData()) return 0;
    const int u = cell % gridSizeX_, v = cell / gridSizeX_;
    float sum = 0;
    for (int b = 0; b < 4; ++b)
        for (int a = 0; a < 4; ++a) {
            // Samples sit at the middles of a 4 by 4 subdivision: for u = 0 and a = 0 in a grid 24
            // wide, x is 0.125 / 24. Samples without a colour add nothing.
            const float x = (static_cast<float>(u) + (static_cast<float>(a) + 0.5f) / 4) / static_cast<float>(gridSizeX_);
            const float y = (static_cast<float>(v) + (static_cast<float>(b) + 0.5f) / 4) / static_cast<float>(gridSizeY_);
            if (const auto colour = pictureColorAt(*this, {x, y})) sum += colour->red + colour->green + colour->blue;
        }
    return static_cast<int>(std::lround(sum * 255));
}

int PuzzleMosaicEffect::getImage(int x, int y) const {
    const int ox = (gridSizeX_ - pictograms::side) / 2, oy = (gridSizeY_ - pictograms::side) / 2;
    // The row is mirrored because y grows upward while the pictogram's rows run from the top down.
    const int column = x - ox, row = gridSizeY_ - 1 - y - oy;
    if (column < 0 || row < 0 || column >= pictograms::side || row >= pictograms::side) return 255;
    return pictograms::pictogram(picture_)[static_cast<std::size_t>(row * pictograms::side + column)];
}

float PuzzleMosaicEffect::getOutOfPlaceNess(int cell, int x, int y) const {
    return std::hypot(static_cast<float>(cell % gridSizeX_ - x), static_cast<float>(cell / gridSizeX_ - y));
}

bool PuzzleMosaicEffect::trySwap(int x1, int y1, int x2, int y2) {
    // A negative index turns into a huge unsigned number, so the one comparison below rejects it
    // as well.
    const std::size_t p1 = static_cast<std::size_t>(y1 * gridSizeX_ + x1), p2 = static_cast<std::size_t>(y2 * gridSizeX_ + x2);
    if (p1 >= grid_.size() || p2 >= grid_.size()) return false;
    const int c1 = grid_[p1], c2 = grid_[p2];
    const int i1 = getImage(x1, y1), i2 = getImage(x2, y2);
    bool swap;
    if (i1 == i2) {
        // Positive when the exchange shortens the summed distance to the two homes. On a tie
        // nothing moves, which also covers a place paired with itself.
        swap = getOutOfPlaceNess(c1, x1, y1) + getOutOfPlaceNess(c2, x2, y2) - getOutOfPlaceNess(c1, x2, y2) -
                   getOutOfPlaceNess(c2, x1, y1) >
               0;
    } else {
        // With brightness 9000 and 3000 on places of 0 and 255, both sides are true and the cells
        // swap; with the places reversed they stay. Brightness is sampled only in this branch, 32
        // samples per pair.
        swap = (getBrightness(c1) >= getBrightness(c2)) == (i1 < i2);
    }
    if (swap) std::swap(grid_[p1], grid_[p2]);
    return swap;
}

void PuzzleMosaicEffect::updateGrid() {
    for (int attempt = 0; attempt < swapAttempts; ++attempt) {
        const int x1 = randomNext() % gridSizeX_, y1 = randomNext() % gridSizeY_;
        const int x2 = randomNext() % gridSizeX_, y2 = randomNext() % gridSizeY_;
        trySwap(x1, y1, x2, y2);
    }
}

void PuzzleMosaicEffect::layOutFor(platform::Size size) {
    const bool wide = size.width > size.height;
    gridSizeX_ = wide ? longSide : shortSide;
    gridSizeY_ = wide ? shortSide : longSide;
}

void PuzzleMosaicEffect::draw() {
    if (!shader() || grid_.empty()) return;
    if (lastPictureChange_ < 0) lastPictureChange_ = t();
    if (!fullScreen() && t() - lastPictureChange_ > menuPictureTime) {
        nextPicture();
        lastPictureChange_ = t();
    }
    // The shape must be settled before updateGrid() and the loops below, which all index grid_ by
    // gridSizeX_. After a change of shape the same numbers stand for other homes, and the swaps
    // sort them anew.
    layOutFor(size());
    loadAttribs();
    updateGrid();
    positions_.clear();
    tcoords_.clear();
    const float cellW = 2 * maxX() / static_cast<float>(gridSizeX_), cellH = 2 * maxY() / static_cast<float>(gridSizeY_);
    const float tw = 1.0f / static_cast<float>(gridSizeX_), th = 1.0f / static_cast<float>(gridSizeY_);
    for (int j = 0; j < gridSizeY_; ++j)
        for (int i = 0; i < gridSizeX_; ++i) {
            const int cell = grid_[static_cast<std::size_t>(j * gridSizeX_ + i)];
            // In a grid 24 wide, cell 25 is column 1 of row 1, so its texture corner is (1/24,
            // 1/36).
            const float u = static_cast<float>(cell % gridSizeX_) * tw, v = static_cast<float>(cell / gridSizeX_) * th;
            const float x0 = -maxX() + static_cast<float>(i) * cellW, y0 = -maxY() + static_cast<float>(j) * cellH;
            positions_.insert(positions_.end(), {x0, y0, x0 + cellW, y0, x0, y0 + cellH, x0 + cellW, y0, x0 + cellW,
                                                 y0 + cellH, x0, y0 + cellH});
            tcoords_.insert(tcoords_.end(), {u, v, u + tw, v, u, v + th, u + tw, v, u + tw, v + th, u, v + th});
        }
    drawArrays(GL_TRIANGLES, positions_.data(), tcoords_.data(), static_cast<int>(positions_.size() / 2));
}

void PuzzleMosaicEffect::tapAtPoint(platform::Point /*point*/) {
    if (tapCount() > 1) nextPicture();
}

void PuzzleMosaicEffect::createUIInView(platform::View* view) {
    if (!view) return;
    nextButton_ = std::make_shared<platform::Button>();
    nextButton_->setImage(platform::UIImage::named("arrow-right-border.png"));
    // The button's action holds the effect weakly, since the effect owns the button and a strong
    // pointer would keep both alive.
    std::weak_ptr<Effect> weak = weak_from_this();
    nextButton_->addAction(
        [weak](platform::Control&) {
            if (auto effect = std::dynamic_pointer_cast<PuzzleMosaicEffect>(weak.lock())) effect->nextPicture();
        },
        platform::ControlEvent::TouchDown);
    nextButton_->setAutoresizingMask(platform::Autoresizing::FlexibleLeftMargin | platform::Autoresizing::FlexibleBottomMargin);
    view->addSubview(nextButton_);
}

void PuzzleMosaicEffect::positionUIInRect(const platform::Rect& rect, bool hidden) {
    if (!nextButton_) return;
    // Hidden places the button just past the right edge. Shown, its 29 units of width leave a
    // margin of 10: in a width of 320 it spans 281 to 310.
    const float x = hidden ? rect.size.width : rect.size.width - 39;
    nextButton_->setFrame(platform::Rect::make(x, rect.size.height - 80, 29, 27));
}

void PuzzleMosaicEffect::setUIHidden(bool hidden) {
    if (nextButton_) nextButton_->setHidden(hidden);
}

std::string PuzzleMosaicEffect::stateDescription() const { return "picture=" + std::to_string(picture_.load()); }
