#include "platform/scenegraph/SceneTileMap.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <pugixml.hpp>

#include "platform/media/BundleResources.h"
#include "platform/media/ImageCodec.h"
#include "platform/scenegraph/SceneObjectGroup.h"
#include "platform/scenegraph/SceneTexture.h"
#include "platform/scenegraph/SceneTileLayer.h"

namespace platform {
namespace {

constexpr std::size_t maxMapBytes = 16u * 1024 * 1024;
constexpr int maxSide = 4096;
// The flip bits of a tile id; tiles are drawn unflipped.
constexpr std::uint32_t flipBits = 0xE0000000u;

struct Failure {
    std::string reason;
};

int intAttribute(const pugi::xml_node& node, const char* name, int fallback)
{
    const pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute)
        return fallback;
    const char* text = attribute.value();
    int value = 0;
    const char* end = text + std::strlen(text);
    const auto result = std::from_chars(text, end, value);
    if (result.ec != std::errc() || result.ptr != end)
        throw Failure{"the attribute " + std::string(name) + "=\"" + text + "\" of <" + node.name() +
                      "> is not a whole number"};
    return value;
}

float floatAttribute(const pugi::xml_node& node, const char* name)
{
    const char* text = node.attribute(name).value();
    if (*text == '\0')
        return 0;
    float value = 0;
    const char* end = text + std::strlen(text);
    const auto result = std::from_chars(text, end, value);
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value))
        throw Failure{"the attribute " + std::string(name) + "=\"" + text + "\" of <" + node.name() +
                      "> is not a number"};
    return value;
}

int positiveAttribute(const pugi::xml_node& node, const char* name, int fallback)
{
    const int value = intAttribute(node, name, fallback);
    if (value <= 0 || value > maxSide)
        throw Failure{"<" + std::string(node.name()) + "> needs a " + name + " from 1 to " + std::to_string(maxSide)};
    return value;
}

std::map<std::string, std::string, std::less<>> readProperties(const pugi::xml_node& node)
{
    std::map<std::string, std::string, std::less<>> properties;
    for (const pugi::xml_node& property : node.child("properties").children("property")) {
        const pugi::xml_attribute value = property.attribute("value");
        properties[property.attribute("name").value()] = value ? value.value() : property.child_value();
    }
    return properties;
}

std::vector<std::uint32_t> readCsv(const char* text, std::size_t expected, const std::string& layerName)
{
    std::vector<std::uint32_t> gids;
    gids.reserve(expected);
    const char* p = text;
    const char* end = text + std::strlen(text);
    while (p < end) {
        while (p < end && (*p == ',' || *p == ' ' || *p == '\n' || *p == '\r' || *p == '\t'))
            ++p;
        if (p == end)
            break;
        std::uint32_t gid = 0;
        const auto result = std::from_chars(p, end, gid);
        if (result.ec != std::errc())
            throw Failure{"layer \"" + layerName + "\" has data that is not a list of tile ids"};
        if (gids.size() == expected)
            throw Failure{"layer \"" + layerName + "\" has more tiles than the map has cells"};
        gids.push_back(gid & ~flipBits);
        p = result.ptr;
    }
    if (gids.size() != expected)
        throw Failure{"layer \"" + layerName + "\" has " + std::to_string(gids.size()) + " tiles where the map has " +
                      std::to_string(expected) + " cells"};
    return gids;
}

std::shared_ptr<SceneTileset> readTileset(const pugi::xml_node& map, Size mapTileSize)
{
    auto tilesets = map.children("tileset");
    const auto count = static_cast<std::size_t>(std::distance(tilesets.begin(), tilesets.end()));
    if (count == 0)
        throw Failure{"has no tileset"};
    if (count > 1)
        throw Failure{"has more than one tileset"};
    const pugi::xml_node node = *tilesets.begin();
    if (node.attribute("source"))
        throw Failure{"uses an external tileset, which is not supported"};
    auto set = std::make_shared<SceneTileset>();
    set->name = node.attribute("name").value();
    const int firstGid = intAttribute(node, "firstgid", 1);
    if (firstGid < 1)
        throw Failure{"has a tileset whose firstgid is below 1"};
    set->firstGid = static_cast<std::uint32_t>(firstGid);
    set->tileSize = {static_cast<float>(positiveAttribute(node, "tilewidth", static_cast<int>(mapTileSize.width))),
                     static_cast<float>(positiveAttribute(node, "tileheight", static_cast<int>(mapTileSize.height)))};
    set->margin = intAttribute(node, "margin", 0);
    set->spacing = intAttribute(node, "spacing", 0);
    if (set->margin < 0 || set->spacing < 0 || set->margin > maxSide || set->spacing > maxSide)
        throw Failure{"has a tileset with a negative or huge margin or spacing"};
    const pugi::xml_node image = node.child("image");
    set->imageSource = image.attribute("source").value();
    if (set->imageSource.empty())
        throw Failure{"has a tileset without a picture"};
    // The bundle is one flat folder: the picture is looked up by its file name.
    const std::string bundleName = std::filesystem::path(set->imageSource).filename().string();
    std::string reason;
    set->texture = SceneTexture::cachedTexture(bundleName, &reason);
    if (!set->texture)
        throw Failure{"its tileset picture cannot be loaded: " + reason};
    set->imageWidth = set->texture->pixelsWide();
    set->imageHeight = set->texture->pixelsHigh();
    const int stepX = static_cast<int>(set->tileSize.width) + set->spacing;
    const int stepY = static_cast<int>(set->tileSize.height) + set->spacing;
    set->columns = std::max(0, (set->imageWidth - 2 * set->margin + set->spacing) / stepX);
    const int rows = std::max(0, (set->imageHeight - 2 * set->margin + set->spacing) / stepY);
    set->tileCount = set->columns * rows;
    if (set->tileCount == 0)
        throw Failure{"has a tileset picture too small for one tile"};
    return set;
}

} // namespace

// Builds a map from a parsed TMX document; throws Failure with the reason.
struct SceneTileMapReader {
    static std::shared_ptr<SceneTileMap> read(const pugi::xml_document& document)
    {
        const pugi::xml_node root = document.child("map");
        if (!root)
            throw Failure{"is not a TMX map"};
        if (std::strcmp(root.attribute("orientation").value(), "orthogonal") != 0)
            throw Failure{"is not an orthogonal map"};
        const int columns = positiveAttribute(root, "width", 0);
        const int rows = positiveAttribute(root, "height", 0);
        if (static_cast<long long>(columns) * rows > SceneTileMap::maxTilesPerLayer)
            throw Failure{"has more than " + std::to_string(SceneTileMap::maxTilesPerLayer) + " tiles a layer"};
        const Size tileSize{static_cast<float>(positiveAttribute(root, "tilewidth", 0)),
                            static_cast<float>(positiveAttribute(root, "tileheight", 0))};
        auto map = std::make_shared<SceneTileMap>(Size{static_cast<float>(columns), static_cast<float>(rows)}, tileSize);
        map->properties_ = readProperties(root);
        std::shared_ptr<const SceneTileset> tileset = readTileset(root, tileSize);

        for (const pugi::xml_node& node : root.children()) {
            if (std::strcmp(node.name(), "layer") == 0)
                map->layers_.push_back(readLayer(node, columns, rows, tileSize, tileset));
            else if (std::strcmp(node.name(), "objectgroup") == 0)
                map->objectGroups_.push_back(readObjectGroup(node, static_cast<float>(rows) * tileSize.height));
        }
        if (map->layers_.empty())
            throw Failure{"has no tile layer"};
        int z = 0;
        for (const auto& layer : map->layers_)
            map->addChild(layer, z++);
        return map;
    }

    static std::shared_ptr<SceneTileLayer> readLayer(const pugi::xml_node& node, int columns, int rows, Size tileSize,
                                                     const std::shared_ptr<const SceneTileset>& tileset)
    {
        const std::string name = node.attribute("name").value();
        if (intAttribute(node, "width", columns) != columns || intAttribute(node, "height", rows) != rows)
            throw Failure{"layer \"" + name + "\" is not the size of the map"};
        const pugi::xml_node data = node.child("data");
        if (!data)
            throw Failure{"layer \"" + name + "\" has no data"};
        if (data.attribute("compression"))
            throw Failure{"layer \"" + name + "\" has compressed data, which is not supported"};
        const std::string encoding = data.attribute("encoding").value();
        if (encoding == "base64")
            throw Failure{"layer \"" + name + "\" has base64 data, which is not supported"};
        if (encoding != "csv")
            throw Failure{"layer \"" + name + "\" has data that is not CSV"};
        std::vector<std::uint32_t> gids =
            readCsv(data.child_value(), static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), name);
        for (const std::uint32_t gid : gids)
            if (gid != 0 && !tileset->holds(gid))
                throw Failure{"layer \"" + name + "\" uses tile id " + std::to_string(gid) + ", past its tileset's " +
                              std::to_string(tileset->firstGid) + " to " +
                              std::to_string(tileset->firstGid + static_cast<std::uint32_t>(tileset->tileCount) - 1)};
        auto layer = std::make_shared<SceneTileLayer>(name, columns, rows, tileSize, std::move(gids), tileset);
        layer->setVisible(intAttribute(node, "visible", 1) != 0);
        const pugi::xml_attribute opacity = node.attribute("opacity");
        if (opacity) {
            const float value = floatAttribute(node, "opacity");
            layer->setOpacity(static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255)));
        }
        return layer;
    }

    static std::unique_ptr<SceneObjectGroup> readObjectGroup(const pugi::xml_node& node, float mapHeight)
    {
        std::vector<SceneTileObject> objects;
        for (const pugi::xml_node& element : node.children("object")) {
            SceneTileObject object;
            object.name = element.attribute("name").value();
            object.type = element.attribute("type").value();
            object.width = floatAttribute(element, "width");
            object.height = floatAttribute(element, "height");
            object.x = floatAttribute(element, "x");
            object.y = mapHeight - floatAttribute(element, "y") - object.height;
            object.properties = readProperties(element);
            objects.push_back(std::move(object));
        }
        return std::make_unique<SceneObjectGroup>(node.attribute("name").value(), std::move(objects));
    }
};

namespace {

std::shared_ptr<SceneTileMap> fail(std::string_view mapName, const std::string& reason, std::string* error)
{
    const std::string message = "SceneTileMap: \"" + std::string(mapName) + "\": " + reason;
    std::fprintf(stderr, "%s\n", message.c_str());
    if (error != nullptr)
        *error = message;
    return nullptr;
}

} // namespace

SceneTileMap::SceneTileMap(Size mapSize, Size tileSize) : mapSize_(mapSize), tileSize_(tileSize)
{
    setContentSize({mapSize.width * tileSize.width, mapSize.height * tileSize.height});
}

SceneTileMap::~SceneTileMap() = default;

std::shared_ptr<SceneTileMap> SceneTileMap::withTMXFile(std::string_view bundleName, std::string* error)
{
    const std::filesystem::path path = BundleResources::pathFor(bundleName);
    if (path.empty())
        return fail(bundleName, "is not a bundle name", error);
    std::error_code code;
    const auto bytes = std::filesystem::file_size(path, code);
    if (code)
        return fail(bundleName, "cannot be read (" + code.message() + ")", error);
    if (bytes > maxMapBytes)
        return fail(bundleName, "is too large", error);
    const auto data = ImageCodec::readFile(path);
    if (!data)
        return fail(bundleName, "cannot be read", error);
    return withTMXText(std::string_view(reinterpret_cast<const char*>(data->data()), data->size()), bundleName, error);
}

std::shared_ptr<SceneTileMap> SceneTileMap::withTMXText(std::string_view text, std::string_view mapName,
                                                        std::string* error)
{
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size());
    if (!parsed)
        return fail(mapName,
                    std::string("is not XML (") + parsed.description() + " at byte " + std::to_string(parsed.offset) + ")",
                    error);
    try {
        return SceneTileMapReader::read(document);
    } catch (const Failure& failure) {
        return fail(mapName, failure.reason, error);
    }
}

std::shared_ptr<SceneTileLayer> SceneTileMap::layerNamed(std::string_view name) const
{
    for (const auto& layer : layers_)
        if (layer->name() == name)
            return layer;
    return nullptr;
}

const SceneObjectGroup* SceneTileMap::objectGroupNamed(std::string_view name) const
{
    for (const auto& group : objectGroups_)
        if (group->name() == name)
            return group.get();
    return nullptr;
}

} // namespace platform
