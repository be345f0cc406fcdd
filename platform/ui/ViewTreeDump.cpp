/*
 * Turns a view tree into JSON text and keeps a file in step with it. The tree is walked depth
 * first into a flat array, with depth, scale and hiddenness handed down, and the registered state
 * lines are called afterwards. Updating compares the new text with the one last written and
 * touches the file only on a difference. State lines are shared by the whole process behind a
 * mutex, while each ViewTreeDump remembers its own last text.
 */
#include "platform/ui/ViewTreeDump.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <typeinfo>

#include "platform/foundation/AtomicFile.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace platform {

namespace {

std::mutex stateLinesMutex;
// Hold stateLinesMutex for as long as the returned reference is used.
std::map<std::string, ViewTreeDump::StateLine>& stateLines() {
    static std::map<std::string, ViewTreeDump::StateLine> lines;
    return lines;
}

// The class name as the code spells it, without its namespace.
std::string className(const View& view) {
    const char* mangled = typeid(view).name();
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free. If it fails, the mangled
    // name is used instead.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // For example, "platform::Button" becomes "Button".
    const auto colons = name.rfind("::");
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

std::string labelOf(const View& view) {
    if (!view.accessibilityLabel().empty()) return view.accessibilityLabel();
    if (const auto* button = dynamic_cast<const Button*>(&view)) return button->currentTitle();
    if (const auto* label = dynamic_cast<const Label*>(&view)) return label->text();
    return {};
}

// Keeps one decimal, so 12.34 becomes 12.3 and tiny float differences seldom cause a rewrite.
double rounded(float value) { return std::round(double(value) * 10) / 10; }

void add(const View& view, int depth, bool hiddenAbove, float scale, nlohmann::json& views) {
    // As drawn: a view fading out still shows until its fade ends.
    const bool hidden = hiddenAbove || view.isHidden() || view.presentedAlpha() < 0.01f;
    const Rect frame = view.convertRectToView(view.bounds(), nullptr);
    // Views that are not controls are reported as enabled.
    const auto* control = dynamic_cast<const Control*>(&view);
    views.push_back({{"class", className(view)},
                     {"label", labelOf(view)},
                     {"frame",
                      {rounded(frame.minX() * scale), rounded(frame.minY() * scale), rounded(frame.width() * scale),
                       rounded(frame.height() * scale)}},
                     {"hidden", hidden},
                     {"enabled", control ? control->isEnabled() : true},
                     {"depth", depth}});
    for (const auto& child : view.subviews()) add(*child, depth + 1, hidden, scale, views);
}

} // namespace

std::string ViewTreeDump::json(const View& root, float pixelsPerPoint) {
    nlohmann::json dump = {{"views", nlohmann::json::array()}, {"state", nlohmann::json::object()}};
    add(root, 0, false, pixelsPerPoint > 0 ? pixelsPerPoint : 1, dump["views"]);
    std::map<std::string, StateLine> lines;
    {
        std::lock_guard lock(stateLinesMutex);
        // Copied so that the lines run without the lock; one that calls setStateLine would
        // otherwise deadlock.
        lines = stateLines();
    }
    for (const auto& [name, line] : lines) dump["state"][name] = line();
    // Invalid UTF-8 in a title is written replaced rather than failing the dump.
    return dump.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

void ViewTreeDump::setStateLine(const std::string& name, StateLine line) {
    std::lock_guard lock(stateLinesMutex);
    if (line) stateLines()[name] = std::move(line);
    else stateLines().erase(name);
}

bool ViewTreeDump::update(const View& root, float pixelsPerPoint) {
    std::string now = json(root, pixelsPerPoint);
    // The text is never empty, so the first call always writes. The file itself is not read back.
    if (now == written_) return true;
    // On failure written_ keeps its old value, so the next call tries again.
    if (!writeFileAtomically(file_, now)) return false;
    written_ = std::move(now);
    return true;
}

} // namespace platform
