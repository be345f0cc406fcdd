#pragma once

#include "platform/foundation/Geometry.h"
#include "platform/foundation/MediaTime.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Object;

enum class ArchiveValueKind {
    None, Bool, Int32, Int64, Float, Double, String, Array, Object, Archive, MediaTime, URL,
    AffineTransform, Point, Size, Rect
};

// Reads a keyed archive written by KeyedArchiver. Archives come from files and user defaults and
// may be broken or hostile: every read checks its kind and answers the default (false, 0, empty,
// nullptr) when the key is missing or holds something else, and never throws. Numbers read across
// the number kinds (an int read as a float, a double read as a float...); integers saturate.
// Objects are made through the class registry: an unknown class, one that does not answer Coding,
// or one whose initWithCoder fails or throws gives nullptr.
class KeyedUnarchiver {
public:
    // nullptr when the text is not an archive (or is larger than maxArchiveBytes).
    static std::unique_ptr<KeyedUnarchiver> fromString(std::string_view text);
    static std::unique_ptr<KeyedUnarchiver> fromData(const std::vector<std::uint8_t>& data);
    static std::unique_ptr<KeyedUnarchiver> fromFile(const std::filesystem::path& path);
    static constexpr std::size_t maxArchiveBytes = 64u << 20;
    // Objects nested deeper than this are not decoded.
    static constexpr int maxDepth = 64;

    ~KeyedUnarchiver();

    bool containsValueForKey(std::string_view key) const;
    ArchiveValueKind kindForKey(std::string_view key) const;
    std::vector<std::string> allKeys() const;

    bool decodeBool(std::string_view key) const;
    std::int32_t decodeInt32(std::string_view key) const;
    std::int64_t decodeInt64(std::string_view key) const;
    float decodeFloat(std::string_view key) const;
    double decodeDouble(std::string_view key) const;
    std::string decodeString(std::string_view key) const;
    std::shared_ptr<Object> decodeObject(std::string_view key) const;
    template <class T>
    std::shared_ptr<T> decodeObjectAs(std::string_view key) const {
        return std::dynamic_pointer_cast<T>(decodeObject(key));
    }
    // Entries that do not decode are left out.
    std::vector<std::shared_ptr<Object>> decodeObjectArray(std::string_view key) const;
    template <class T>
    std::vector<std::shared_ptr<T>> decodeObjectArrayAs(std::string_view key) const {
        std::vector<std::shared_ptr<T>> out;
        for (auto& object : decodeObjectArray(key))
            if (auto typed = std::dynamic_pointer_cast<T>(object)) out.push_back(std::move(typed));
        return out;
    }
    // Entries of another kind are left out.
    std::vector<std::string> decodeStringArray(std::string_view key) const;
    std::vector<std::int32_t> decodeInt32Array(std::string_view key) const;
    std::vector<float> decodeFloatArray(std::string_view key) const;
    std::vector<double> decodeDoubleArray(std::string_view key) const;
    // The nested container written with encodeArchive, nullptr when absent.
    std::unique_ptr<KeyedUnarchiver> decodeArchive(std::string_view key) const;
    MediaTime decodeMediaTime(std::string_view key) const;
    std::filesystem::path decodeURL(std::string_view key) const;
    // Identity when absent.
    AffineTransform decodeAffineTransform(std::string_view key) const;
    Point decodePoint(std::string_view key) const;
    Size decodeSize(std::string_view key) const;
    Rect decodeRect(std::string_view key) const;

    // The object stored by KeyedArchiver::archivedStringWithRootObject, or nullptr.
    static std::shared_ptr<Object> unarchiveRootObject(std::string_view text);

    struct Impl;
    explicit KeyedUnarchiver(std::unique_ptr<Impl> impl);

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace platform
