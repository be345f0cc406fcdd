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
