// `mesh NAME --out FILE.obj`: one of the built-in meshes as a Wavefront OBJ file, so that a 3D
// viewer shows what the reflective models draw.

#include <charconv>
#include <string>

#include "Commands.h"
#include "effects/shape/objects/Model.h"
#include "platform/foundation/AtomicFile.h"

namespace {

// to_chars writes the shortest text that reads back as the same float, with a point whatever the
// locale. It adds no terminator, so the text is appended up to result.ptr.
void appendNumber(std::string& text, float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    text += ' ';
    text.append(buffer, result.ptr);
}

void appendLine(std::string& text, const char* tag, const float* values, int count) {
    text += tag;
    for (int i = 0; i < count; ++i) appendNumber(text, values[i]);
    text += '\n';
}

} // namespace

int meshCommand(const MeshOptions& options) {
    const Model* model = modelNamed(options.name);
    if (!model) return fail("no built-in mesh is called \"" + options.name + "\"", exitUsage);
    std::string text = "# Vantor's built-in mesh \"" + options.name + "\": " + std::to_string(model->count / 3) +
                       " triangles\n";
    // Positions, normals and texture coordinates are written in the same vertex order, three,
    // three and two floats a vertex, so one number can serve for all of them in the faces.
    for (int v = 0; v < model->count; ++v) appendLine(text, "v", model->positions + 3 * v, 3);
    for (int v = 0; v < model->count; ++v) appendLine(text, "vn", model->normals + 3 * v, 3);
    if (model->texcoords)
        for (int v = 0; v < model->count; ++v) appendLine(text, "vt", model->texcoords + 2 * v, 2);
    // OBJ counts from 1, and every three vertices in a row make a triangle. A count of 6 gives v =
    // 1 and 4, the first face being "f 1/1/1 2/2/2 3/3/3", or "f 1//1 2//2 3//3" without texture
    // coordinates.
    for (int v = 1; v <= model->count; v += 3) {
        text += 'f';
        for (int k = v; k < v + 3; ++k) {
            const std::string n = std::to_string(k);
            text += ' ' + n + '/' + (model->texcoords ? n : std::string()) + '/' + n;
        }
        text += '\n';
    }
    if (!platform::writeFileAtomically(options.out, text)) return fail("cannot write " + options.out.string());
    return exitOk;
}
