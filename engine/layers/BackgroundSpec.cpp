/*
 * Splits a spec string at its first parenthesis; without one, the whole text is the class name and
 * the argument stays unset, which differs from an empty one.
 */
#include "engine/layers/BackgroundSpec.h"

BackgroundSpec BackgroundSpec::parse(const std::string& spec, bool withOptions) {
    std::string text = spec;
    if (withOptions)
        if (const auto bracket = text.find('['); bracket != std::string::npos) text.erase(bracket);
    BackgroundSpec result;
    const auto open = text.find('(');
    if (open == std::string::npos) {
        result.className = text;
        return result;
    }
    result.className = text.substr(0, open);
    const std::size_t first = open + 1;
    const std::size_t end = text.size() - 1;
    // "A(b)" has first 2 and end 3, giving "b"; "A(" has first 2 and end 1, giving an empty
    // argument.
    result.argument = end > first ? text.substr(first, end - first) : std::string();
    return result;
}
