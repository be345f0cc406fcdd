/*
 * Just registers the class; its behaviour is inherited from PaintPreviewEffect.
 */
#include "effects/time/BlurPaintPreviewEffect.h"

VANTOR_REGISTER_CLASS(BlurPaintPreviewEffect, StandardEffect);
