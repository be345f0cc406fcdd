#pragma once

#include <cstdio>
#include <functional>
#include <string_view>

// Diagnostics of the sound-file and voice-filter routines. Messages go to one output that an
// embedding program may install; without one they are discarded.
using MessageOutput = std::function<void(std::string_view message)>;

// Installs the output (an empty function discards messages again). Thread-safe.
void set_message_output(MessageOutput output);

// printf-style; the formatted text gets a line break and goes to the installed output.
void report_message(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Opens a file; on failure reports "fopen <path>: <reason>" and answers nullptr.
std::FILE* checked_fopen(const char* path, const char* mode);
