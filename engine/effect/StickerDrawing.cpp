/*
 * Keeps one process-wide drawer, empty until assigned through the returned reference.
 */
#include "engine/effect/StickerDrawing.h"

StickerDrawer& stickerDrawer() {
    static StickerDrawer drawer;
    return drawer;
}
