/*
 * Reads a TMX document into a map node with its tile layers, object groups and properties.
 * withTMXFile fetches the text and passes it to withTMXText, which parses the XML and hands the
 * tree to SceneTileMapReader. The tileset is read before the layers, because each layer's ids are
 * checked against its range. A step that fails writes its reason into a shared string and returns
 * at once; the public functions then pass that string to fail, which adds the map's name and
 * reports it. No half-built map reaches the caller.
 */
#include "platform/scenegraph/SceneTileMap.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <pugixml.hpp>

#include "platform/scenegraph/SceneBundleText.h"
#include "platform/scenegraph/SceneObjectGroup.h"
#include "platform/scenegraph/SceneTexture.h"
#include "platform/scenegraph/SceneTileLayer.h"

namespace platform {
namespace {

constexpr std::size_t maxMapBytes = 16u * 1024 * 1024;
// Bounds map sides, tile sides, margin and spacing alike, which keeps the integer sums made from
// them far from overflow.
constexpr int maxSide = 4096;
// The flip bits of a tile id; tiles are drawn unflipped.
constexpr std::uint32_t flipBits = 0xE0000000u;

// Each reading step answers false with the reason in `reason` when the map cannot be used.

bool intAttribute(const pugi::xml_node& node, const char* name, int fallback, int& value, std::string& reason)
{
    const pugi::xml_attribute attribute = node.attribute(name);
    value = fallback;
    if (!attribute)
        return true;
    const char* text = attribute.value();
    const char* end = text + std::strlen(text);
    const auto result = std::from_chars(text, end, value);
    if (result.ec == std::errc() && result.ptr == end)
        return true;
    reason = "the attribute " + std::string(name) + "=\"" + text + "\" of <" + node.name() + "> is not a whole number";
    return false;
}

// pugixml gives an empty string for an attribute that is not there, so missing and empty both read
// as 0. A caller wanting another default has to test for the attribute itself, as readLayer does
// for opacity.
bool floatAttribute(const pugi::xml_node& node, const char* name, float& value, std::string& reason)
{
    const char* text = node.attribute(name).value();
    value = 0;
    if (*text == '\0')
        return true;
    const char* end = text + std::strlen(text);
    const auto result = std::from_chars(text, end, value);
    // from_chars also accepts "inf" and "nan", which the last test turns away before they reach
    // positions and sizes.
    if (result.ec == std::errc() && result.ptr == end && std::isfinite(value))
        return true;
    reason = "the attribute " + std::string(name) + "=\"" + text + "\" of <" + node.name() + "> is not a number";
    return false;
}

// The range is tested after the fallback is applied, so a fallback of 0 makes the attribute
// compulsory. The map's own sides use that, while a tileset's tile sides fall back to the map's.
bool sideAttribute(const pugi::xml_node& node, const char* name, int fallback, int& value, std::string& reason)
{
    if (!intAttribute(node, name, fallback, value, reason))
        return false;
    if (value > 0 && value <= maxSide)
        return true;
    reason = "<" + std::string(node.name()) + "> needs a " + name + " from 1 to " + std::to_string(maxSide);
    return false;
}

// A node without a properties element gives an empty map, as pugixml's null nodes have no
// children. When a name occurs twice, the later value replaces the earlier.
std::map<std::string, std::string, std::less<>> readProperties(const pugi::xml_node& node)
{
    std::map<std::string, std::string, std::less<>> properties;
    for (const pugi::xml_node& property : node.child("properties").children("property")) {
        const pugi::xml_attribute value = property.attribute("value");
        // A value may also be written as the element's text, which is used when there is no value
        // attribute.
        properties[property.attribute("name").value()] = value ? value.value() : property.child_value();
    }
    return properties;
}

// Succeeds only with exactly `expected` ids, which is what lets SceneTileLayer index its grid by
// column and row without checking the vector's size.
bool readCsv(const char* text, std::size_t expected, const std::string& layerName, std::vector<std::uint32_t>& gids,
             std::string& reason)
{
    gids.reserve(expected);
    const char* p = text;
    const char* end = text + std::strlen(text);
    while (p < end) {
        // A run of commas and white space counts as one gap, so line breaks between rows and a
        // comma after the last id do no harm.
        while (p < end && (*p == ',' || *p == ' ' || *p == '\n' || *p == '\r' || *p == '\t'))
            ++p;
        if (p == end)
            break;
        std::uint32_t gid = 0;
        const auto result = std::from_chars(p, end, gid);
        // Catches text that is not a number, a minus sign and ids that do not fit in 32 bits.
        if (result.ec != std::errc()) {
            reason = "layer \"" + layerName + "\" has data that is not a list of tile ids";
            return false;
        }
        // Tested before the push, so overlong data stops here and the vector stays within the
        // space reserved.
        if (gids.size() == expected) {
            reason = "layer \"" + layerName + "\" has more tiles than the map has cells";
            return false;
        }
        // Clears the top three bits, leaving the plain id: 0x80000005 becomes 5. Left in place,
        // they would put the id far past the tileset's range and the layer would be refused.
        gids.push_back(gid & ~flipBits);
        // Parsing resumes right behind the digits, so in "12x" the x is met on the next round and
        // refused.
        p = result.ptr;
    }
    if (gids.size() == expected)
        return true;
    reason = "layer \"" + layerName + "\" has " + std::to_string(gids.size()) + " tiles where the map has " +
             std::to_string(expected) + " cells";
    return false;
}

// Also loads the picture, so it needs the GL lock. The result has at least one tile, which
// readLayer relies on when it names the last valid id.
std::shared_ptr<SceneTileset> readTileset(const pugi::xml_node& map, Size mapTileSize, std::string& reason)
{
    auto tilesets = map.children("tileset");
    const auto count = std::distance(tilesets.begin(), tilesets.end());
    if (count != 1) {
        reason = count == 0 ? "has no tileset" : "has more than one tileset";
        return nullptr;
    }
    const pugi::xml_node node = *tilesets.begin();
    if (node.attribute("source")) {
        reason = "uses an external tileset, which is not supported";
        return nullptr;
    }
    auto set = std::make_shared<SceneTileset>();
    set->name = node.attribute("name").value();
    int firstGid = 0, tileWidth = 0, tileHeight = 0;
    if (!intAttribute(node, "firstgid", 1, firstGid, reason) ||
        !sideAttribute(node, "tilewidth", static_cast<int>(mapTileSize.width), tileWidth, reason) ||
        !sideAttribute(node, "tileheight", static_cast<int>(mapTileSize.height), tileHeight, reason) ||
        !intAttribute(node, "margin", 0, set->margin, reason) || !intAttribute(node, "spacing", 0, set->spacing, reason))
        return nullptr;
    // Id 0 marks an empty cell, so numbering cannot start there. The test comes before the
    // conversion to unsigned, which would turn a negative value into a huge one.
    if (firstGid < 1) {
        reason = "has a tileset whose firstgid is below 1";
        return nullptr;
    }
    // Together with tile sides of at least 1, a spacing that is not negative keeps the divisors
    // below above zero.
    if (set->margin < 0 || set->spacing < 0 || set->margin > maxSide || set->spacing > maxSide) {
        reason = "has a tileset with a negative or huge margin or spacing";
        return nullptr;
    }
    set->firstGid = static_cast<std::uint32_t>(firstGid);
    set->tileSize = {static_cast<float>(tileWidth), static_cast<float>(tileHeight)};
    set->imageSource = node.child("image").attribute("source").value();
    if (set->imageSource.empty()) {
        reason = "has a tileset without a picture";
        return nullptr;
    }
    // The bundle is one flat folder: the picture is looked up by its file name.
    const std::string bundleName = std::filesystem::path(set->imageSource).filename().string();
    std::string textureReason;
    set->texture = SceneTexture::cachedTexture(bundleName, &textureReason);
    if (!set->texture) {
        reason = "its tileset picture cannot be loaded: " + textureReason;
        return nullptr;
    }
    // The size comes from the decoded texture and not from the file's image element, so the grid
    // and the texture coordinates fit the real pixels.
    set->imageWidth = set->texture->pixelsWide();
    set->imageHeight = set->texture->pixelsHigh();
    // A row of n tiles has n - 1 gaps, so one spacing is added before dividing. A picture 136 wide
    // with margin 1, spacing 2 and 32 pixel tiles gives (136 - 2 + 2) / 34 = 4; without the added
    // spacing it would give 3. Leftover pixels are ignored, and max turns a negative result for
    // large margins into 0.
    set->columns = std::max(0, (set->imageWidth - 2 * set->margin + set->spacing) / (tileWidth + set->spacing));
    const int rows = std::max(0, (set->imageHeight - 2 * set->margin + set->spacing) / (tileHeight + set->spacing));
    set->tileCount = set->columns * rows;
    if (set->tileCount == 0) {
        reason = "has a tileset picture too small for one tile";
        return nullptr;
    }
    return set;
}

// Checks go from cheap to costly: the size, then the data's form, then the ids themselves. A layer
// that does not state its width or height takes the map's.
std::shared_ptr<SceneTileLayer> readLayer(const pugi::xml_node& node, int columns, int rows, Size tileSize,
                                          const std::shared_ptr<const SceneTileset>& tileset, std::string& reason)
{
    const std::string name = node.attribute("name").value();
    int width = 0, height = 0, visible = 1;
    if (!intAttribute(node, "width", columns, width, reason) || !intAttribute(node, "height", rows, height, reason) ||
        !intAttribute(node, "visible", 1, visible, reason))
        return nullptr;
    if (width != columns || height != rows) {
        reason = "layer \"" + name + "\" is not the size of the map";
        return nullptr;
    }
    const pugi::xml_node data = node.child("data");
    const std::string encoding = data.attribute("encoding").value();
    // The first matching case gives the message, so data that is both base64 and compressed is
    // reported as compressed.
    if (!data)
        reason = "layer \"" + name + "\" has no data";
    else if (data.attribute("compression"))
        reason = "layer \"" + name + "\" has compressed data, which is not supported";
    else if (encoding == "base64")
        reason = "layer \"" + name + "\" has base64 data, which is not supported";
    else if (encoding != "csv")
        reason = "layer \"" + name + "\" has data that is not CSV";
    else
        reason.clear();
    // The string doubles as the failure flag of the chain above, which is why its last branch
    // clears it.
    if (!reason.empty())
        return nullptr;
    std::vector<std::uint32_t> gids;
    if (!readCsv(data.child_value(), static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), name, gids,
                 reason))
        return nullptr;
    // Ids have lost their flip bits by now. With firstGid 1 and 16 tiles, 1 to 16 pass, 17 is
    // refused, and 0 passes as an empty cell.
    for (const std::uint32_t gid : gids)
        if (gid != 0 && !tileset->holds(gid)) {
            reason = "layer \"" + name + "\" uses tile id " + std::to_string(gid) + ", past its tileset's " +
                     std::to_string(tileset->firstGid) + " to " +
                     std::to_string(tileset->firstGid + static_cast<std::uint32_t>(tileset->tileCount) - 1);
            return nullptr;
        }
    float opacity = 1;
    // The attribute is tested first because floatAttribute would set a missing opacity to 0 and
    // hide the layer instead of leaving it at 1.
    if (node.attribute("opacity") && !floatAttribute(node, "opacity", opacity, reason))
        return nullptr;
    auto layer = std::make_shared<SceneTileLayer>(name, columns, rows, tileSize, std::move(gids), tileset);
    layer->setVisible(visible != 0);
    // Clamping comes before the conversion, since a value outside 0 to 255 would not fit the byte.
    // An opacity of 0.5 gives 127.5, which lround takes to 128.
    layer->setOpacity(static_cast<std::uint8_t>(std::lround(std::clamp(opacity, 0.0f, 1.0f) * 255)));
    return layer;
}

// One bad number in an object drops the whole group, and with it the map. Sizes and positions that
// are not given read as 0.
std::unique_ptr<SceneObjectGroup> readObjectGroup(const pugi::xml_node& node, float mapHeight, std::string& reason)
{
    std::vector<SceneTileObject> objects;
    for (const pugi::xml_node& element : node.children("object")) {
        SceneTileObject object;
        object.name = element.attribute("name").value();
        object.type = element.attribute("type").value();
        float top = 0;
        if (!floatAttribute(element, "width", object.width, reason) ||
            !floatAttribute(element, "height", object.height, reason) ||
            !floatAttribute(element, "x", object.x, reason) || !floatAttribute(element, "y", top, reason))
            return nullptr;
        // TMX measures y down to the object's top edge, while the scene measures up to its lower
        // edge. In a map 320 high, an object at y = 32 with height 16 gets 320 - 32 - 16 = 272.
        object.y = mapHeight - top - object.height;
        object.properties = readProperties(element);
        objects.push_back(std::move(object));
    }
    return std::make_unique<SceneObjectGroup>(node.attribute("name").value(), std::move(objects));
}

// Returns a null map pointer so that callers can report and leave in one statement. `error` may be
// null; the message is printed either way.
std::shared_ptr<SceneTileMap> fail(std::string_view mapName, const std::string& reason, std::string* error)
{
    const std::string message = "SceneTileMap: \"" + std::string(mapName) + "\": " + reason;
    std::fprintf(stderr, "%s\n", message.c_str());
    if (error != nullptr)
        *error = message;
    return nullptr;
}

} // namespace

// Builds a map from a parsed TMX document; nullptr with the reason.
struct SceneTileMapReader {
    // Fills the map's private members through the friend declaration in the header. That
    // declaration names a struct of the platform namespace, so moving this one into the unnamed
    // namespace would break the access.
    static std::shared_ptr<SceneTileMap> read(const pugi::xml_document& document, std::string& reason)
    {
        const pugi::xml_node root = document.child("map");
        if (!root) {
            reason = "is not a TMX map";
            return nullptr;
        }
        // A missing orientation reads as an empty string and is refused as well.
        if (std::strcmp(root.attribute("orientation").value(), "orthogonal") != 0) {
            reason = "is not an orthogonal map";
            return nullptr;
        }
        int columns = 0, rows = 0, tileWidth = 0, tileHeight = 0;
        if (!sideAttribute(root, "width", 0, columns, reason) || !sideAttribute(root, "height", 0, rows, reason) ||
            !sideAttribute(root, "tilewidth", 0, tileWidth, reason) ||
            !sideAttribute(root, "tileheight", 0, tileHeight, reason))
            return nullptr;
        // Each side may reach 4096, but the product is limited too: 4096 by 64 is exactly 262144
        // and passes, 4096 by 65 does not.
        if (static_cast<long long>(columns) * rows > SceneTileMap::maxTilesPerLayer) {
            reason = "has more than " + std::to_string(SceneTileMap::maxTilesPerLayer) + " tiles a layer";
            return nullptr;
        }
        const Size tileSize{static_cast<float>(tileWidth), static_cast<float>(tileHeight)};
        auto map = std::make_shared<SceneTileMap>(Size{static_cast<float>(columns), static_cast<float>(rows)}, tileSize);
        map->properties_ = readProperties(root);
        // Looked up by element name, so the tileset may stand anywhere among the map's children.
        std::shared_ptr<const SceneTileset> tileset = readTileset(root, tileSize, reason);
        if (!tileset)
            return nullptr;
        // Layers and object groups keep their file order, and elements of other kinds are passed
        // over.
        for (const pugi::xml_node& node : root.children()) {
            if (std::strcmp(node.name(), "layer") == 0) {
                auto layer = readLayer(node, columns, rows, tileSize, tileset, reason);
                if (!layer)
                    return nullptr;
                map->layers_.push_back(std::move(layer));
            } else if (std::strcmp(node.name(), "objectgroup") == 0) {
                auto group = readObjectGroup(node, static_cast<float>(rows) * tileSize.height, reason);
                if (!group)
                    return nullptr;
                map->objectGroups_.push_back(std::move(group));
            }
        }
        if (map->layers_.empty()) {
            reason = "has no tile layer";
            return nullptr;
        }
        // Layers become children only once everything has been read. z counts up from 0 in file
        // order, so the second layer gets 1.
        int z = 0;
        for (const auto& layer : map->layers_)
            map->addChild(layer, z++);
        return map;
    }
};

SceneTileMap::SceneTileMap(Size mapSize, Size tileSize) : mapSize_(mapSize), tileSize_(tileSize)
{
    setContentSize({mapSize.width * tileSize.width, mapSize.height * tileSize.height});
}

// Defined here because the header only declares SceneObjectGroup, and destroying the unique_ptrs
// to it needs the complete type.
SceneTileMap::~SceneTileMap() = default;

std::shared_ptr<SceneTileMap> SceneTileMap::withTMXFile(std::string_view bundleName, std::string* error)
{
    std::string reason;
    const auto text = readSceneBundleText(bundleName, maxMapBytes, reason);
    if (!text)
        return fail(bundleName, reason, error);
    return withTMXText(*text, bundleName, error);
}

// The XML tree lives only for this call. Names, properties and ids are copied out of it, so the
// finished map refers neither to the tree nor to `text`.
std::shared_ptr<SceneTileMap> SceneTileMap::withTMXText(std::string_view text, std::string_view mapName,
                                                        std::string* error)
{
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size());
    if (!parsed)
        return fail(mapName,
                    std::string("is not XML (") + parsed.description() + " at byte " + std::to_string(parsed.offset) + ")",
                    error);
    std::string reason;
    auto map = SceneTileMapReader::read(document, reason);
    return map ? map : fail(mapName, reason, error);
}

// Names need not be unique: the first layer in file order wins. The search compares names one by
// one, and no match gives nullptr.
std::shared_ptr<SceneTileLayer> SceneTileMap::layerNamed(std::string_view name) const
{
    for (const auto& layer : layers_)
        if (layer->name() == name)
            return layer;
    return nullptr;
}

// The map keeps ownership, so the pointer must not be used after the map is gone. As with layers,
// the first match wins.
const SceneObjectGroup* SceneTileMap::objectGroupNamed(std::string_view name) const
{
    for (const auto& group : objectGroups_)
        if (group->name() == name)
            return group.get();
    return nullptr;
}

} // namespace platform
