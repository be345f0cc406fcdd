/*
 * Writes a picture to disk in the format its file name asks for. The name is judged before
 * anything is encoded, so an unknown ending costs no work and creates no file. The picture is then
 * encoded fully in memory and written in a single call, and each failure returns false with its
 * reason in `problem`.
 */
#include "OutputPicture.h"

#include <algorithm>
#include <cctype>

#include "platform/foundation/AtomicFile.h"
#include "platform/media/Image.h"
#include "platform/media/ImageCodec.h"

namespace {

// As the album writes its pictures.
constexpr float jpegQuality = 0.9f;

} // namespace

std::optional<OutputFormat> outputFormatFor(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    // Case is ignored, so "A.PNG" counts as PNG. The unsigned char parameter matters: tolower is
    // undefined for negative values other than EOF.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    if (extension == ".png") return OutputFormat::Png;
    if (extension == ".jpg" || extension == ".jpeg") return OutputFormat::Jpeg;
    return std::nullopt;
}

bool writeOutputPicture(const platform::Image& picture, const std::filesystem::path& path, std::string& problem) {
    const auto format = outputFormatFor(path);
    if (!format) {
        problem = "cannot tell the format of " + path.string() + ": give a .png or .jpg file";
        return false;
    }
    std::string error;
    const auto bytes = *format == OutputFormat::Png ? platform::ImageCodec::encodePng(picture, &error)
                                                    : platform::ImageCodec::encodeJpeg(picture, jpegQuality, &error);
    if (!bytes) {
        problem = error;
        return false;
    }
    // The view only borrows the encoded bytes, so `bytes` must outlive the call.
    if (!platform::writeFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()))) {
        problem = "cannot write " + path.string();
        return false;
    }
    return true;
}
