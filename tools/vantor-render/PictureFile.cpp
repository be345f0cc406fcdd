/*
 * Decodes the pictures named on the command line and draws the two that can stand in for a file.
 * readPicturesOrTestCard walks the list, decoding through readPictureFile unless the entry is the
 * coordinates word. A failure returns nothing with the reason in `problem`; a partial decode only
 * warns on standard error.
 */
#include "PictureFile.h"

#include <iostream>

#include "platform/media/ImageCodec.h"

std::optional<platform::Image> readPictureFile(const std::string& path, std::string& problem) {
    std::string error, warning;
    auto picture = platform::ImageCodec::decodeFile(path, {}, &error, &warning);
    if (!picture) {
        problem = "cannot read " + path + ": " + error;
        return std::nullopt;
    }
    if (!warning.empty()) std::cerr << "vantor-render: warning: " << warning << "\n";
    return picture;
}

std::optional<std::vector<platform::Image>> readPicturesOrTestCard(const std::vector<std::filesystem::path>& paths,
                                                                    std::string& problem, PixelSize coordinatesSize) {
    std::vector<platform::Image> pictures;
    for (const auto& path : paths) {
        if (path == coordinatesName) {
            pictures.push_back(coordinatePicture(coordinatesSize));
            continue;
        }
        auto picture = readPictureFile(path.string(), problem);
        // One unreadable file also drops the pictures already read.
        if (!picture) return std::nullopt;
        pictures.push_back(std::move(*picture));
    }
    // Each path adds a picture or returns, so a returned list holds at least one.
    if (pictures.empty()) pictures.push_back(testCard());
    return pictures;
}

bool isMovieFile(const std::filesystem::path& path) {
    const std::string extension = path.extension().string();
    for (const char* movie : {".mov", ".mp4", ".m4v", ".mkv", ".webm"})
        if (extension == movie) return true;
    return false;
}

platform::Image testCard() {
    platform::Image card = platform::Image::blank(640, 360);
    for (int y = 0; y < card.height; ++y)
        for (int x = 0; x < card.width; ++x) {
            std::uint8_t* p = card.pixel(x, y);
            p[0] = static_cast<std::uint8_t>(x * 255 / card.width);
            p[1] = static_cast<std::uint8_t>(y * 255 / card.height);
            // Squares of 40 pixels: at (40, 0) the sum is 1 and blue is 255; at (40, 40) it is 2
            // and blue is 0.
            p[2] = static_cast<std::uint8_t>(((x / 40) + (y / 40)) % 2 * 255);
            p[3] = 255;
        }
    return card;
}

platform::Image coordinatePicture(PixelSize size) {
    platform::Image picture = platform::Image::blank(size.width, size.height);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            std::uint8_t* p = picture.pixel(x, y);
            // Fits a byte, as x stays below the width: 639 * 256 / 640 gives 255.
            p[0] = static_cast<std::uint8_t>(x * 256 / picture.width);
            p[1] = static_cast<std::uint8_t>((picture.height - 1 - y) * 256 / picture.height);
            p[2] = 255;
            p[3] = 255;
        }
    return picture;
}
