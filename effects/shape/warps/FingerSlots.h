#pragma once

#include <array>
#include <cstdint>
#include <optional>

// The fingers a multi-touch warp follows: a fixed number of slots, each holding one finger's
// identity and what that finger grabbed. A finger beyond the last slot is not followed.
template <class Grab, int Capacity = 5>
class FingerSlots {
public:
    static constexpr int capacity = Capacity;

    // Stores the finger in the first empty slot; false when all are taken.
    bool take(std::uintptr_t finger, const Grab& grab) {
        for (Slot& slot : slots_) {
            if (slot.finger) continue;
            slot.finger = finger;
            slot.grab = grab;
            return true;
        }
        return false;
    }
    // What the finger holds; nullptr for a finger without a slot.
    Grab* find(std::uintptr_t finger) {
        for (Slot& slot : slots_)
            if (slot.finger == finger) return &slot.grab;
        return nullptr;
    }
    // Empties the finger's slot and answers what it held.
    std::optional<Grab> release(std::uintptr_t finger) {
        for (Slot& slot : slots_) {
            if (slot.finger != finger) continue;
            slot.finger.reset();
            return slot.grab;
        }
        return std::nullopt;
    }
    void clear() {
        for (Slot& slot : slots_) slot.finger.reset();
    }
    int used() const {
        int n = 0;
        for (const Slot& slot : slots_) n += slot.finger ? 1 : 0;
        return n;
    }

private:
    struct Slot {
        std::optional<std::uintptr_t> finger;
        Grab grab{};
    };
    std::array<Slot, Capacity> slots_{};
};
