/*
 * Builds a JSON tree in memory, one entry per key in impl_->values, and turns it into text only in
 * toString, which toData, writeToFile and archivedStringWithRootObject all go through. Kinds that
 * plain JSON would blur are wrapped in a one-entry object whose key is a tag. Objects recurse:
 * objectValue gives each one a fresh archiver one level deeper, lets it encode itself, and moves
 * the resulting values into the parent's tree.
 */
#include "platform/foundation/KeyedArchiver.h"

#include "platform/foundation/ArchiveFormat.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Coding.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <cstdio>

namespace platform {

using archive::json;

namespace {

json transformArray(const AffineTransform& t) {
    // The order is part of the format: decodeAffineTransform picks the six numbers by position.
    const float values[] = {t.a, t.b, t.c, t.d, t.tx, t.ty};
    return archive::numberArray(values, 6);
}

} // namespace

KeyedArchiver::KeyedArchiver() : impl_(std::make_unique<Impl>()) {}
// The destructor and moves are defined here because unique_ptr needs the complete Impl to delete
// it. A moved-from archiver holds no Impl, so it must be assigned a new one before it encodes
// again.
KeyedArchiver::~KeyedArchiver() = default;
KeyedArchiver::KeyedArchiver(KeyedArchiver&&) noexcept = default;
KeyedArchiver& KeyedArchiver::operator=(KeyedArchiver&&) noexcept = default;

void KeyedArchiver::encodeBool(bool value, std::string_view key) {
    impl_->values[std::string(key)] = value;
}

void KeyedArchiver::encodeInt32(std::int32_t value, std::string_view key) {
    impl_->values[std::string(key)] = value;
}

void KeyedArchiver::encodeInt64(std::int64_t value, std::string_view key) {
    // The tag keeps a 64-bit value apart from the bare number of encodeInt32. The double braces
    // make an object with one entry; single braces would make a two-element array.
    impl_->values[std::string(key)] = json{{archive::int64Tag, value}};
}

void KeyedArchiver::encodeFloat(float value, std::string_view key) {
    impl_->values[std::string(key)] = json{{archive::floatTag, archive::floatNumber(value)}};
}

void KeyedArchiver::encodeDouble(double value, std::string_view key) {
    json number = archive::doubleNumber(value);
    // A finite double is a plain number with a fraction; named non-finite values need the tag.
    impl_->values[std::string(key)] = number.is_string() ? json{{archive::doubleTag, number}} : number;
}

void KeyedArchiver::encodeString(std::string_view value, std::string_view key) {
    impl_->values[std::string(key)] = std::string(value);
}

namespace {

// The object's archive, or nothing when it cannot be written (no Coding, or nested too deep,
// which also stops reference cycles).
std::optional<json> objectValue(const std::shared_ptr<Object>& object, int depth) {
    const auto* coding = dynamic_cast<const Coding*>(object.get());
    if (!coding) return std::nullopt;
    // Depth is 0 for a top-level archiver, so objects at depths 0 to maxDepth - 1 are written. An
    // object that refers to itself comes out as nested copies down to that limit.
    if (depth >= KeyedUnarchiver::maxDepth) {
        std::fprintf(stderr, "KeyedArchiver: %s nested too deep, left out\n", object->className().c_str());
        return std::nullopt;
    }
    const std::string name = object->className();
    // Only a warning: the object is still written, and the class may be registered by the time the
    // archive is read.
    if (!ClassRegistry::shared().contains(name))
        std::fprintf(stderr, "KeyedArchiver: %s is not registered; it will not decode\n", name.c_str());
    KeyedArchiver nested;
    // Must come before encodeWithCoder, because the object's own encodeObject calls pass this
    // depth on.
    nested.setDepthForNesting(depth + 1);
    coding->encodeWithCoder(nested);
    return json{{archive::classTag, name}, {archive::valuesTag, std::move(nested.impl().values)}};
}

} // namespace

void KeyedArchiver::setDepthForNesting(int depth) { depth_ = depth; }

void KeyedArchiver::encodeObject(const std::shared_ptr<Object>& object, std::string_view key) {
    if (!object) {
        // Clears a value written earlier under the key, so a null never leaves stale data behind.
        removeValueForKey(key);
        return;
    }
    if (auto value = objectValue(object, depth_)) impl_->values[std::string(key)] = std::move(*value);
}

void KeyedArchiver::encodeObjectArray(const std::vector<std::shared_ptr<Object>>& objects, std::string_view key) {
    // Starting from json::array() makes an empty list read as an array, not as JSON null. Skipped
    // entries leave no gap: A, null, B is stored as two elements.
    json array = json::array();
    for (const auto& object : objects)
        if (object)
            if (auto value = objectValue(object, depth_)) array.push_back(std::move(*value));
    impl_->values[std::string(key)] = std::move(array);
}

void KeyedArchiver::encodeStringArray(const std::vector<std::string>& values, std::string_view key) {
    impl_->values[std::string(key)] = values;
}

void KeyedArchiver::encodeInt32Array(const std::vector<std::int32_t>& values, std::string_view key) {
    impl_->values[std::string(key)] = values;
}

void KeyedArchiver::encodeFloatArray(const std::vector<float>& values, std::string_view key) {
    json array = json::array();
    for (float value : values) array.push_back(json{{archive::floatTag, archive::floatNumber(value)}});
    impl_->values[std::string(key)] = std::move(array);
}

void KeyedArchiver::encodeDoubleArray(const std::vector<double>& values, std::string_view key) {
    json array = json::array();
    for (double value : values) {
        json number = archive::doubleNumber(value);
        array.push_back(number.is_string() ? json{{archive::doubleTag, number}} : number);
    }
    impl_->values[std::string(key)] = std::move(array);
}

void KeyedArchiver::encodeArchive(const KeyedArchiver& nested, std::string_view key) {
    // Copies the nested values, so later changes to nested do not reach this archive.
    impl_->values[std::string(key)] = json{{archive::dictTag, nested.impl_->values}};
}

void KeyedArchiver::encodeMediaTime(MediaTime value, std::string_view key) {
    impl_->values[std::string(key)] = json{{archive::timeTag, json::array({value.value, value.timescale})}};
}

void KeyedArchiver::encodeURL(const std::filesystem::path& path, std::string_view key) {
    impl_->values[std::string(key)] = json{{archive::urlTag, path.string()}};
}

void KeyedArchiver::encodeAffineTransform(const AffineTransform& value, std::string_view key) {
    impl_->values[std::string(key)] = json{{archive::transformTag, transformArray(value)}};
}

void KeyedArchiver::encodePoint(Point value, std::string_view key) {
    const float values[] = {value.x, value.y};
    impl_->values[std::string(key)] = json{{archive::pointTag, archive::numberArray(values, 2)}};
}

void KeyedArchiver::encodeSize(Size value, std::string_view key) {
    const float values[] = {value.width, value.height};
    impl_->values[std::string(key)] = json{{archive::sizeTag, archive::numberArray(values, 2)}};
}

void KeyedArchiver::encodeRect(const Rect& value, std::string_view key) {
    // Origin and size go out as they are, not standardized, so a negative width survives the round
    // trip.
    const float values[] = {value.origin.x, value.origin.y, value.size.width, value.size.height};
    impl_->values[std::string(key)] = json{{archive::rectTag, archive::numberArray(values, 4)}};
}

void KeyedArchiver::removeValueForKey(std::string_view key) {
    auto it = impl_->values.find(key);
    if (it != impl_->values.end()) impl_->values.erase(it);
}

bool KeyedArchiver::containsValueForKey(std::string_view key) const {
    return impl_->values.contains(key);
}

std::string KeyedArchiver::toString() const {
    const json document = {{archive::formatKey, archive::formatName}, {archive::versionKey, 1},
                           {archive::topKey, impl_->values}};
    // The replace handler substitutes U+FFFD for bytes that are not valid UTF-8; the default
    // handler would throw from dump.
    return document.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::vector<std::uint8_t> KeyedArchiver::toData() const {
    const std::string text = toString();
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

bool KeyedArchiver::writeToFile(const std::filesystem::path& path) const {
    return writeFileAtomically(path, toString());
}

std::string KeyedArchiver::archivedStringWithRootObject(const std::shared_ptr<Object>& object) {
    KeyedArchiver archiver;
    // A null object adds no root entry, and unarchiveRootObject then returns null for the text.
    archiver.encodeObject(object, rootKey);
    return archiver.toString();
}

} // namespace platform
