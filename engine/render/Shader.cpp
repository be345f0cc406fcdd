/*
 * Compiles and links shader pairs and keeps the results in one process-wide cache. A request
 * becomes a text key; a hit returns the stored Shader, while a miss runs load, which compiles both
 * stages, attaches and links them, and then stores the Shader whether or not that worked. The
 * mutex guards the program map and the shared programs, but is not held while compiling. The
 * shared vertex shaders rely on the GL lock instead.
 */
#include "engine/render/Shader.h"

#include "engine/render/ShaderLibrary.h"
#include "platform/services/CrashReporter.h"

#include <GLES2/gl2.h>

#include <array>
#include <atomic>
#include <map>
#include <mutex>
#include <vector>

namespace {

// The three vertex shaders that many programs share, compiled once.
constexpr std::array<const char*, 3> kSharedVertexNames = {"SimpleTexture", "SimpleTextureWithPosition", "GlassTile"};

// Filled as a whole by loadSharedShaders; the pointers refer to Shaders that are also in the
// program map.
struct SharedPrograms {
    std::shared_ptr<Shader> simpleTexture, plainColor, swapColors, pixelate, multiplyTextures, displacement, sketch;
};

// The part of the cache that can be moved, kept apart from the mutex and the atomic, which cannot,
// so that FreshCacheForTesting can swap it in one step.
struct CachedPrograms {
    std::map<std::string, std::shared_ptr<Shader>> programs;
    std::array<unsigned, 3> sharedVertexShaders{};  // like the GL calls, only under the GL lock
    SharedPrograms shared;
};

// The mutex is not recursive: code that holds it must not call shaderWithVertexName or a shared
// program's accessor, which lock it themselves. libraryOpened is atomic because compileShader and
// shaderTextFor touch it without the mutex.
struct ProgramCache : CachedPrograms {
    std::mutex mutex;
    std::atomic<bool> libraryOpened{false};
};

ProgramCache& cache() {
    static ProgramCache instance;
    return instance;
}

// Gives the index used for both kSharedVertexNames and sharedVertexShaders, so the two arrays must
// keep the same order and length. The answer -1 tells load to compile a vertex shader of its own.
int sharedVertexIndex(const Shader::Source& vertexName) {
    if (!vertexName) return -1;
    for (size_t i = 0; i < kSharedVertexNames.size(); ++i)
        if (*vertexName == kSharedVertexNames[i]) return static_cast<int>(i);
    return -1;
}

// Turns a program name into a library key: "Sketch" with "fsh" gives "Sketch.fsh". No name stays
// no name, which compileShader reports as missing source.
Shader::Source withExtension(const Shader::Source& name, const char* extension) {
    if (!name) return std::nullopt;
    return *name + "." + extension;
}

// Literal text goes into the key in full, so two programs with different literal sources get
// different entries.
std::string keyPart(const Shader::Source& code, const Shader::Source& name) {
    if (code) return *code;
    if (name) return *name;
    return "(null)";
}

void debugLog(const std::string& text) { platform::CrashReporter::shared().debugLog(text); }

// Drivers often end a log with line breaks, which would break up the debug log.
std::string trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

// The length GL reports includes the closing zero, so 1 means an empty log and 0 means none.
std::string shaderInfoLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    if (length <= 1) return {};
    std::vector<char> text(static_cast<size_t>(length));
    glGetShaderInfoLog(shader, length, nullptr, text.data());
    return trimmed(text.data());
}

std::string programInfoLog(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    if (length <= 1) return {};
    std::vector<char> text(static_cast<size_t>(length));
    glGetProgramInfoLog(program, length, nullptr, text.data());
    return trimmed(text.data());
}

std::string describeSource(const Shader::Source& file, const Shader::Source& code) {
    if (code) return "literal source";
    return file ? *file : std::string("(null)");
}

// A shared vertex shader, compiled now when nothing has compiled it yet, so that a
// program asked for before loadSharedShaders still links.
unsigned sharedVertexShader(int index) {
    // Held by reference so that compileShader writes the name straight into the array. When
    // compiling fails the entry stays 0, and the next program that needs it tries again.
    unsigned& shader = cache().sharedVertexShaders[static_cast<size_t>(index)];
    if (shader == 0) Shader::compileShader(shader, GL_VERTEX_SHADER, withExtension(kSharedVertexNames[static_cast<size_t>(index)], "vsh"), std::nullopt);
    return shader;
}

}  // namespace

bool Shader::compileShader(unsigned& shader, unsigned type, const Source& file, const Source& code) {
    // Set before the lookup, so even a failed compile opens the library for shaderTextFor.
    cache().libraryOpened = true;
    // A given code string wins even when it is empty; the library is asked only when there is no
    // code at all.
    const std::string* text = code ? &*code : (file ? ShaderLibrary::textFor(*file) : nullptr);
    if (!text) {
        debugLog("Shader: no source text for " + describeSource(file, code));
        return false;
    }
    GLuint object = glCreateShader(type);
    // The null length array below makes GL read up to the closing zero, which c_str supplies. GL
    // copies the text, so it need not outlive the call.
    const char* source = text->c_str();
    glShaderSource(object, 1, &source, nullptr);
    glCompileShader(object);
    GLint status = GL_FALSE;
    glGetShaderiv(object, GL_COMPILE_STATUS, &status);
    if (status != GL_TRUE) {
        debugLog("Shader: cannot compile " + describeSource(file, code) + ": " + shaderInfoLog(object));
        glDeleteShader(object);
        return false;
    }
    shader = object;
    return true;
}

// Compiles the vertex shaders first, so that the programs made next find them ready. The programs
// gather in a local set and are published under one lock at the end; holding the mutex throughout
// would deadlock, because shaderWithName takes it too. Calling it again finds the same programs in
// the cache.
void Shader::loadSharedShaders() {
    for (size_t i = 0; i < kSharedVertexNames.size(); ++i) sharedVertexShader(static_cast<int>(i));
    SharedPrograms programs;
    programs.simpleTexture = shaderWithName("SimpleTexture");
    programs.plainColor = shaderWithName("PlainColor");
    programs.swapColors = shaderWithVertexName("SimpleTexture", "SwapColors");
    programs.pixelate = shaderWithVertexName("SimpleTexture", "Pixelate");
    programs.displacement = shaderWithVertexName("GlassTile", "Displacement");
    programs.sketch = shaderWithName("Sketch");
    programs.multiplyTextures = shaderWithName("MultiplyTextures");
    std::lock_guard lock(cache().mutex);
    cache().shared = std::move(programs);
}

// Returns a copy, so the caller does not depend on how the library stores its text.
std::optional<std::string> Shader::shaderTextFor(std::string_view key) {
    if (!cache().libraryOpened) return std::nullopt;
    const std::string* text = ShaderLibrary::textFor(key);
    if (!text) return std::nullopt;
    return *text;
}

// Each accessor copies the pointer under the mutex, so it cannot meet loadSharedShaders halfway
// through replacing the set.
#define VANTOR_SHARED_PROGRAM(accessor, field)           \
    std::shared_ptr<Shader> Shader::accessor() {         \
        std::lock_guard lock(cache().mutex);             \
        return cache().shared.field;                     \
    }
VANTOR_SHARED_PROGRAM(simpleTextureShader, simpleTexture)
VANTOR_SHARED_PROGRAM(plainColorShader, plainColor)
VANTOR_SHARED_PROGRAM(swapColorsShader, swapColors)
VANTOR_SHARED_PROGRAM(pixelateShader, pixelate)
VANTOR_SHARED_PROGRAM(multiplyTexturesShader, multiplyTextures)
VANTOR_SHARED_PROGRAM(displacementShader, displacement)
VANTOR_SHARED_PROGRAM(sketchShader, sketch)
#undef VANTOR_SHARED_PROGRAM

std::shared_ptr<Shader> Shader::shaderWithName(const std::string& name) { return shaderWithVertexName(name, name); }

std::shared_ptr<Shader> Shader::shaderWithVertexName(const Source& vertexName, const Source& fragmentName) {
    return shaderWithVertexName(vertexName, std::nullopt, fragmentName, std::nullopt);
}

std::shared_ptr<Shader> Shader::shaderWithVertexName(const Source& vertexName, const Source& vertexCode,
                                                     const Source& fragmentName, const Source& fragmentCode) {
    // For example, SimpleTexture with SwapColors gives "SimpleTexture,SwapColors". The order
    // matters: the vertex part comes first.
    const std::string key = keyPart(vertexCode, vertexName) + "," + keyPart(fragmentCode, fragmentName);
    ProgramCache& programs = cache();
    {
        std::lock_guard lock(programs.mutex);
        if (auto found = programs.programs.find(key); found != programs.programs.end()) return found->second;
    }
    auto shader = std::make_shared<Shader>();
    shader->vname_ = vertexName;
    shader->fname_ = fragmentName;
    shader->vcode_ = vertexCode;
    shader->fcode_ = fragmentCode;
    // Runs without the mutex, so a slow compile does not hold up lookups of other programs. The
    // result is not tested, and a failed Shader is cached like a good one.
    shader->load();
    std::lock_guard lock(programs.mutex);
    // Another thread may have made the same pair meanwhile; keep one program per key.
    return programs.programs.try_emplace(key, std::move(shader)).first->second;
}

// Starts a new round of tracking: drawnWith_ then tells which programs useProgram has picked since
// this call.
void Shader::resetPreloadFlags() {
    std::lock_guard lock(cache().mutex);
    for (auto& [key, shader] : cache().programs) shader->drawnWith_ = false;
}

struct Shader::FreshCacheForTesting::SetAside {
    CachedPrograms programs;
    bool libraryOpened = false;
};

// Swaps with a newly made, empty set, which gives the start state and saves the old one in one
// step. The shared vertex shader names move too, so the GL lock is needed as well as the mutex.
Shader::FreshCacheForTesting::FreshCacheForTesting() : setAside_(std::make_unique<SetAside>()) {
    ProgramCache& current = cache();
    std::lock_guard lock(current.mutex);
    std::swap(static_cast<CachedPrograms&>(current), setAside_->programs);
    setAside_->libraryOpened = current.libraryOpened.exchange(false);
}

// Moving the saved set back drops the references to programs made meanwhile, and a holder
// elsewhere keeps its Shader.
Shader::FreshCacheForTesting::~FreshCacheForTesting() {
    ProgramCache& current = cache();
    std::lock_guard lock(current.mutex);
    static_cast<CachedPrograms&>(current) = std::move(setAside_->programs);
    current.libraryOpened = setAside_->libraryOpened;
}

std::string Shader::description() const {
    return "Shader(" + vname_.value_or("(null)") + ", " + fname_.value_or("(null)") + ")";
}

// Needs a linked program. The answer is -1 when the program has no active uniform of that name,
// also when the compiler removed an unused one; the glUniform calls ignore -1.
int Shader::uniformWithName(const char* name) const { return glGetUniformLocation(program_, name); }
int Shader::uniformWithNameQuiet(const char* name) const { return glGetUniformLocation(program_, name); }
// Also -1 when absent, but the vertex attribute calls do not ignore it as glUniform does: they
// take an unsigned index, so test the answer first.
int Shader::attributeWithName(const char* name) const { return glGetAttribLocation(program_, name); }
int Shader::attributeWithNameQuiet(const char* name) const { return glGetAttribLocation(program_, name); }

// Expects both stages to be attached. On failure it only logs; load is the one that deletes the
// program.
bool Shader::linkProgram() {
    glLinkProgram(program_);
    GLint status = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &status);
    if (status != GL_TRUE) debugLog("Shader: cannot link " + description() + ": " + programInfoLog(program_));
    return status == GL_TRUE;
}

void Shader::validate() const {
    glValidateProgram(program_);
    programInfoLog(program_);
    GLint status = GL_FALSE;
    glGetProgramiv(program_, GL_VALIDATE_STATUS, &status);
}

bool Shader::load() {
    program_ = glCreateProgram();
    const int shared = sharedVertexIndex(vname_);
    unsigned vertexShader = 0;
    if (shared >= 0) {
        vertexShader = sharedVertexShader(shared);
    } else if (!compileShader(vertexShader, GL_VERTEX_SHADER, withExtension(vname_, "vsh"), vcode_)) {
        return false;
    }
    // A shared vertex shader must outlive this program, since later programs attach the same
    // object. Only one compiled here is deleted.
    const bool ownVertexShader = shared < 0;
    unsigned fragmentShader = 0;
    if (!compileShader(fragmentShader, GL_FRAGMENT_SHADER, withExtension(fname_, "fsh"), fcode_)) {
        if (ownVertexShader) glDeleteShader(vertexShader);
        return false;
    }
    glAttachShader(program_, vertexShader);
    glAttachShader(program_, fragmentShader);
    const bool linked = linkProgram();
    // Deleting an attached shader only flags it; GL frees it once no program has it attached, so
    // the linked program is not affected.
    if (ownVertexShader) glDeleteShader(vertexShader);
    glDeleteShader(fragmentShader);
    // With program_ at 0, useProgram selects no program rather than a deleted name.
    if (!linked) {
        glDeleteProgram(program_);
        program_ = 0;
    }
    return linked;
}

// The mark stays until resetPreloadFlags or setDrawnWith clears it.
void Shader::useProgram() {
    glUseProgram(program_);
    drawnWith_ = true;
}
