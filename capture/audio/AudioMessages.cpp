/*
 * Formats diagnostics and passes them to one replaceable output, held with its mutex in
 * function-local statics that are created on first use.
 */
#include "capture/audio/AudioMessages.h"

#include <cerrno>
#include <cstdarg>
#include <system_error>
#include <mutex>
#include <string>

namespace {

std::mutex& outputMutex() {
    static std::mutex mutex;
    return mutex;
}

MessageOutput& installedOutput() {
    static MessageOutput output;
    return output;
}

std::string formatted(const char* format, va_list arguments) {
    // Measuring uses up a va_list, so it runs on a copy and the original stays valid for the
    // second pass.
    va_list measuring;
    va_copy(measuring, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, measuring);
    va_end(measuring);
    if (length <= 0)
        return {};
    std::string text(std::size_t(length), '\0');
    // The extra byte is for the terminator, which lands on the string's own: "abc" measures 3 and
    // is written with a limit of 4.
    std::vsnprintf(text.data(), text.size() + 1, format, arguments);
    return text;
}

} // namespace

void set_message_output(MessageOutput output) {
    std::lock_guard lock(outputMutex());
    installedOutput() = std::move(output);
}

void report_message(const char* format, ...) {
    MessageOutput output;
    {
        std::lock_guard lock(outputMutex());
        // Copied so that the output runs unlocked and may itself report or install another.
        output = installedOutput();
    }
    if (!output)
        return;
    va_list arguments;
    va_start(arguments, format);
    std::string text = formatted(format, arguments);
    va_end(arguments);
    text += '\n';
    output(text);
}

std::FILE* checked_fopen(const char* path, const char* mode) {
    std::FILE* file = std::fopen(path, mode);
    if (!file)
        report_message("fopen %s: %s", path, std::generic_category().message(errno).c_str());
    return file;
}
