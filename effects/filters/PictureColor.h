#pragma once

// A colour of the picture, each channel 0 to 1.
struct PictureColor {
    float red = 0, green = 0, blue = 0;

    float maxChannel() const;
    float minChannel() const;
    // The hue in sextants from the max/min rule: 0 for a grey; below 0 (down to -1) when red is the
    // largest channel and blue exceeds green, else 0 to 6.
    float hueInSextants() const;

    friend bool operator==(const PictureColor&, const PictureColor&) = default;
};
