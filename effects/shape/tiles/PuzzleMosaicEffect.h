#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "engine/effect/StandardEffect.h"

namespace platform {
class Button;
}

// The picture cut into a grid of cells that swap places until their brightness draws one of six
// pictograms; a double tap or the arrow button shows the next pictogram, and a menu cell moves
// on by itself every eight units of time.
class PuzzleMosaicEffect : public StandardEffect {
public:
    static constexpr int shortSide = 24;
    static constexpr int longSide = 36;
    static constexpr int swapAttempts = 100;
    static constexpr float menuPictureTime = 8;

    void setup() override;
    void draw() override;
    void tapAtPoint(platform::Point point) override;
    void createUIInView(platform::View* view) override;
    void positionUIInRect(const platform::Rect& rect, bool hidden) override;
    void setUIHidden(bool hidden) override;
    bool needInterFrames() override { return true; }
    std::string stateDescription() const override;

    // The summed red, green and blue bytes of 4 × 4 samples of cell c's home; 0 without the
    // source's CPU copy.
    int getBrightness(int cell);
    // The pictogram's brightness at grid position (x, y), centred in the grid; white outside it.
    int getImage(int x, int y) const;
    // How far cell c is from its home when shown at (x, y).
    float getOutOfPlaceNess(int cell, int x, int y) const;
    // Exchanges the cells shown at the two positions when that moves the brighter one to the
    // brighter place of the pictogram, or (where the pictogram is alike) nearer their homes.
    bool trySwap(int x1, int y1, int x2, int y2);
    void updateGrid();
    void nextPicture() { picture_ = (picture_ + 1) % 6; }
    // Lays the grid out for a view of `size`: 36 × 24 when wider than high, else 24 × 36.
    void layOutFor(platform::Size size);

    int gridSizeX() const { return gridSizeX_; }
    int gridSizeY() const { return gridSizeY_; }
    const std::vector<int>& grid() const { return grid_; }
    int picture() const { return picture_; }
    const std::shared_ptr<platform::Button>& nextButton() const { return nextButton_; }

private:
    int gridSizeX_ = shortSide;
    int gridSizeY_ = longSide;
    // For every shown place, row by row, the number of the cell shown there.
    std::vector<int> grid_;
    // Changed by the button and taps on the main thread, read while drawing.
    std::atomic<int> picture_{0};
    float lastPictureChange_ = -1;
    std::shared_ptr<platform::Button> nextButton_;
    std::vector<float> positions_, tcoords_;
};
