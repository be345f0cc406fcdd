// vantor-render: Vantor's headless command-line tool. Every command is one
// function below and one row of the command table.

#include <cstdio>
#include <iostream>
#include <span>
#include <string>
#include <string_view>

#include "platform/gl/GLContext.h"
#include "platform/gl/GLLock.h"
#include "CameraCommand.h"
#include "EffectCommands.h"
#include "RecordCommand.h"
#include "ShadersCommand.h"
#include "TakePictureCommand.h"

namespace {

using Arguments = std::span<char* const>;

constexpr int exitOk = 0;
constexpr int exitFailure = 1;
constexpr int exitUsage = 2;

struct Command {
    std::string_view option;
    std::string_view parameters; // shown in the usage text
    std::string_view summary;
    int (*run)(Arguments arguments);
};

int printVersion(Arguments arguments);
int printGLInfo(Arguments arguments);
int printHelp(Arguments arguments);

constexpr Command commands[] = {
    {"--version", "", "print the version", printVersion},
    {"--gl-info", "", "describe the headless EGL and OpenGL ES context", printGLInfo},
    {"--shaders", "", "compile every library shader and link every shader pair", shadersCommand},
    {"--dump-shaders", "DIR", "write every library shader text into DIR", dumpShadersCommand},
    {"--list", "", "list the loaded effects with their flags and group sizes", listCommand},
    {"--effect", "NAME ...", "draw an effect over a picture into a PNG (see the manual)", effectCommand},
    {"--source", "synthetic|v4l2 [--frames N] [--effect NAME] [--size WxH] --out OUT.png",
     "draw an effect from the camera after N camera frames into a PNG", cameraCommand},
    {"--bench", "NAME ...", "time an effect's pass against the plain textured quad", benchCommand},
    {"--record", "SECONDS ...", "record a movie headless into the album (see the manual)", recordCommand},
    {"--take-picture", "[--effect NAME] [--source PICTURE|synthetic] [--size WxH]",
     "take one picture into the album under VANTOR_HOME and print its file", takePictureCommand},
    {"--help", "", "show this text", printHelp},
};

void printUsage(std::ostream& out) {
    out << "usage: vantor-render <command> [arguments]\n\ncommands:\n";
    for (const Command& command : commands) {
        std::string invocation(command.option);
        if (!command.parameters.empty()) {
            invocation.append(" ").append(command.parameters);
        }
        out << "  " << invocation;
        for (std::size_t column = invocation.size(); column < 24; ++column) {
            out << ' ';
        }
        out << ' ' << command.summary << '\n';
    }
}

int usageError(std::string_view problem) {
    std::cerr << "vantor-render: " << problem << "\n";
    printUsage(std::cerr);
    return exitUsage;
}

int rejectArguments(std::string_view option, Arguments arguments) {
    if (arguments.empty()) {
        return exitOk;
    }
    return usageError(std::string(option) + " takes no arguments");
}

int printVersion(Arguments arguments) {
    if (int status = rejectArguments("--version", arguments); status != exitOk) {
        return status;
    }
    std::cout << "vantor-render " << VANTOR_VERSION << "\n";
    return exitOk;
}

int printGLInfo(Arguments arguments) {
    if (int status = rejectArguments("--gl-info", arguments); status != exitOk) {
        return status;
    }
    auto context = platform::GLContext::create(platform::GLContext::Backend::Headless);
    if (!context) {
        std::cerr << "vantor-render: no headless GL context\n";
        return exitFailure;
    }
    std::cout << "EGL vendor: " << context->eglVendor() << "\n"
              << "EGL version: " << context->eglVersion() << "\n"
              << "EGL extensions: " << context->eglExtensions() << "\n"
              << "GL vendor: " << context->vendor() << "\n"
              << "GL renderer: " << context->renderer() << "\n"
              << "GL version: " << context->version() << "\n"
              << "GLSL version: " << context->shadingLanguageVersion() << "\n"
              << "GL max texture size: " << std::to_string(context->maxTextureSize()) << "\n"
              << "GL extensions: " << context->extensions() << "\n";
    return exitOk;
}

int printHelp(Arguments arguments) {
    if (int status = rejectArguments("--help", arguments); status != exitOk) {
        return status;
    }
    printUsage(std::cout);
    return exitOk;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        return usageError("no command given");
    }
    std::string_view option = argv[1];
    Arguments rest(argv + 2, std::size_t(argc - 2));
    for (const Command& command : commands) {
        if (command.option == option) {
            return command.run(rest);
        }
    }
    return usageError("unknown option " + std::string(option));
}
