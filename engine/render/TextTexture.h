#pragma once

#include <memory>
#include <string>

#include "engine/render/Texture.h"

// One line of text as a one-byte alpha texture ("Helvetica" at 50), for the number labels of
// the menu grid and the preview labels. Asking for its name queues the load; the load hands the
// drawing to the main thread, and the texture answers 0 until the main thread has drawn it.
//
// Rows are stored bottom row first: drawn with texture coordinate (0, 0) at the lower left of a
// quad, the text stands upright. Set the string before the first use; a loaded texture is not
// redrawn when it changes.
class TextTexture : public Texture {
public:
    static constexpr const char* fontName = "Helvetica";
    static constexpr float fontSize = 50.0f;

    TextTexture();

    // A new registered texture at every call.
    static std::shared_ptr<TextTexture> textTexture();

    // Schedules generateText on the main thread without waiting.
    void performLoad() override;
    // Measures and draws the string, then uploads it under the GL lock. An empty string gives
    // a 0 x 0 texture and keeps the aspect ratio at 1.
    void generateText();

    std::string string() const;
    void setString(std::string string);

private:
    std::string string_;  // guarded by the texture lock
};
