/*
 * Prepares what scene files need before they can load pictures: a headless GL context locked on
 * the calling thread, and a bundle folder filled with generated PNGs. The context comes first,
 * then the pictures, and last the folder is set as the bundle. A failure to make the context or
 * encode a picture aborts the process.
 */
#include "SceneBundle.h"

#include <cstdlib>
#include <memory>

#include "FuzzFile.h"
#include "platform/gl/GLContext.h"
#include "platform/media/BundleResources.h"
#include "platform/media/Image.h"
#include "platform/media/ImageCodec.h"

namespace fuzzing {
namespace {

void writePicture(const std::filesystem::path& path, int width, int height)
{
    platform::Image picture = platform::Image::blank(width, height);
    // The bytes wrap at 256, so the seventh step gives 259, stored as 3.
    for (std::size_t i = 0; i < picture.pixels.size(); ++i)
        picture.pixels[i] = static_cast<std::uint8_t>(i * 37);
    const auto png = platform::ImageCodec::encodePng(picture);
    if (!png)
        std::abort();
    writeFile(path, png->data(), png->size());
}

} // namespace

void prepareSceneBundle()
{
    // Static, so the context outlives this call.
    static std::shared_ptr<platform::GLContext> context =
        platform::GLContext::create(platform::GLContext::Backend::Headless);
    if (!context)
        std::abort();
    // Held for good: every input is read on this thread.
    context->lock();
    const auto bundle = emptyScratchFolder("bundle");
    writePicture(bundle / "tiles.png", 20, 10);
    writePicture(bundle / "atlas.png", 16, 8);
    platform::BundleResources::setFolderForTesting(bundle);
}

} // namespace fuzzing
