set(VANTOR_MODULE_OBJECTS "")

# vantor_module(<folder>): every .cpp below the folder (except entry points
# named main.cpp) becomes part of the object library vantor_<folder>.
function(vantor_module folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/*.c)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  set(target vantor_${folder})
  add_library(${target} OBJECT ${sources} ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  target_link_libraries(${target} PUBLIC vantor_deps)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  list(APPEND VANTOR_MODULE_OBJECTS $<TARGET_OBJECTS:${target}>)
  set(VANTOR_MODULE_OBJECTS ${VANTOR_MODULE_OBJECTS} PARENT_SCOPE)
endfunction()
