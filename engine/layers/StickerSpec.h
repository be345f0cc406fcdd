#pragma once

#include <optional>
#include <string>

// A sticker kind's spec string "ClassName(argument)[option,option]". The options are the text
// between the first "[" and the string's last character, split at ","; the words "flipX",
// "growshrink", "blackbackground", "fadededges" and "noblend" set flags, others are ignored. Before the "[", the argument and class name read as a background's spec does: the text
// after the first "(" up to the last character, which is taken to be the ")". Strings too short for
// their brackets give empty texts, never a negative range.
struct StickerSpec {
    std::string className;
    std::optional<std::string> argument;
    bool flipX = false;
    bool growShrink = false;
    bool blackBackground = false;
    bool fadedEdges = false;
    bool noBlend = false;

    static StickerSpec parse(const std::string& spec);
};
