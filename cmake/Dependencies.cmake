# The libraries the platform layer is built on (EGL and GLES2, SDL2, the codecs,
# sound, fonts and Dear ImGui); all come from Debian packages that
# scripts/setup-deps installs.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(VDEPS REQUIRED IMPORTED_TARGET
  egl glesv2 sdl2 imgui
  libavformat libavcodec libavutil libswscale libswresample
  libjpeg libexif libpng freetype2 fontconfig libv4l2 alsa pugixml)
find_package(nlohmann_json 3 REQUIRED)
find_library(GIF_LIBRARY gif REQUIRED)
find_library(BOX2D_LIBRARY box2d REQUIRED)

add_library(vantor_deps INTERFACE)
target_link_libraries(vantor_deps INTERFACE
  PkgConfig::VDEPS nlohmann_json::nlohmann_json ${GIF_LIBRARY} ${BOX2D_LIBRARY} Threads::Threads)
target_include_directories(vantor_deps INTERFACE ${CMAKE_SOURCE_DIR})
target_compile_definitions(vantor_deps INTERFACE
  VANTOR_VERSION="${PROJECT_VERSION}"
  VANTOR_APP_ID="${VANTOR_APP_ID}"
  VANTOR_SOURCE_RESOURCES="${CMAKE_SOURCE_DIR}/resources"
  VANTOR_BUILD_DIR="${CMAKE_BINARY_DIR}"
  VANTOR_BUILD_RESOURCES="${CMAKE_BINARY_DIR}/resources")
