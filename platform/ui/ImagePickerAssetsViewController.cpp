/*
 * Shows an album's assets as a scrolling grid of square tiles, drawn by a pool of views that is
 * reused as the grid moves. Scrolling, a new fetch result, a tap and an arriving thumbnail all
 * lead to layoutTiles(), which finds the visible rows, enlarges the pool if needed and has
 * showTile() fill each tile. Pictures come from thumbnailFor(), which answers from a cache or asks
 * the library and lays out again when the answer comes. The selection stays with the picker and is
 * read anew for each tile.
 */
#include "platform/ui/ImagePickerAssetsViewController.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/media/ImageDrawing.h"

#include "platform/ui/Button.h"
#include "platform/ui/DrawContext.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UIImage.h"

namespace platform {

namespace {

// The badge of a movie: a white triangle in the tile's lower left corner.
class MovieBadge : public View {
public:
    using View::View;
    void draw(DrawContext& context) const override {
        const Rect box = context.bounds();
        context.fillRect(box, Color::black().withAlpha(0.5f));
        // A stepped triangle pointing right.
        const float h = box.height() - 6;
        // Four bars side by side, each shorter than the last and centred in height. In a box 20
        // high h is 14, so the bars are 3.5 wide and 14, 10.5, 7 and 3.5 high.
        for (int step = 0; step < 4; ++step) {
            const float inset = h * step / 8;
            context.fillRect(Rect::make(box.minX() + 6 + step * h / 4, box.minY() + 3 + inset, h / 4, h - 2 * inset),
                             Color::white());
        }
    }
};

const Color kTileGrey = Color::grey(0.25f);

// Blends a colour that is not premultiplied over a background given from 0 to 1. Picture 200 at
// alpha 128 over 0.25 gives (25600 + 8096.25) / 255, rounded to 132.
std::uint8_t over(std::uint8_t picture, unsigned alpha, float background) {
    const float under = background * 255.0f * float(255 - alpha);
    return std::uint8_t(std::lround((float(picture) * float(alpha) + under) / 255.0f));
}

// The tile's whole picture at `side` x `side` pixels: the thumbnail fitted and centred on the
// tile's grey, as the tile showed it drawn over its background, so that a tile is one opaque
// picture and the grid's tiles are drawn together.
Image tilePicture(const Image& thumbnail, int side) {
    // The upright sizes allow for the orientation. Both have to be above zero, as they divide
    // below; the caller turns empty images away.
    const int width = thumbnail.uprightWidth(), height = thumbnail.uprightHeight();
    const float scale = std::min(float(side) / float(width), float(side) / float(height));
    // A very long picture could round to nothing: 4000 x 10 fitted to 100 gives a height of 0.25,
    // which is raised to 1.
    const int fittedWidth = std::clamp(int(std::lround(float(width) * scale)), 1, side);
    const int fittedHeight = std::clamp(int(std::lround(float(height) * scale)), 1, side);
    // An upright picture of the right size skips the redraw and keeps its pixels unchanged.
    const bool asItIs = thumbnail.orientation == ImageOrientation::Up && thumbnail.width == fittedWidth &&
                        thumbnail.height == fittedHeight;
    const Image fitted = asItIs ? thumbnail : drawnImage(thumbnail, fittedWidth, fittedHeight);
    Image tile = Image::blank(side, side);
    // An odd spare pixel goes to the right or bottom: a width of 75 in 100 leaves 12 on the left
    // and 13 on the right.
    const int left = (side - fittedWidth) / 2, top = (side - fittedHeight) / 2;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            std::uint8_t* out = tile.pixel(x, y);
            const bool inside = x >= left && x < left + fittedWidth && y >= top && y < top + fittedHeight;
            const std::uint8_t* in = inside ? fitted.pixel(x - left, y - top) : nullptr;
            // Outside the picture alpha is 0, so the blend gives the plain grey.
            const unsigned alpha = in ? in[3] : 0;
            const float grey[3] = {kTileGrey.r, kTileGrey.g, kTileGrey.b};
            for (int k = 0; k < 3; ++k) out[k] = over(in ? in[k] : 0, alpha, grey[k]);
            out[3] = 255;
        }
    }
    return tile;
}

} // namespace

// The views of one place in the pool; the item they show changes as the grid scrolls.
struct ImagePickerAssetsViewController::Tile {
    std::shared_ptr<Button> button;
    std::shared_ptr<View> badge;
    // A picked tile's mark: its place in the selection when the picker shows the count, else a tick.
    std::shared_ptr<Label> place;
    std::shared_ptr<ImageView> tick;
    // The item's place in fetchResult_, or -1 while the tile is unused and hidden.
    int index = -1;
};

// Passes scrolling on to the grid's controller. The controller keeps the watcher, so the reference
// back is weak.
class ImagePickerAssetsViewController::ScrollWatcher : public ScrollViewDelegate {
public:
    explicit ScrollWatcher(std::weak_ptr<ImagePickerAssetsViewController> grid) : grid_(std::move(grid)) {}
    void scrollViewDidScroll(ScrollView&) override {
        if (auto grid = grid_.lock()) grid->layoutTiles();
    }

private:
    std::weak_ptr<ImagePickerAssetsViewController> grid_;
};

ImagePickerAssetsViewController::ImagePickerAssetsViewController() = default;
ImagePickerAssetsViewController::~ImagePickerAssetsViewController() = default;

void ImagePickerAssetsViewController::updateFetchRequest() {
    auto picker = imagePickerController();
    setFetchResult(PhotoLibrary::fetchAssets(album_, picker ? picker->mediaType() : PhotoMediaType::Unknown));
}

void ImagePickerAssetsViewController::setFetchResult(PhotoAssets assets) {
    fetchResult_ = std::move(assets);
    // Before the view loads the assets are only stored, and viewWillAppear() lays them out.
    if (isViewLoaded()) layoutTiles();
}

void ImagePickerAssetsViewController::loadView() {
    auto root = std::make_shared<View>(Rect::make(0, 0, 320, 480));
    root->setBackgroundColor(Color::grey(0.1f));
    root->setAutoresizingMask(Autoresizing::FlexibleSize);
    setView(root);
    const Rect bounds = root->bounds();
    grid_ = std::make_shared<ScrollView>(Rect::make(0, 0, bounds.width(), bounds.height() - kFooterHeight));
    grid_->setAutoresizingMask(Autoresizing::FlexibleSize);
    grid_->setAlwaysBounceVertical(true);
    // shared_from_this() throws unless a shared_ptr already owns the controller, so the view must
    // not be loaded from a constructor.
    watcher_ = std::make_shared<ScrollWatcher>(std::static_pointer_cast<ImagePickerAssetsViewController>(shared_from_this()));
    grid_->setDelegate(watcher_);
    root->addSubview(grid_);
    footer_ = std::make_shared<Label>(Rect::make(0, bounds.height() - kFooterHeight, bounds.width(), kFooterHeight));
    footer_->setTextAlignment(TextAlignment::Center);
    footer_->setTextColor(Color::white());
    footer_->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleTopMargin);
    root->addSubview(footer_);
}

void ImagePickerAssetsViewController::viewWillAppear(bool) {
    // A result set beforehand is kept; an empty one is fetched again at each appearance.
    if (fetchResult_.empty()) updateFetchRequest();
    layoutTiles();
}

void ImagePickerAssetsViewController::setFooterText(const std::string& text) {
    if (footer_) footer_->setText(text);
}

int ImagePickerAssetsViewController::columnCount() {
    const float width = grid_ ? grid_->bounds().width() : view()->bounds().width();
    // Rounding up keeps a tile no wider than kLargestTile. With a spacing of 4 and a largest tile
    // of 100, a width of 430 gives 426 / 104 = 4.1, so 5 columns.
    return std::max(3, int(std::ceil((width - kSpacing) / (kLargestTile + kSpacing))));
}

Rect ImagePickerAssetsViewController::frameForItem(int index) {
    const int columns = columnCount();
    const float width = grid_ ? grid_->bounds().width() : view()->bounds().width();
    // There is a gap on both sides of every column. Those 5 columns in 430 points leave (430 - 24)
    // / 5 = 81.2, cut to 81, and the point left over stays at the right.
    const float side = std::floor((width - kSpacing * float(columns + 1)) / float(columns));
    // Item 7 of 5 columns is in row 1, column 2: with tiles of 81 and gaps of 4 it sits at x 174,
    // y 89. The item need not exist, which layoutTiles() relies on.
    const int row = index / columns, column = index % columns;
    return Rect::make(kSpacing + column * (side + kSpacing), kSpacing + row * (side + kSpacing), side, side);
}

std::vector<int> ImagePickerAssetsViewController::visibleItems() const {
    std::vector<int> items;
    for (const auto& tile : tiles_)
        if (tile->index >= 0) items.push_back(tile->index);
    std::sort(items.begin(), items.end());
    return items;
}

// A thumbnail is asked for at the tile's size in pixels, so that it is scaled once, off the main
// thread, and its texture is drawn texel for pixel rather than shrunk on every frame.
std::shared_ptr<UIImage> ImagePickerAssetsViewController::thumbnailFor(const std::shared_ptr<const PhotoAsset>& asset,
                                                                       float side) {
    const float scale = Screen::main().scale();
    const int pixels = std::max(1, int(std::lround(side * scale)));
    // Adds an entry for an asset not met before; the reference is to the cache itself, so the
    // changes below are kept.
    Thumbnail& known = thumbnails_[asset->localIdentifier];
    // One request at a time for an asset. If the tile size changes meanwhile, the old picture
    // serves until the answer comes, and the layout that follows it asks again at the new size.
    if (known.side == pixels || known.pending) return known.image;
    auto picker = imagePickerController();
    if (!picker) return known.image;
    // Set only once there is a picker to ask, or the entry would wait for an answer that nobody
    // was asked for.
    known.pending = true;
    std::weak_ptr<ImagePickerAssetsViewController> weak =
        std::static_pointer_cast<ImagePickerAssetsViewController>(shared_from_this());
    // The answer records its size even when there is no picture, so a failed file is not requested
    // again at every layout.
    picker->photoLibrary().requestThumbnail(
        asset, pixels, [weak, identifier = asset->localIdentifier, pixels, scale](auto image, bool) {
            auto self = weak.lock();
            if (!self) return;
            // A file that failed shows blank.
            self->thumbnails_[identifier] = {
                image && !image->isEmpty() ? UIImage::withImage(tilePicture(*image, pixels), scale) : nullptr, pixels,
                false};
            // The tile that asked may show another item by now, so the picture is not given to it
            // directly: a new layout takes it from the cache.
            self->layoutTiles();
        });
    return known.image;
}

// The tile may have shown another item before, so everything that depends on the item is set
// again, including what is hidden. The index must lie within fetchResult_.
void ImagePickerAssetsViewController::showTile(Tile& tile, int index) {
    const auto& asset = fetchResult_[std::size_t(index)];
    const Rect frame = frameForItem(index);
    tile.index = index;
    tile.button->setFrame(frame);
    tile.button->setHidden(false);
    auto thumbnail = thumbnailFor(asset, frame.width());
    // The thumbnail carries the tile's grey: nothing needs drawing under it.
    tile.button->setBackgroundColor(thumbnail ? Color::clear() : kTileGrey);
    tile.button->setImage(std::move(thumbnail));
    tile.button->setAccessibilityLabel(asset->localIdentifier);
    tile.badge->setFrame(Rect::make(0, frame.height() - 20, frame.width(), 20));
    tile.badge->setHidden(asset->mediaType != PhotoMediaType::Video);
    auto picker = imagePickerController();
    static const PhotoAssets noSelection;
    // Bound as it is: a conditional with a temporary on one side would copy the selection per tile.
    const PhotoAssets& selected = picker ? picker->selectedAssets() : noSelection;
    // Compared by identifier, as the same asset may be held in another object after a new fetch.
    const auto place = std::find_if(selected.begin(), selected.end(),
                                    [&](const auto& s) { return s->localIdentifier == asset->localIdentifier; });
    const bool picked = place != selected.end();
    const bool counted = picker && picker->showsNumberOfSelectedAssets();
    const Rect mark = Rect::make(frame.width() - 28, 4, 24, 24);
    tile.place->setFrame(mark);
    tile.place->setHidden(!picked || !counted);
    // The third picked asset shows 3. For an asset not picked this is one more than the
    // selection's size, on a label already hidden.
    tile.place->setText(std::to_string(place - selected.begin() + 1));
    tile.tick->setFrame(mark);
    tile.tick->setHidden(!picked || counted);
}

std::string ImagePickerAssetsViewController::selectionMark(int index) const {
    // Looks only at the pool, so a picked item scrolled out of sight gives an empty string.
    for (const auto& tile : tiles_) {
        if (tile->index != index || tile->button->isHidden()) continue;
        if (!tile->place->isHidden()) return tile->place->text();
        return tile->tick->isHidden() ? "" : "tick";
    }
    return "";
}

void ImagePickerAssetsViewController::layoutTiles() {
    if (!grid_) return;
    const int columns = columnCount();
    const int count = int(fetchResult_.size());
    // An empty album has no last item, and index -1 has no frame.
    const Rect last = count > 0 ? frameForItem(count - 1) : Rect{};
    grid_->setContentSize({grid_->bounds().width(), count > 0 ? last.maxY() + kSpacing : 0});
    // The first item of the second row less that of the first gives the distance between rows,
    // even when the album has no second row.
    const float rowHeight = frameForItem(columns).minY() - frameForItem(0).minY();
    const float top = grid_->contentOffset().y, bottom = top + grid_->bounds().height();
    // With rows 85 apart, a spacing of 4 and a view 436 high scrolled to 200, rows 2 to 7 show,
    // which in 5 columns are items 10 to 39. Pulling down past the top gives a negative row,
    // raised to 0.
    const int firstRow = std::max(0, int(std::floor((top - kSpacing) / rowHeight)));
    const int lastRow = std::max(firstRow, int(std::floor((bottom - kSpacing) / rowHeight)));
    // Both ends are held to the count, so scrolling past the last row gives an empty range and not
    // a negative one.
    const int first = std::min(count, firstRow * columns), end = std::min(count, (lastRow + 1) * columns);
    const std::size_t needed = std::size_t(end - first);
    std::weak_ptr<ImagePickerAssetsViewController> weak =
        std::static_pointer_cast<ImagePickerAssetsViewController>(shared_from_this());
    // The pool grows to the largest number needed so far and keeps its tiles for later.
    while (tiles_.size() < needed) {
        auto tile = std::make_unique<Tile>();
        tile->button = std::make_shared<Button>(ButtonType::Custom);
        tile->button->setImageContentMode(ContentMode::AspectFit);
        tile->button->setClipsToBounds(true);
        // The tile stays at its address when tiles_ grows, as only the pointer to it moves. The
        // action reads the index at the tap, so it gets the item shown then.
        Tile* raw = tile.get();
        tile->button->addAction(
            [weak, raw](Control&) {
                if (auto self = weak.lock()) self->itemTapped(raw->index);
            },
            ControlEvent::TouchUpInside);
        tile->badge = std::make_shared<MovieBadge>();
        // The badge and the marks lie over the button and have to let its taps through.
        tile->badge->setUserInteractionEnabled(false);
        tile->button->addSubview(tile->badge);
        tile->place = std::make_shared<Label>();
        tile->place->setBackgroundColor(Color{0.1f, 0.45f, 1.0f, 1.0f});
        tile->place->setTextColor(Color::white());
        tile->place->setTextAlignment(TextAlignment::Center);
        tile->place->setFontSize(14);
        tile->place->setUserInteractionEnabled(false);
        tile->button->addSubview(tile->place);
        tile->tick = std::make_shared<ImageView>(UIImage::named("tile_check.png"));
        tile->tick->setUserInteractionEnabled(false);
        tile->button->addSubview(tile->tick);
        grid_->addSubview(tile->button);
        tiles_.push_back(std::move(tile));
    }
    for (std::size_t i = 0; i < tiles_.size(); ++i) {
        if (i < needed) {
            showTile(*tiles_[i], first + int(i));
            continue;
        }
        // Surplus tiles are parked: with -1 visibleItems() passes them over and itemTapped()
        // refuses them.
        tiles_[i]->index = -1;
        tiles_[i]->button->setHidden(true);
    }
}

void ImagePickerAssetsViewController::itemTapped(int index) {
    auto picker = imagePickerController();
    if (!picker || index < 0 || index >= int(fetchResult_.size())) return;
    // A copy of the pointer, so the asset stays alive even if the picker's response replaces
    // fetchResult_.
    const auto asset = fetchResult_[std::size_t(index)];
    picker->toggleAsset(asset);
    // Asked after the toggle, which may have taken the asset out of the selection; the earlier
    // item is then kept.
    if (picker->isSelected(*asset)) lastSelectedItem_ = index;
    // Every visible tile is filled again, since removing one asset can change the numbers on the
    // others.
    layoutTiles();
}

} // namespace platform
