#pragma once

#include <string_view>

namespace platform {

// Extension lists are space-separated names; a plain substring search would
// take "GL_OES_EGL_image" for "GL_OES_EGL_image_external".
inline bool extensionListContains(std::string_view list, std::string_view name) {
    if (name.empty()) {
        return false;
    }
    std::size_t start = 0;
    while (start < list.size()) {
        std::size_t end = list.find(' ', start);
        if (end == std::string_view::npos) {
            end = list.size();
        }
        if (list.substr(start, end - start) == name) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

} // namespace platform
