// `gl-info`: what the headless EGL and OpenGL ES context is.
#include <iostream>

#include "Commands.h"
#include "platform/gl/GLContext.h"

// Creates a headless context, prints its EGL and OpenGL ES names, versions, extensions and largest
// texture size to standard output, and returns exitOk. When no context can be created, none of
// these lines are printed and the result of fail is returned instead.
int glInfoCommand() {
    auto context = platform::GLContext::create(platform::GLContext::Backend::Headless);
    if (!context) return fail("no headless GL context");
    std::cout << "EGL vendor: " << context->eglVendor() << "\n"
              << "EGL version: " << context->eglVersion() << "\n"
              << "EGL extensions: " << context->eglExtensions() << "\n"
              << "GL vendor: " << context->vendor() << "\n"
              << "GL renderer: " << context->renderer() << "\n"
              << "GL version: " << context->version() << "\n"
              << "GLSL version: " << context->shadingLanguageVersion() << "\n"
              << "GL max texture size: " << context->maxTextureSize() << "\n"
              << "GL extensions: " << context->extensions() << "\n";
    return exitOk;
}
