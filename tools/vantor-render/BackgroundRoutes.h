#pragma once

#include <optional>
#include <string>

#include "ToolOptions.h"

namespace CLI {
class App;
}

// The tool's background options, added to the commands the command line has made: `render
// --background SPEC` (with --menu its strip thumbnail), `list backgrounds` and `sheet
// --backgrounds`.
class BackgroundRoutes {
public:
    void define(CLI::App& render, CLI::App& list, CLI::App& sheet, RenderOptions& renderOptions,
                SheetOptions& sheetOptions);
    // What the options cannot say one by one, for the (innermost) command given; empty when the
    // call is good. Settles what the options leave open (the thumbnail's size).
    std::string check(const CLI::App* command);
    // The exit status of a background command, or none when the command is another's.
    std::optional<int> dispatch(const CLI::App* command);

private:
    std::string checkRender();
    std::string checkSheet();

    CLI::App* render_ = nullptr;
    CLI::App* listBackgrounds_ = nullptr;
    CLI::App* sheet_ = nullptr;
    RenderOptions* renderOptions_ = nullptr;
    SheetOptions* sheetOptions_ = nullptr;
};
