#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The user's settings: a JSON object in Directories::configFile(). Every change is written at once
// (to a temporary file in the same folder, then renamed). A missing key reads as false, 0 or empty;
// numbers and booleans read across kinds as the getters say. A file that cannot be read or parsed is
// renamed with the suffix ".corrupt" (".corrupt.2", ".corrupt.3", ... when earlier copies are kept)
// and the settings start empty. Thread-safe.
class UserDefaults {
public:
    // The process-wide settings in the current configuration file.
    static UserDefaults& standard();
    // For tests: the standard instance forgets its values and re-reads Directories::configFile()
    // (which follows VANTOR_HOME) at its next use. References stay valid.
    static void resetStandardForTesting();

    explicit UserDefaults(std::filesystem::path file);
    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    std::filesystem::path file() const;

    bool containsKey(std::string_view key) const;
    // Numbers: non-zero is true; strings "YES", "true", "1" (any case) are true.
    bool boolForKey(std::string_view key) const;
    // Numbers truncate toward zero (saturating); booleans are 0 or 1; numeric strings are parsed.
    std::int64_t integerForKey(std::string_view key) const;
    float floatForKey(std::string_view key) const;
    double doubleForKey(std::string_view key) const;
    // Only string values; anything else reads empty.
    std::string stringForKey(std::string_view key) const;
    // Only arrays of strings (non-string entries are skipped).
    std::vector<std::string> stringArrayForKey(std::string_view key) const;
    // Bytes stored with setData; empty for anything else.
    std::vector<std::uint8_t> dataForKey(std::string_view key) const;
    // The stored value as JSON text, "" when missing.
    std::string jsonForKey(std::string_view key) const;

    void setBool(std::string_view key, bool value);
    void setInteger(std::string_view key, std::int64_t value);
    void setFloat(std::string_view key, float value);
    void setDouble(std::string_view key, double value);
    void setString(std::string_view key, std::string_view value);
    void setStringArray(std::string_view key, const std::vector<std::string>& value);
    void setData(std::string_view key, const std::vector<std::uint8_t>& value);
    // Stores any JSON value given as text; false (nothing stored) when the text does not parse.
    bool setJSON(std::string_view key, std::string_view jsonText);
    void removeObjectForKey(std::string_view key);

    // Writes pending changes (a write that failed earlier is retried); false when the file cannot be written.
    bool synchronize();

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace platform
