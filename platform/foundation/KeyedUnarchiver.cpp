/*
 * Parses archive text once and answers keyed lookups from the parsed tree. fromData and fromFile
 * lead to fromString, which checks size and syntax, and then to fromDocument, which checks the
 * envelope and sets up the root reader. Each decode method finds its entry, checks the shape and
 * falls back to a zero, empty, null or default value when it does not fit. Objects and nested
 * archives get readers of their own, which point into the same tree, share its ownership and count
 * one level deeper.
 */
#include "platform/foundation/KeyedUnarchiver.h"

#include "platform/foundation/ArchiveFormat.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Coding.h"
#include "platform/foundation/KeyedArchiver.h"

#include <cmath>
#include <cstdio>
#include <exception>
#include <limits>

namespace platform {

using archive::json;

namespace {

// Converting an out-of-range double to an integer is undefined in C++, so the limits are tested
// first: 3e10 as int32 gives 2147483647, and NaN gives 0. The >= matters for int64, whose maximum
// rounds up to 2^63 as a double, a value that no longer fits.
template <class Int>
Int saturated(double value) {
    if (std::isnan(value)) return 0;
    if (value >= double(std::numeric_limits<Int>::max())) return std::numeric_limits<Int>::max();
    if (value <= double(std::numeric_limits<Int>::min())) return std::numeric_limits<Int>::min();
    return Int(value);
}

// The number held by any of the number kinds (plain, float-tagged, double-tagged, int64-tagged,
// bool), or nothing.
std::optional<double> anyNumber(const json& value) {
    if (value.is_boolean()) return value.get<bool>() ? 1.0 : 0.0;
    if (value.is_number()) return value.get<double>();
    // A float entry holds the float's shortest digits; its value is that float, widened.
    if (const json* inner = archive::tagged(value, archive::floatTag)) {
        // Going through float makes the digits 0.1 read as about 0.10000000149, the value the
        // float really had, not the double nearest to 0.1.
        auto number = archive::numberFrom(*inner);
        return number ? std::optional<double>(double(float(*number))) : std::nullopt;
    }
    for (const char* tag : {archive::doubleTag, archive::int64Tag})
        if (const json* inner = archive::tagged(value, tag)) return archive::numberFrom(*inner);
    return std::nullopt;
}

std::optional<std::int64_t> anyInteger(const json& value) {
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (value.is_number_unsigned()) return saturated<std::int64_t>(value.get<double>());
    // Read directly, since a double cannot hold every int64: 9007199254740993 would come back as
    // 9007199254740992.
    if (const json* inner = archive::tagged(value, archive::int64Tag); inner && inner->is_number_integer())
        return inner->get<std::int64_t>();
    // Other kinds are cut toward zero: 2.9 gives 2, and true gives 1.
    if (auto number = anyNumber(value)) return saturated<std::int64_t>(*number);
    return std::nullopt;
}

// `count` numbers from a tagged array, or nothing when the shape is wrong.
bool readNumbers(const json& value, const char* tag, float* out, std::size_t count) {
    const json* array = archive::tagged(value, tag);
    // The count must match exactly. On a false return out may be partly filled, so callers must
    // not use it.
    if (!array || !array->is_array() || array->size() != count) return false;
    for (std::size_t i = 0; i < count; ++i) {
        auto number = archive::numberFrom((*array)[i]);
        if (!number) return false;
        out[i] = float(*number);
    }
    return true;
}

// Rebuilds one object: checks the entry's shape and depth, has the registry create an instance by
// class name, then lets that instance fill itself from a nested reader over its values. A failed
// check or restore gives null, so the caller loses this object only.
std::shared_ptr<Object> decodeObjectValue(const json& value, const std::shared_ptr<const json>& document, int depth) {
    const json* name = archive::tagged(value, archive::classTag);
    const json* values = archive::tagged(value, archive::valuesTag);
    if (!name || !name->is_string() || !values || !values->is_object()) return nullptr;
    if (depth >= KeyedUnarchiver::maxDepth) return nullptr;
    const std::string& className = name->get_ref<const std::string&>();
    std::shared_ptr<Object> object = ClassRegistry::shared().create(className);
    // A dynamic_cast of a null pointer is null, so the test below covers both a missing object and
    // one that is not Coding.
    auto* coding = dynamic_cast<Coding*>(object.get());
    if (!coding) return nullptr;
    auto impl = std::make_unique<KeyedUnarchiver::Impl>();
    // values is a bare pointer into the tree; holding document keeps that tree alive for as long
    // as the reader exists.
    impl->document = document;
    impl->values = values;
    impl->depth = depth + 1;
    KeyedUnarchiver nested(std::move(impl));
    // An exception from initWithCoder is logged and turned into null, so it does not abort the
    // rest of the decoding.
    try {
        return coding->initWithCoder(nested) ? object : nullptr;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "KeyedUnarchiver: cannot restore %s: %s\n", className.c_str(), error.what());
    } catch (...) {
        std::fprintf(stderr, "KeyedUnarchiver: cannot restore %s\n", className.c_str());
    }
    return nullptr;
}

std::unique_ptr<KeyedUnarchiver> fromDocument(json document) {
    if (!document.is_object()) return nullptr;
    auto format = document.find(archive::formatKey);
    auto top = document.find(archive::topKey);
    if (format == document.end() || *format != archive::formatName || top == document.end() || !top->is_object())
        return nullptr;
    // The document moves to its final place before a pointer into it is taken. The iterators
    // format and top belong to the old one and must not be used from here on.
    auto shared = std::make_shared<const json>(std::move(document));
    auto impl = std::make_unique<KeyedUnarchiver::Impl>();
    impl->values = &shared->at(archive::topKey);
    impl->document = std::move(shared);
    return std::make_unique<KeyedUnarchiver>(std::move(impl));
}

} // namespace

KeyedUnarchiver::KeyedUnarchiver(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
KeyedUnarchiver::~KeyedUnarchiver() = default;

std::unique_ptr<KeyedUnarchiver> KeyedUnarchiver::fromString(std::string_view text) {
    if (text.size() > maxArchiveBytes) return nullptr;
    // The false argument turns parse exceptions off; a syntax error gives a discarded value
    // instead.
    json document = json::parse(text, nullptr, false);
    if (document.is_discarded()) return nullptr;
    return fromDocument(std::move(document));
}

std::unique_ptr<KeyedUnarchiver> KeyedUnarchiver::fromData(const std::vector<std::uint8_t>& data) {
    return fromString(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

std::unique_ptr<KeyedUnarchiver> KeyedUnarchiver::fromFile(const std::filesystem::path& path) {
    std::optional<std::string> text = readWholeFile(path, maxArchiveBytes);
    return text ? fromString(*text) : nullptr;
}

namespace {

// Points into the document, so the result lives no longer than it. A key holding JSON null still
// counts as found.
const json* find(const KeyedUnarchiver::Impl& impl, std::string_view key) {
    auto it = impl.values->find(key);
    return it == impl.values->end() ? nullptr : &*it;
}

} // namespace

bool KeyedUnarchiver::containsValueForKey(std::string_view key) const {
    return find(*impl_, key) != nullptr;
}

ArchiveValueKind KeyedUnarchiver::kindForKey(std::string_view key) const {
    const json* value = find(*impl_, key);
    return value ? archive::kindOf(*value) : ArchiveValueKind::None;
}

std::vector<std::string> KeyedUnarchiver::allKeys() const {
    std::vector<std::string> keys;
    for (auto it = impl_->values->begin(); it != impl_->values->end(); ++it) keys.push_back(it.key());
    return keys;
}

bool KeyedUnarchiver::decodeBool(std::string_view key) const {
    const json* value = find(*impl_, key);
    if (!value) return false;
    auto number = anyNumber(*value);
    // NaN differs from 0 and would otherwise count as true.
    return number && *number != 0 && !std::isnan(*number);
}

std::int32_t KeyedUnarchiver::decodeInt32(std::string_view key) const {
    const json* value = find(*impl_, key);
    if (!value) return 0;
    auto number = anyInteger(*value);
    if (!number) return 0;
    // Clamps instead of wrapping: 3000000000 becomes 2147483647. Values within the int32 range are
    // exact as doubles, so they pass unchanged.
    return saturated<std::int32_t>(double(*number));
}

std::int64_t KeyedUnarchiver::decodeInt64(std::string_view key) const {
    const json* value = find(*impl_, key);
    return value ? anyInteger(*value).value_or(0) : 0;
}

float KeyedUnarchiver::decodeFloat(std::string_view key) const {
    return float(decodeDouble(key));
}

double KeyedUnarchiver::decodeDouble(std::string_view key) const {
    const json* value = find(*impl_, key);
    return value ? anyNumber(*value).value_or(0.0) : 0.0;
}

std::string KeyedUnarchiver::decodeString(std::string_view key) const {
    const json* value = find(*impl_, key);
    return value && value->is_string() ? value->get<std::string>() : std::string();
}

std::shared_ptr<Object> KeyedUnarchiver::decodeObject(std::string_view key) const {
    const json* value = find(*impl_, key);
    return value ? decodeObjectValue(*value, impl_->document, impl_->depth) : nullptr;
}

std::vector<std::shared_ptr<Object>> KeyedUnarchiver::decodeObjectArray(std::string_view key) const {
    std::vector<std::shared_ptr<Object>> out;
    const json* value = find(*impl_, key);
    if (!value || !value->is_array()) return out;
    // Entries that fail to decode are dropped, so positions can shift and the result can be
    // shorter than the stored array.
    for (const json& item : *value)
        if (auto object = decodeObjectValue(item, impl_->document, impl_->depth)) out.push_back(std::move(object));
    return out;
}

std::vector<std::string> KeyedUnarchiver::decodeStringArray(std::string_view key) const {
    std::vector<std::string> out;
    const json* value = find(*impl_, key);
    if (!value || !value->is_array()) return out;
    for (const json& item : *value)
        if (item.is_string()) out.push_back(item.get<std::string>());
    return out;
}

std::vector<std::int32_t> KeyedUnarchiver::decodeInt32Array(std::string_view key) const {
    std::vector<std::int32_t> out;
    const json* value = find(*impl_, key);
    if (!value || !value->is_array()) return out;
    for (const json& item : *value)
        if (auto number = anyInteger(item)) out.push_back(saturated<std::int32_t>(double(*number)));
    return out;
}

std::vector<float> KeyedUnarchiver::decodeFloatArray(std::string_view key) const {
    std::vector<float> out;
    for (double value : decodeDoubleArray(key)) out.push_back(float(value));
    return out;
}

std::vector<double> KeyedUnarchiver::decodeDoubleArray(std::string_view key) const {
    std::vector<double> out;
    const json* value = find(*impl_, key);
    if (!value || !value->is_array()) return out;
    // A non-numeric element is skipped rather than read as 0. decodeFloatArray inherits this.
    for (const json& item : *value)
        if (auto number = anyNumber(item)) out.push_back(*number);
    return out;
}

std::unique_ptr<KeyedUnarchiver> KeyedUnarchiver::decodeArchive(std::string_view key) const {
    const json* value = find(*impl_, key);
    const json* dict = value ? archive::tagged(*value, archive::dictTag) : nullptr;
    // Nested archives use up the same depth allowance as nested objects, so mixing the two does
    // not extend it.
    if (!dict || !dict->is_object() || impl_->depth >= maxDepth) return nullptr;
    auto impl = std::make_unique<Impl>();
    // Sharing the document lets the returned reader outlive this one.
    impl->document = impl_->document;
    impl->values = dict;
    impl->depth = impl_->depth + 1;
    return std::make_unique<KeyedUnarchiver>(std::move(impl));
}

MediaTime KeyedUnarchiver::decodeMediaTime(std::string_view key) const {
    const json* value = find(*impl_, key);
    const json* pair = value ? archive::tagged(*value, archive::timeTag) : nullptr;
    // Both parts must be bare integers, as encodeMediaTime writes them; a fraction or a tagged
    // number gives the default time.
    if (!pair || !pair->is_array() || pair->size() != 2 || !(*pair)[0].is_number_integer() ||
        !(*pair)[1].is_number_integer())
        return {};
    return {(*pair)[0].get<std::int64_t>(), saturated<std::int32_t>(double((*pair)[1].get<std::int64_t>()))};
}

std::filesystem::path KeyedUnarchiver::decodeURL(std::string_view key) const {
    const json* value = find(*impl_, key);
    const json* path = value ? archive::tagged(*value, archive::urlTag) : nullptr;
    return path && path->is_string() ? std::filesystem::path(path->get<std::string>()) : std::filesystem::path();
}

AffineTransform KeyedUnarchiver::decodeAffineTransform(std::string_view key) const {
    const json* value = find(*impl_, key);
    // v is left uninitialized and is read only after readNumbers has filled it.
    float v[6];
    if (!value || !readNumbers(*value, archive::transformTag, v, 6)) return {};
    return {v[0], v[1], v[2], v[3], v[4], v[5]};
}

Point KeyedUnarchiver::decodePoint(std::string_view key) const {
    const json* value = find(*impl_, key);
    float v[2];
    if (!value || !readNumbers(*value, archive::pointTag, v, 2)) return {};
    return {v[0], v[1]};
}

Size KeyedUnarchiver::decodeSize(std::string_view key) const {
    const json* value = find(*impl_, key);
    float v[2];
    if (!value || !readNumbers(*value, archive::sizeTag, v, 2)) return {};
    return {v[0], v[1]};
}

Rect KeyedUnarchiver::decodeRect(std::string_view key) const {
    const json* value = find(*impl_, key);
    float v[4];
    if (!value || !readNumbers(*value, archive::rectTag, v, 4)) return {};
    return Rect::make(v[0], v[1], v[2], v[3]);
}

std::shared_ptr<Object> KeyedUnarchiver::unarchiveRootObject(std::string_view text) {
    auto unarchiver = fromString(text);
    // Null can mean unreadable text, no root entry or an object that could not be restored.
    return unarchiver ? unarchiver->decodeObject(KeyedArchiver::rootKey) : nullptr;
}

} // namespace platform
