// `shaders`: compiles every source of the shader library and links every pair of the pair table on
// a headless context; `--dump DIR` writes the library's texts instead.
#include "Commands.h"
#include "platform/foundation/AtomicFile.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/render/ShaderPairs.h"
#include "platform/gl/GLContext.h"
#include "platform/gl/GLLock.h"

#include <GLES2/gl2.h>

#include <filesystem>
#include <iostream>
#include <map>
#include <system_error>

namespace {

// GL logs span several lines; a failure is reported on one.
std::string oneLine(std::string log) {
    while (!log.empty() && (log.back() == '\n' || log.back() == ' ')) log.pop_back();
    for (char& c : log)
        if (c == '\n') c = ' ';
    return log;
}

// GL's reported length counts the terminating NUL and is 0 when there is no log. The buffer is
// therefore at least one byte, which leaves an empty string for an empty log.
std::string shaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::string log(std::size_t(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(shader, GLsizei(log.size()), nullptr, log.data());
    // Going through c_str() ends the text at the first NUL. Left in, the terminator would be the
    // last character and oneLine would trim nothing behind it.
    return oneLine(log.c_str());
}

std::string programLog(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string log(std::size_t(length > 0 ? length : 1), '\0');
    glGetProgramInfoLog(program, GLsizei(log.size()), nullptr, log.data());
    return oneLine(log.c_str());
}

// Decides the shader type in compile(): a key without this ending is compiled as a fragment
// shader.
bool isVertexKey(const std::string& key) { return key.ends_with(".vsh"); }

// Compiles first and links second: compileAll() fills compiled_ with the shaders that succeeded,
// and linkAll() takes its pairs from there, so the reverse order would report every pair as
// failed. The GL context must stay current for the object's whole life, since the destructor
// deletes the shaders too.
class ShaderCheck {
public:
    explicit ShaderCheck(std::ostream& out) : out_(out) {}
    ~ShaderCheck() {
        for (const auto& [key, shader] : compiled_) glDeleteShader(shader);
    }

    void compileAll() {
        for (const auto& [key, text] : ShaderLibrary::entries()) compile(key, text);
    }

    void linkAll() {
        // The pair table names its shaders without an ending, while compiled_ and the library use
        // full keys, so a pair (a, b) is looked up as a.vsh and b.fsh.
        for (const ShaderPair& pair : shaderPairs()) link(std::string(pair.vertex) + ".vsh", std::string(pair.fragment) + ".fsh");
    }

    int compiledCount() const { return int(compiled_.size()); }
    // Counts compile and link failures together. One broken shader used by two pairs adds three:
    // one from compile() and one from each link().
    int failureCount() const { return failures_; }

private:
    void compile(const std::string& key, const std::string& text) {
        GLuint shader = glCreateShader(isVertexKey(key) ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER);
        const char* source = text.c_str();
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        GLint status = GL_FALSE;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
        if (status == GL_TRUE) {
            compiled_.emplace(key, shader);
            return;
        }
        // The log has to be read before the shader object is deleted.
        fail(key + " does not compile: " + shaderLog(shader));
        glDeleteShader(shader);
    }

    void link(const std::string& vertexKey, const std::string& fragmentKey) {
        const std::string pairName = vertexKey + " with " + fragmentKey;
        // The vertex key is checked first and the first missing one ends the attempt, so a pair
        // adds at most one failure even when both shaders are missing.
        for (const std::string& key : {vertexKey, fragmentKey}) {
            if (compiled_.count(key)) continue;
            // A key that has a text but no entry in compiled_ failed in compile(); one without a
            // text was never in the library.
            fail("cannot link " + pairName + ": " + key +
                 (ShaderLibrary::textFor(key) ? " did not compile" : " is not in the library"));
            return;
        }
        GLuint program = glCreateProgram();
        glAttachShader(program, compiled_.at(vertexKey));
        glAttachShader(program, compiled_.at(fragmentKey));
        glLinkProgram(program);
        GLint status = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &status);
        if (status != GL_TRUE) fail("cannot link " + pairName + ": " + programLog(program));
        // Only the link result matters, so the program goes at once. Deleting it detaches the
        // shaders but leaves them alive in compiled_ for other pairs that share them.
        glDeleteProgram(program);
    }

    // Inside the class this hides the free fail() that the commands return through: it counts the
    // failure and lets the check go on.
    void fail(const std::string& message) {
        out_ << "Shaders: " << message << '\n';
        ++failures_;
    }

    std::ostream& out_;
    std::map<std::string, GLuint> compiled_;
    int failures_ = 0;
};

// Every library text into the folder, under its key.
int dumpShaders(const std::filesystem::path& directory) {
    // With an error_code the call reports failure instead of throwing, and a folder that already
    // exists is no error.
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    if (error) return fail("cannot create " + directory.string() + ": " + error.message());
    for (const auto& [key, text] : ShaderLibrary::entries())
        if (!platform::writeFileAtomically(directory / key, text)) return fail("cannot write " + (directory / key).string());
    std::cout << "Shaders: wrote " << ShaderLibrary::entries().size() << " sources to " << directory.string() << '\n';
    return exitOk;
}

} // namespace

// Prints one line per failure, with the GL info log, then "N compiled, M failed".
int shadersCommand(const ShadersOptions& options) {
    // Dumping needs only the texts, so it returns before a GL context is made.
    if (!options.dump.empty()) return dumpShaders(options.dump);
    auto context = platform::GLContext::create(platform::GLContext::Backend::Headless);
    if (!context) return fail("no headless GL context");
    platform::GLLock lock(*context);
    // Declared after the context and the lock, so it is destroyed before them and its shaders are
    // deleted while the context is still held.
    ShaderCheck check(std::cout);
    check.compileAll();
    check.linkAll();
    std::cout << check.compiledCount() << " compiled, " << check.failureCount() << " failed\n";
    return check.failureCount() == 0 ? exitOk : exitFailure;
}
