/*
 * Forwards both setters to View unchanged, adding no behaviour of its own.
 */
#include "app/views/DebugView.h"

void DebugView::setFrame(platform::Rect frame) { View::setFrame(frame); }

void DebugView::setBounds(platform::Rect bounds) { View::setBounds(bounds); }
