/*
 * Makes a small upright picture from the first frame of a movie and stores it as JPEG.
 * movieThumbnail copies the frame into an Image, marks it with the orientation that the track's
 * rotation asks for, and leaves both turning and shrinking to one drawImage call.
 * writeMovieThumbnail is a separate step, so the picture can be used without a file.
 */
#include "platform/media/av/MovieThumbnail.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/AtomicFile.h"
#include "platform/media/Image.h"
#include "platform/media/ImageDrawing.h"
#include "platform/media/JpegCodec.h"
#include "platform/media/av/AssetReader.h"

namespace platform {
namespace {

platform::ImageOrientation orientationForRotation(double degrees) {
    // Rounds to the nearest quarter turn and brings it into 0 to 3. The remainder of a negative
    // number is negative in C++, hence the added 4: -90 gives -1, then 3, the same as 270.
    const long quarter = ((std::lround(degrees / 90.0) % 4) + 4) % 4;
    switch (quarter) {
    case 1: return platform::ImageOrientation::Right;
    case 2: return platform::ImageOrientation::Down;
    case 3: return platform::ImageOrientation::Left;
    default: return platform::ImageOrientation::Up;
    }
}

platform::Image imageOfFrame(const platform::VideoFrame& frame, platform::ImageOrientation orientation) {
    platform::Image image = platform::Image::blank(frame.width(), frame.height());
    image.orientation = orientation;
    for (int y = 0; y < frame.height(); ++y) {
        // The row is asked for anew on each line, so the frame's rows need not follow each other
        // without gaps.
        const std::uint8_t* in = frame.row(y);
        std::uint8_t* out = image.pixel(0, y);
        for (int x = 0; x < frame.width(); ++x, in += 4, out += 4) {
            // The frame has blue first and the image red first, so bytes 0 and 2 change places.
            // The frame's fourth byte is ignored and the picture made opaque.
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
            out[3] = 255;
        }
    }
    return image;
}

} // namespace

std::shared_ptr<platform::Image> movieThumbnail(const std::filesystem::path& movie, int maxSide, std::string& error) {
    auto reader = platform::AssetReader::open(movie.string(), error);
    if (!reader) return nullptr;
    if (!reader->addVideoOutput() || !reader->startReading()) {
        error = "MovieThumbnail: " + movie.filename().string() + " has no readable picture track";
        return nullptr;
    }
    auto frame = reader->copyNextVideoFrame();
    if (!frame || frame->width() <= 0 || frame->height() <= 0) {
        error = "MovieThumbnail: no frame in " + movie.filename().string() + " " + reader->error();
        return nullptr;
    }
    const platform::Image upright = imageOfFrame(*frame, orientationForRotation(reader->rotationDegrees()));
    const int width = upright.uprightWidth(), height = upright.uprightHeight();
    // The sides are taken after turning. 1920x1080 with a maxSide of 320 gives a scale of 1/6 and
    // so 320x180; a smaller picture keeps its size through the limit of 1.0.
    const double scale = std::min(1.0, double(maxSide) / double(std::max(width, height)));
    // A very long, thin picture would round to 0 on its short side: 4000x2 at 100 gives 0.05,
    // which becomes 1.
    const int outWidth = std::max(1, int(std::lround(width * scale)));
    const int outHeight = std::max(1, int(std::lround(height * scale)));

    auto thumbnail = std::make_shared<platform::Image>(platform::Image::blank(outWidth, outHeight));
    // Opaque pixels: premultiplied and straight alpha are the same.
    thumbnail->pixels = platform::drawImage(upright, outWidth, outHeight, platform::BitmapLayout::Rgba8Premultiplied);
    return thumbnail;
}

bool writeMovieThumbnail(const platform::Image& thumbnail, const std::filesystem::path& path, std::string& error) {
    auto jpeg = platform::encodeJpeg(thumbnail, 0.6f, error);
    if (!jpeg) return false;
    // Only a view of the encoded bytes, so `jpeg` has to live until the write is done.
    const std::string_view bytes(reinterpret_cast<const char*>(jpeg->data()), jpeg->size());
    if (!platform::writeFileAtomically(path, bytes)) {
        error = "MovieThumbnail: cannot write " + path.string();
        return false;
    }
    return true;
}

} // namespace platform
