#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace platform {

class View;

// The view tree as JSON for checks that look at the window from outside:
//   {"views": [{"class", "label", "frame": [x, y, width, height], "hidden", "enabled", "depth"}, ...],
//    "state": {name: line, ...}}
// Views come in tree order (a view before its subviews, back to front). The frame is in window
// pixels; "hidden" is true when the view or an ancestor is hidden or drawn transparent; the label is the
// accessibility label, else a button's title or a label's text. State lines are what the parts of
// the application that register one say about themselves.
class ViewTreeDump {
public:
    using StateLine = std::function<std::string()>;

    static std::string json(const View& root, float pixelsPerPoint);
    // Adds (or with an empty line removes) a named state line to every dump.
    static void setStateLine(const std::string& name, StateLine line);

    // Rewrites the file whenever the dump differs from the one written last.
    explicit ViewTreeDump(std::filesystem::path file) : file_(std::move(file)) {}
    // True when the file now holds the tree's dump.
    bool update(const View& root, float pixelsPerPoint);

private:
    std::filesystem::path file_;
    std::string written_;
};

} // namespace platform
