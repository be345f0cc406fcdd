#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

// One linked GLES 2 program made from a vertex and a fragment source. A source
// is either a key of the built-in shader library ("Name.vsh" / "Name.fsh") or
// literal text; literal text wins over a name. Every program is obtained through
// one process-wide cache so that equal source pairs share one program, and a
// program lives as long as the process (a Shader never deletes it).
//
// Standard names used by the library and by the drawing core:
//   attributes "position" (vec4), "tcoord" (vec2), "color" (plain colour only);
//   uniforms "s_texture", "matrix", "textureBaseMatrix", "textureEffectMatrix",
//   "downPixel", "rightPixel", "screenToTextureMatrix", "textureMatrix".
//
// All operations need the GL context current (under the GL lock).
class Shader {
public:
    using Source = std::optional<std::string>;

    Shader() = default;
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    // Compiles one shader object of `type` (GL_VERTEX_SHADER or GL_FRAGMENT_SHADER)
    // from `code` when given, else from the library text of `file`. On success
    // stores the GL name in `shader`; on failure leaves it untouched and writes
    // the reason to the debug log.
    static bool compileShader(unsigned& shader, unsigned type, const Source& file, const Source& code);

    // Compiles the shared "SimpleTexture", "SimpleTextureWithPosition" and
    // "GlassTile" vertex shaders and makes the seven shared programs.
    static void loadSharedShaders();

    // The library text for `key`, or nullopt before the first compile or when absent.
    static std::optional<std::string> shaderTextFor(std::string_view key);

    // Shared programs; null before loadSharedShaders.
    static std::shared_ptr<Shader> simpleTextureShader();
    static std::shared_ptr<Shader> plainColorShader();
    static std::shared_ptr<Shader> swapColorsShader();
    static std::shared_ptr<Shader> pixelateShader();
    static std::shared_ptr<Shader> multiplyTexturesShader();
    static std::shared_ptr<Shader> displacementShader();
    static std::shared_ptr<Shader> sketchShader();

    // The cached Shader for a source pair. A failed load stays cached under its key
    // and is answered again without retrying (its program is 0 or unlinked).
    static std::shared_ptr<Shader> shaderWithName(const std::string& name);
    static std::shared_ptr<Shader> shaderWithVertexName(const Source& vertexName, const Source& fragmentName);
    static std::shared_ptr<Shader> shaderWithVertexName(const Source& vertexName, const Source& vertexCode,
                                                        const Source& fragmentName, const Source& fragmentCode);

    static void resetPreloadFlags();

    // For tests: while one lives the cache is as at process start (no program, no shared
    // vertex shader, the library not opened); at its end the cache it set aside is back, so
    // the programs that other tests loaded are there again. The programs made meanwhile are
    // forgotten, not deleted: something may still hold one.
    class FreshCacheForTesting {
    public:
        FreshCacheForTesting();
        ~FreshCacheForTesting();
        FreshCacheForTesting(const FreshCacheForTesting&) = delete;
        FreshCacheForTesting& operator=(const FreshCacheForTesting&) = delete;

    private:
        struct SetAside;
        std::unique_ptr<SetAside> setAside_;
    };

    std::string description() const;

    int uniformWithName(const char* name) const;
    int uniformWithNameQuiet(const char* name) const;
    int attributeWithName(const char* name) const;
    int attributeWithNameQuiet(const char* name) const;

    bool linkProgram();
    bool validateProgram() const { return true; }
    void validate() const;
    bool load();
    void useProgram();

    unsigned program() const { return program_; }
    const Source& fname() const { return fname_; }
    void setFname(Source name) { fname_ = std::move(name); }
    const Source& vname() const { return vname_; }
    void setVname(Source name) { vname_ = std::move(name); }
    const Source& fcode() const { return fcode_; }
    void setFcode(Source code) { fcode_ = std::move(code); }
    const Source& vcode() const { return vcode_; }
    void setVcode(Source code) { vcode_ = std::move(code); }
    bool drawnWith() const { return drawnWith_; }
    void setDrawnWith(bool drawn) { drawnWith_ = drawn; }

private:
    unsigned program_ = 0;
    Source fname_;
    Source vname_;
    Source fcode_;
    Source vcode_;
    bool drawnWith_ = false;
};
