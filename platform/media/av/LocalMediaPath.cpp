/*
 * Reduces a path or URL to a file system path in steps that each may refuse it: the scheme, then
 * the host, then the percent-escapes, and last the look at the disk. Text without a scheme skips
 * the URL steps, so a '%' in a plain path stays as it is.
 */
#include "platform/media/av/LocalMediaPath.h"

#include <cctype>
#include <system_error>

namespace platform {

namespace {

// RFC 3986: ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ) ":"
std::optional<std::string> schemeOf(const std::string& text) {
    // A scheme needs a letter first and a ':' before any character outside its set. "/a:b" fails
    // on its first character and "movies/a:b.mov" on the '/', so both count as plain paths.
    if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0]))) return std::nullopt;
    for (std::size_t i = 1; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == ':') return text.substr(0, i);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return std::nullopt;
    }
    return std::nullopt;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::string> percentDecoded(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Two digits must follow the '%': "%41" passes, "%4" at the end does not.
        if (i + 2 >= text.size()) return std::nullopt;
        int high = hexValue(text[i + 1]), low = hexValue(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        char decoded = char(high * 16 + low);
        // A NUL would end the path early wherever it is read as a C string.
        if (decoded == '\0') return std::nullopt;
        out += decoded;
        // Decoding goes over the text once, so "%2520" becomes "%20" and not a space.
        i += 2;
    }
    return out;
}

std::string lowercase(std::string text) {
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

std::optional<std::filesystem::path> localMediaPath(const std::string& pathOrUrl, std::string& why) {
    std::string path = pathOrUrl;
    if (auto scheme = schemeOf(pathOrUrl)) {
        if (lowercase(*scheme) != "file") {
            why = "only local files are read, not " + *scheme + ": URLs";
            return std::nullopt;
        }
        std::string rest = pathOrUrl.substr(scheme->size() + 1);
        if (rest.rfind("//", 0) == 0) {
            std::size_t slash = rest.find('/', 2);
            std::string host = rest.substr(2, slash == std::string::npos ? std::string::npos : slash - 2);
            if (!host.empty() && lowercase(host) != "localhost") {
                why = "only local files are read, not files on " + host;
                return std::nullopt;
            }
            rest = slash == std::string::npos ? std::string() : rest.substr(slash);
        }
        auto decoded = percentDecoded(rest);
        if (!decoded || decoded->empty()) {
            why = "malformed file URL";
            return std::nullopt;
        }
        path = *decoded;
    }
    if (path.empty()) {
        why = "empty path";
        return std::nullopt;
    }
    std::error_code error;
    // With the error_code a failed lookup answers false instead of throwing.
    if (!std::filesystem::is_regular_file(path, error)) {
        why = "no such file: " + path;
        return std::nullopt;
    }
    return std::filesystem::path(path);
}

} // namespace platform
