#pragma once

namespace platform {

class KeyedArchiver;
class KeyedUnarchiver;

// Answered by classes that can be written into keyed archives. The class must also be registered
// with the class registry (under the name its className() answers) so an archive can make it again.
class Coding {
public:
    virtual ~Coding() = default;
    virtual void encodeWithCoder(KeyedArchiver& coder) const = 0;
    // Called on a newly made instance; false rejects the archive (the decode answers nullptr).
    virtual bool initWithCoder(KeyedUnarchiver& coder) = 0;
};

} // namespace platform
