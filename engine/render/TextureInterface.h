#pragma once

// What drawing code asks of a texture, answered alike by a plain Texture and by a
// ThumbnailTexture (a thumbnail and a main picture answering as one), so a draw takes either.
class TextureInterface {
public:
    virtual ~TextureInterface() = default;

    // The GL name, 0 while there is none to draw; may start a load.
    virtual unsigned name() = 0;
    // Whether there is something to draw; may start a load.
    virtual bool loaded() = 0;
    // Height / width of the loaded picture.
    virtual float aspectRatio() const = 0;
    // Mean brightness 0..1 of the loaded picture (4-byte uploads only).
    virtual float average() const = 0;
    // Bytes (not bits) per pixel of the upload: 1, 2 or 4.
    virtual int bitsPerPixel() const = 0;
    virtual void setBitsPerPixel(int bytesPerPixel) = 0;
    // Once per frame before binding: animated textures advance here.
    virtual void update() = 0;
};
