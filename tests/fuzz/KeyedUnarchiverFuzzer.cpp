// Keyed archives from outside the process: the saved state the app restores at launch, stored
// favourites and the archives kept in the settings. Every key is read as the kind it claims,
// nested archives and objects included, as restoring code reads them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/foundation/KeyedUnarchiver.h"

namespace {

using platform::ArchiveValueKind;
using platform::KeyedUnarchiver;

void readEverything(const KeyedUnarchiver& archive, int depth);

void readKey(const KeyedUnarchiver& archive, const std::string& key, int depth)
{
    switch (archive.kindForKey(key)) {
    case ArchiveValueKind::Bool: (void)archive.decodeBool(key); break;
    case ArchiveValueKind::Int32: (void)archive.decodeInt32(key); break;
    case ArchiveValueKind::Int64: (void)archive.decodeInt64(key); break;
    case ArchiveValueKind::Float: (void)archive.decodeFloat(key); break;
    case ArchiveValueKind::Double: (void)archive.decodeDouble(key); break;
    case ArchiveValueKind::String: (void)archive.decodeString(key); break;
    case ArchiveValueKind::Array:
        (void)archive.decodeObjectArray(key);
        (void)archive.decodeStringArray(key);
        (void)archive.decodeInt32Array(key);
        (void)archive.decodeFloatArray(key);
        (void)archive.decodeDoubleArray(key);
        break;
    case ArchiveValueKind::Object: (void)archive.decodeObject(key); break;
    case ArchiveValueKind::Archive:
        if (auto nested = archive.decodeArchive(key))
            readEverything(*nested, depth + 1);
        break;
    case ArchiveValueKind::MediaTime: (void)archive.decodeMediaTime(key); break;
    case ArchiveValueKind::URL: (void)archive.decodeURL(key); break;
    case ArchiveValueKind::AffineTransform: (void)archive.decodeAffineTransform(key); break;
    case ArchiveValueKind::Point: (void)archive.decodePoint(key); break;
    case ArchiveValueKind::Size: (void)archive.decodeSize(key); break;
    case ArchiveValueKind::Rect: (void)archive.decodeRect(key); break;
    case ArchiveValueKind::None: break;
    }
    // A reader that expects another kind than the one stored must get its default, not a fault.
    (void)archive.decodeInt32(key);
    (void)archive.decodeString(key);
}

void readEverything(const KeyedUnarchiver& archive, int depth)
{
    if (depth > KeyedUnarchiver::maxDepth)
        return;
    for (const std::string& key : archive.allKeys())
        readKey(archive, key, depth);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::uint8_t> bytes(data, data + size);
    if (auto archive = KeyedUnarchiver::fromData(bytes))
        readEverything(*archive, 0);
    return 0;
}
