#pragma once

#include "platform/media/Image.h"

// The box that the shorter side of a store thumbnail is brought down to: 160 points on a phone,
// 292 on a tablet. A desktop is never a phone, so it has the tablet's.
inline constexpr float storeThumbnailBox = 292;

// The thumbnail kept beside a user picture in a picture store: upright, the shorter side brought
// down to the box (never enlarged, whole pixels), alpha kept; 10 x 10 transparent pixels for an
// empty picture.
platform::Image makeThumbnailFromImage(const platform::Image& image, float box = storeThumbnailBox);
