/*
 * Lets a thumbnail and its main picture answer as one texture, preferring the main one as soon as
 * it is ready. The distinction that matters is between loaded(), which may start a load, and the
 * nameCheck() and loadedCheck() calls, which only look at the present state. loaded() is thus the
 * one place that decides which of the two gets loaded, steered by the full-screen flag. Settings
 * and frame updates go to both, and either texture may be null.
 */
#include "engine/render/ThumbnailTexture.h"

#include "engine/render/Texture.h"
#include "engine/render/TextureFile.h"
#include "engine/render/TextureWithSeparateAlpha.h"

namespace {

// The search resumes behind the inserted text, so a replacement that contains `from` is not
// replaced again. In \"cat-rgb.jpg\", \"-rgb\" is found at 3 and becomes \"-thumb-rgb\" (10
// characters), and the next search starts at 13; starting at 3 again would never end. `from` must
// not be empty, as an empty text is found at every position.
std::string replaceAll(std::string text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

} // namespace

ThumbnailTexture::ThumbnailTexture(std::shared_ptr<Texture> thumb, std::shared_ptr<Texture> main)
    : thumb_(std::move(thumb)), main_(std::move(main))
{
}

std::shared_ptr<ThumbnailTexture> ThumbnailTexture::textureWithThumbnailFile(const std::string& thumbnailFile,
                                                                             const std::string& mainFile)
{
    return std::make_shared<ThumbnailTexture>(TextureFile::cachedTextureFile(thumbnailFile),
                                              TextureFile::cachedTextureFile(mainFile));
}

// \"cat-rgb.jpg\" gives the main pair \"cat-rgb.jpg\" and \"cat-alpha.jpg\", and the thumbnail
// pair \"cat-thumb-rgb.jpg\" and \"cat-thumb-alpha.jpg\". Every \"-rgb\" in the text is replaced,
// one in a folder name too. Without any \"-rgb\" all four names are the same file.
std::shared_ptr<ThumbnailTexture> ThumbnailTexture::textureWithThumbnailAndSeparateAlpha(const std::string& colourFile)
{
    auto main = TextureWithSeparateAlpha::cachedTextureWithSeparateAlpha(colourFile,
                                                                         replaceAll(colourFile, "-rgb", "-alpha"));
    auto thumb = TextureWithSeparateAlpha::cachedTextureWithSeparateAlpha(replaceAll(colourFile, "-rgb", "-thumb-rgb"),
                                                                          replaceAll(colourFile, "-rgb", "-thumb-alpha"));
    return std::make_shared<ThumbnailTexture>(std::move(thumb), std::move(main));
}

unsigned ThumbnailTexture::name()
{
    // 0 stands both for no main texture and for one that has no name yet; either way the thumbnail
    // is asked.
    if (const unsigned mainName = main_ ? main_->nameCheck() : 0; mainName != 0)
        return mainName;
    return thumb_ ? thumb_->nameCheck() : 0;
}

bool ThumbnailTexture::loaded()
{
    if (fullScreen_) {
        // The call that may start the main picture's load. The thumbnail is only checked below, so
        // a full-screen drawing shows it if it happens to be there but does not load it.
        if (main_ && main_->loaded())
            return true;
        return thumb_ && thumb_->loadedCheck();
    }
    // For a small drawing either picture will do if it is already loaded, so both are checked
    // before anything is started.
    if (thumb_ && thumb_->loadedCheck())
        return true;
    if (main_ && main_->loadedCheck())
        return true;
    // Reached only when neither is ready: the thumbnail is loaded, never the main picture.
    return thumb_ && thumb_->loaded();
}

// Asks the main picture first, as name() does, so that the shape follows the picture being drawn.
// It can change when the main picture arrives, if the two differ in proportions. Without a
// thumbnail to fall back on the answer is a square.
float ThumbnailTexture::aspectRatio() const
{
    if (main_ && main_->loadedCheck())
        return main_->aspectRatio();
    return thumb_ ? thumb_->aspectRatio() : 1.0f;
}

// Chooses between the two like aspectRatio(); 0 is the answer when there is no thumbnail to fall
// back on.
float ThumbnailTexture::average() const
{
    if (main_ && main_->loadedCheck())
        return main_->average();
    return thumb_ ? thumb_->average() : 0.0f;
}

void ThumbnailTexture::setBitsPerPixel(int bytesPerPixel)
{
    if (thumb_)
        thumb_->setBitsPerPixel(bytesPerPixel);
    if (main_)
        main_->setBitsPerPixel(bytesPerPixel);
}

// Both advance, whichever is being drawn, so an animated picture is not behind when the drawing
// switches to it.
void ThumbnailTexture::update()
{
    if (thumb_)
        thumb_->update();
    if (main_)
        main_->update();
}
