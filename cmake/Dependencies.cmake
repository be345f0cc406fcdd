# The libraries that stand in for the phone's services; all come from Debian
# packages that scripts/setup-deps installs.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(VDEPS REQUIRED IMPORTED_TARGET
  egl glesv2 sdl2 imgui
  libavformat libavcodec libavutil libswscale libswresample
  libjpeg libexif libpng freetype2 fontconfig libv4l2 pugixml)
find_package(nlohmann_json 3 REQUIRED)
find_library(GIF_LIBRARY gif REQUIRED)
find_library(BOX2D_LIBRARY box2d REQUIRED)

set(IMGUI_BACKEND_DIR /usr/share/doc/libimgui-dev/examples/backends)
set(IMGUI_BACKEND_SOURCES
  ${IMGUI_BACKEND_DIR}/imgui_impl_sdl.cpp
  ${IMGUI_BACKEND_DIR}/imgui_impl_opengl3.cpp)
set_source_files_properties(${IMGUI_BACKEND_SOURCES} PROPERTIES
  COMPILE_DEFINITIONS IMGUI_IMPL_OPENGL_ES2
  COMPILE_OPTIONS "-w")

add_library(vantor_deps INTERFACE)
target_link_libraries(vantor_deps INTERFACE
  PkgConfig::VDEPS nlohmann_json::nlohmann_json ${GIF_LIBRARY} ${BOX2D_LIBRARY} Threads::Threads)
target_include_directories(vantor_deps INTERFACE
  ${CMAKE_SOURCE_DIR} /usr/include/imgui/backends)
target_compile_definitions(vantor_deps INTERFACE
  IMGUI_IMPL_OPENGL_ES2
  VANTOR_VERSION="${PROJECT_VERSION}"
  VANTOR_SOURCE_RESOURCES="${CMAKE_SOURCE_DIR}/resources"
  VANTOR_BUILD_RESOURCES="${CMAKE_BINARY_DIR}/resources")
