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

// Writes keyed values into a JSON archive. Each kind keeps its own tag, so a float reads back as a
// float, a double as a double and an int as an int. Numbers are written in the C locale. Objects
// are written with their className() and their own encodeWithCoder (they must answer Coding);
// an object that does not answer Coding is left out. Writing a key again replaces its value.
class KeyedArchiver {
public:
    KeyedArchiver();
    ~KeyedArchiver();
    KeyedArchiver(KeyedArchiver&&) noexcept;
    KeyedArchiver& operator=(KeyedArchiver&&) noexcept;

    void encodeBool(bool value, std::string_view key);
    void encodeInt32(std::int32_t value, std::string_view key);
    void encodeInt64(std::int64_t value, std::string_view key);
    void encodeFloat(float value, std::string_view key);
    void encodeDouble(double value, std::string_view key);
    void encodeString(std::string_view value, std::string_view key);
    // Null objects are not written (the key reads as absent).
    void encodeObject(const std::shared_ptr<Object>& object, std::string_view key);
    // Null entries and entries that do not answer Coding are left out.
    void encodeObjectArray(const std::vector<std::shared_ptr<Object>>& objects, std::string_view key);
    template <class T>
    void encodeObjectArrayOf(const std::vector<std::shared_ptr<T>>& objects, std::string_view key) {
        encodeObjectArray(std::vector<std::shared_ptr<Object>>(objects.begin(), objects.end()), key);
    }
    void encodeStringArray(const std::vector<std::string>& values, std::string_view key);
    void encodeInt32Array(const std::vector<std::int32_t>& values, std::string_view key);
    void encodeFloatArray(const std::vector<float>& values, std::string_view key);
    void encodeDoubleArray(const std::vector<double>& values, std::string_view key);
    // A nested keyed container (a dictionary of values), read back with decodeArchive.
    void encodeArchive(const KeyedArchiver& nested, std::string_view key);
    void encodeMediaTime(MediaTime value, std::string_view key);
    // A file location, stored as its path.
    void encodeURL(const std::filesystem::path& path, std::string_view key);
    void encodeAffineTransform(const AffineTransform& value, std::string_view key);
    void encodePoint(Point value, std::string_view key);
    void encodeSize(Size value, std::string_view key);
    void encodeRect(const Rect& value, std::string_view key);

    void removeValueForKey(std::string_view key);
    bool containsValueForKey(std::string_view key) const;

    // The archive as compact JSON text.
    std::string toString() const;
    std::vector<std::uint8_t> toData() const;
    // Atomic: written to a temporary file in the same folder and renamed; false on failure.
    bool writeToFile(const std::filesystem::path& path) const;

    // Convenience for one object as the whole archive (under rootKey).
    static constexpr const char* rootKey = "root";
    static std::string archivedStringWithRootObject(const std::shared_ptr<Object>& object);

    struct Impl;
    Impl& impl() const { return *impl_; }
    // How deep this archiver sits inside object archives; deeper objects are left out.
    void setDepthForNesting(int depth);

private:
    std::unique_ptr<Impl> impl_;
    int depth_ = 0;
};

} // namespace platform
