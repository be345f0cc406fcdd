#pragma once

#include <string_view>

#include "ToolOptions.h"

// The tool's commands, each answering the process's exit status: exitOk, exitFailure when the work
// failed, exitUsage when what was asked cannot be done with these values.
inline constexpr int exitOk = 0;
inline constexpr int exitFailure = 1;
inline constexpr int exitUsage = 2;

// "vantor-render: <message>" on the error stream; answers `status`.
int fail(std::string_view message, int status = exitFailure);
// "vantor-render: <message>" on the error stream, for what the tool changed or noticed and goes on with.
void note(std::string_view message);

int renderCommand(const RenderOptions& options);
int cameraCommand(const CameraOptions& options);
int pictureCommand(const PictureOptions& options);
int recordCommand(const RecordOptions& options);
int listCommand(const ListOptions& options);
int shadersCommand(const ShadersOptions& options);
int benchCommand(const BenchOptions& options);
int sheetCommand(const SheetOptions& options);
int storeCommand(const StoreOptions& options);
int libraryCommand(const LibraryOptions& options);
int meshCommand(const MeshOptions& options);
int glInfoCommand();
