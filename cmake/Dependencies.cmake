# The libraries the platform layer is built on (EGL and GLES2, SDL2, the codecs,
# sound, fonts, Dear ImGui and OpenCV's object detection); all come from Debian packages that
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
# Debian's objdetect package ships neither a pkg-config file nor a CMake package.
find_path(OPENCV_INCLUDE_DIR opencv2/objdetect.hpp PATH_SUFFIXES opencv4 REQUIRED)
find_library(OPENCV_OBJDETECT_LIBRARY opencv_objdetect REQUIRED)
find_library(OPENCV_IMGPROC_LIBRARY opencv_imgproc REQUIRED)
find_library(OPENCV_CORE_LIBRARY opencv_core REQUIRED)

add_library(vantor_deps INTERFACE)
target_link_libraries(vantor_deps INTERFACE
  PkgConfig::VDEPS nlohmann_json::nlohmann_json ${GIF_LIBRARY} ${BOX2D_LIBRARY}
  ${OPENCV_OBJDETECT_LIBRARY} ${OPENCV_IMGPROC_LIBRARY} ${OPENCV_CORE_LIBRARY} Threads::Threads)
target_include_directories(vantor_deps INTERFACE ${CMAKE_SOURCE_DIR})
target_include_directories(vantor_deps SYSTEM INTERFACE ${OPENCV_INCLUDE_DIR})
target_compile_definitions(vantor_deps INTERFACE
  VANTOR_VERSION="${PROJECT_VERSION}"
  VANTOR_APP_ID="${VANTOR_APP_ID}"
  VANTOR_SOURCE_RESOURCES="${CMAKE_SOURCE_DIR}/resources"
  VANTOR_BUILD_DIR="${CMAKE_BINARY_DIR}"
  VANTOR_BUILD_RESOURCES="${CMAKE_BINARY_DIR}/resources")
