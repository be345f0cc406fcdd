/*
 * Keeps settings as one JSON object in memory and mirrors it to a file. The first access loads the
 * file; after that, getters read the memory copy and convert between kinds, while setters change
 * it and rewrite the whole file. One mutex guards all of this: the public methods take it, and the
 * State helpers rely on their caller holding it. When a write fails, the new value stays in memory
 * and is marked as pending, so the next change or synchronize writes it out.
 */
#include "platform/foundation/UserDefaults.h"

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/Directories.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <mutex>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace platform {

namespace {

// Larger files are not settings this application wrote.
constexpr std::size_t maxDefaultsBytes = 16u << 20;
// Data blobs are stored as {"$data": "<base64>"}.
constexpr const char* dataTag = "$data";

// The cast to unsigned char matters: std::tolower is undefined for the negative values that
// non-ASCII bytes can have as plain char.
std::string lowercase(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

// std::from_chars accepts neither leading spaces nor a plus sign, so both are stepped over first.
// Parsing stops at the first character that does not fit: " +3.5" gives 3.5 and "12 px" gives 12.
// Text without a leading number, or one out of range such as "1e999", gives nothing.
std::optional<double> parseNumber(const std::string& text) {
    double value = 0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    while (begin < end && *begin == ' ') ++begin;
    if (begin < end && *begin == '+') ++begin;
    const auto result = std::from_chars(begin, end, value);
    if (result.ec != std::errc()) return std::nullopt;
    return value;
}

// The common conversion behind the bool, integer, float and double getters. Null, arrays, objects
// and text that does not parse count as 0.
double numberOf(const json& value) {
    if (value.is_boolean()) return value.get<bool>() ? 1.0 : 0.0;
    if (value.is_number()) return value.get<double>();
    if (value.is_string()) return parseNumber(value.get<std::string>()).value_or(0.0);
    return 0.0;
}

// Converting a double outside the 64-bit range is undefined, so the limits are tested first. The
// bound is 2^63, because the largest int64, 2^63 - 1, has no exact double. Inside the range the
// fraction is dropped: -2.7 gives -2.
std::int64_t saturatedInteger(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 9.2233720368547758e18) return std::numeric_limits<std::int64_t>::max();
    if (value <= -9.2233720368547758e18) return std::numeric_limits<std::int64_t>::min();
    return std::int64_t(value);
}

// A float is stored as the double with the float's shortest decimal digits, so the file reads
// "0.7" rather than "0.699999988079071" and reading it back as a float is exact.
double floatAsDouble(float value) {
    if (!std::isfinite(value)) return double(value);
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    double out = 0;
    std::from_chars(buffer, written.ptr, out);
    return out;
}

// Writing the settings back walks them recursively; a hostile file nested deeper than any setting
// could be is refused when it is read. Counted without recursion.
constexpr std::size_t maxNesting = 256;

// The root is level 1 and scalars count as a level too: in {"a": [1]} the array is at level 2 and
// the number at level 3, so a limit of 2 refuses it.
bool nestedWithin(const json& root, std::size_t limit) {
    std::vector<std::pair<const json*, std::size_t>> pending{{&root, 1}};
    while (!pending.empty()) {
        auto [value, depth] = pending.back();
        pending.pop_back();
        if (depth > limit) return false;
        if (value->is_structured())
            for (const json& child : *value) pending.emplace_back(&child, depth + 1);
    }
    return true;
}

// Copies kept of damaged files; past this many the damaged file is left to be written over.
constexpr int maxCorruptCopies = 1000;

// Each damaged file is kept for the user: the first as ".corrupt", later ones as ".corrupt.2", ...
void setAside(const fs::path& file) {
    const auto aside = moveToFirstFreeName(
        file,
        [&file](int n) {
            fs::path name = file;
            name += n == 1 ? std::string(".corrupt") : ".corrupt." + std::to_string(n);
            return name;
        },
        maxCorruptCopies);
    if (aside)
        std::fprintf(stderr, "UserDefaults: %s is unreadable; moved aside to %s\n", file.c_str(), aside->c_str());
    else
        std::fprintf(stderr, "UserDefaults: %s is unreadable and cannot be moved aside\n", file.c_str());
}

} // namespace

// None of these helpers locks. The mutex is not recursive, so they must not call the public
// methods of the same UserDefaults either.
struct UserDefaults::State {
    mutable std::mutex mutex;
    fs::path file;
    // When set, the path is asked for at each load instead of being fixed at construction; until
    // the first load, file is empty.
    bool followsConfigDirectory = false;
    bool loaded = false;
    // True while the last write has failed, so memory holds changes that the file lacks.
    bool dirty = false;
    json values = json::object();

    void ensureLoaded() {
        if (loaded) return;
        // Set before the outcome is known, so a missing or damaged file is not tried again at
        // every access. It also means that later edits to the file by others are not noticed.
        loaded = true;
        if (followsConfigDirectory) file = Directories::configFile();
        values = json::object();
        std::error_code error;
        // A missing file is the normal first start: the settings stay empty and nothing is set
        // aside.
        if (!fs::exists(file, error)) return;
        std::optional<std::string> text = readWholeFile(file, maxDefaultsBytes);
        if (text) {
            // With exceptions turned off, bad text gives a discarded value instead of a throw. A
            // valid document whose top level is not an object is refused as well, since settings
            // are looked up by key.
            json parsed = json::parse(*text, nullptr, false);
            if (!parsed.is_discarded() && parsed.is_object() && nestedWithin(parsed, maxNesting)) {
                values = std::move(parsed);
                return;
            }
        }
        // Reached when the file is unreadable, too large, not JSON, not an object or nested too
        // deeply. It has to move away now, because the next store writes to the same path.
        setAside(file);
    }

    // The pointer leads into values, so it may be used only while the lock is held and before the
    // next change.
    const json* lookup(std::string_view key) {
        ensureLoaded();
        auto it = values.find(key);
        return it == values.end() ? nullptr : &*it;
    }

    bool write() {
        std::error_code error;
        fs::create_directories(file.parent_path(), error);
        // Non-finite numbers cannot be written as JSON; they are stored as null and read as 0.
        const std::string text = values.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
        dirty = !writeFileAtomically(file, text);
        if (dirty) std::fprintf(stderr, "UserDefaults: cannot write %s\n", file.c_str());
        return !dirty;
    }

    // Rewrites the file even when the value is unchanged. The result of the write is not passed
    // on; a failure is remembered in dirty, and the value can be read back either way.
    void store(std::string_view key, json value) {
        ensureLoaded();
        values[std::string(key)] = std::move(value);
        write();
    }
};

UserDefaults& UserDefaults::standard() {
    // The flag is set inside the initializer, so no other thread can get the instance before it
    // follows the configuration directory.
    static UserDefaults* shared = [] {
        auto* defaults = new UserDefaults(fs::path());
        defaults->state_->followsConfigDirectory = true;
        return defaults;
    }();
    return *shared;
}

void UserDefaults::resetStandardForTesting() {
    UserDefaults& defaults = standard();
    std::lock_guard lock(defaults.state_->mutex);
    // Clearing loaded makes the next access resolve the path and read the file again; changes that
    // never reached the disk are dropped.
    defaults.state_->loaded = false;
    defaults.state_->dirty = false;
    defaults.state_->values = json::object();
}

UserDefaults::UserDefaults(fs::path file) : state_(std::make_unique<State>()) {
    state_->file = std::move(file);
}

UserDefaults::~UserDefaults() = default;

fs::path UserDefaults::file() const {
    std::lock_guard lock(state_->mutex);
    // Loading comes first because the standard instance has no path before it.
    state_->ensureLoaded();
    return state_->file;
}

bool UserDefaults::containsKey(std::string_view key) const {
    std::lock_guard lock(state_->mutex);
    // A key stored as null counts as present, although the getters read it as false, 0 or empty.
    return state_->lookup(key) != nullptr;
}

bool UserDefaults::boolForKey(std::string_view key) const {
    std::lock_guard lock(state_->mutex);
    const json* value = state_->lookup(key);
    if (!value) return false;
    if (value->is_string()) {
        const std::string text = lowercase(value->get<std::string>());
        // Text other than these two words is judged as a number: "0.5" is true, while "0" and "no"
        // are false.
        return text == "yes" || text == "true" || numberOf(*value) != 0;
    }
    return numberOf(*value) != 0;
}

std::int64_t UserDefaults::integerForKey(std::string_view key) const {
    std::lock_guard lock(state_->mutex);
    const json* value = state_->lookup(key);
    if (!value) return 0;
    // Integers skip the double conversion, which would lose digits above 2^53: 9007199254740993
    // would come back as 9007199254740992.
    if (value->is_number_integer()) return value->get<std::int64_t>();
    return saturatedInteger(numberOf(*value));
}

float UserDefaults::floatForKey(std::string_view key) const {
    // Takes no lock here, because doubleForKey locks the same mutex.
    return float(doubleForKey(key));
}

double UserDefaults::doubleForKey(std::string_view key) const {
    std::lock_guard lock(state_->mutex);
    const json* value = state_->lookup(key);
    return value ? numberOf(*value) : 0.0;
}

std::string UserDefaults::stringForKey(std::string_view key) const {
    std::lock_guard lock(state_->mutex);
    const json* value = state_->lookup(key);
    return value && value->is_string() ? value->get<std::string>() : std::string();
}

std::vector<std::string> UserDefaults::stringArrayForKey(std::string_view key) const {
    std::lock_guard lock(state_->mutex);
    std::vector<std::string> out;
    const json* value = state_->lookup(key);
    if (!value || !value->is_array()) return out;
    for (const json& item : *value)
        if (item.is_string()) out.push_back(item.get<std::string>());
    return out;
}

std::vector<std::uint8_t> UserDefaults::dataForKey(std::string_view key) const {
    std::lock_guard lock(state_->mutex);
    const json* value = state_->lookup(key);
    if (!value || !value->is_object()) return {};
    auto it = value->find(dataTag);
    if (it == value->end() || !it->is_string()) return {};
    // Text that is not valid base64 reads as empty, just like a missing key.
    return base64Decode(it->get<std::string>()).value_or(std::vector<std::uint8_t>());
}

std::string UserDefaults::jsonForKey(std::string_view key) const {
    std::lock_guard lock(state_->mutex);
    const json* value = state_->lookup(key);
    // Compact, on one line; a string keeps its JSON quotes. Invalid UTF-8 is replaced, where the
    // default handler would throw.
    return value ? value->dump(-1, ' ', false, json::error_handler_t::replace) : std::string();
}

void UserDefaults::setBool(std::string_view key, bool value) {
    std::lock_guard lock(state_->mutex);
    state_->store(key, value);
}

void UserDefaults::setInteger(std::string_view key, std::int64_t value) {
    std::lock_guard lock(state_->mutex);
    state_->store(key, value);
}

void UserDefaults::setFloat(std::string_view key, float value) {
    std::lock_guard lock(state_->mutex);
    state_->store(key, floatAsDouble(value));
}

void UserDefaults::setDouble(std::string_view key, double value) {
    std::lock_guard lock(state_->mutex);
    state_->store(key, value);
}

void UserDefaults::setString(std::string_view key, std::string_view value) {
    std::lock_guard lock(state_->mutex);
    state_->store(key, std::string(value));
}

void UserDefaults::setStringArray(std::string_view key, const std::vector<std::string>& value) {
    std::lock_guard lock(state_->mutex);
    state_->store(key, value);
}

void UserDefaults::setData(std::string_view key, const std::vector<std::uint8_t>& value) {
    std::lock_guard lock(state_->mutex);
    // The inner pair starts with a string, so the library builds an object with one member rather
    // than an array.
    state_->store(key, json{{dataTag, base64Encode(value)}});
}

bool UserDefaults::setJSON(std::string_view key, std::string_view jsonText) {
    // Parsed before locking, so other threads do not wait for it and bad text leaves the settings
    // untouched.
    json parsed = json::parse(jsonText, nullptr, false);
    if (parsed.is_discarded()) return false;
    std::lock_guard lock(state_->mutex);
    state_->store(key, std::move(parsed));
    return true;
}

void UserDefaults::removeObjectForKey(std::string_view key) {
    std::lock_guard lock(state_->mutex);
    state_->ensureLoaded();
    auto it = state_->values.find(key);
    // An absent key leaves the file alone, so nothing is written.
    if (it == state_->values.end()) return;
    state_->values.erase(it);
    state_->write();
}

bool UserDefaults::synchronize() {
    std::lock_guard lock(state_->mutex);
    state_->ensureLoaded();
    // With nothing pending this answers true without touching the disk.
    return state_->dirty ? state_->write() : true;
}

} // namespace platform
