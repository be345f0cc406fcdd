#pragma once

#include <cstdint>

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Geometry.h"

// One item of a preview strip: its slot (points; x from the strip's content origin, y from the
// bottom of the view), whether it is hidden, its position in its owner's list and whether it
// shows a close box.
class PreviewItem : public platform::Object {
public:
    PreviewItem() = default;
    explicit PreviewItem(std::int32_t index) : index_(index) {}

    const platform::Rect& rect() const { return rect_; }
    void setRect(const platform::Rect& rect) { rect_ = rect; }
    bool hidden() const { return hidden_; }
    void setHidden(bool hidden) { hidden_ = hidden; }
    std::int32_t index() const { return index_; }
    void setIndex(std::int32_t index) { index_ = index; }
    bool hasCloseBox() const { return hasCloseBox_; }
    void setHasCloseBox(bool hasCloseBox) { hasCloseBox_ = hasCloseBox; }

private:
    platform::Rect rect_;
    bool hidden_ = false;
    std::int32_t index_ = 0;
    bool hasCloseBox_ = false;
};
