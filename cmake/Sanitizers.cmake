# Sanitizer builds: -DVANTOR_SANITIZE=address,undefined (what `make test-sanitize` uses) or
# -DVANTOR_SANITIZE=thread. Every target of the tree is compiled and linked with them, and every
# executable carries the run-time options the suite needs (sanitizers/RuntimeDefaults.cpp), so
# that a binary started by hand, by a script under Xvfb or by the build itself behaves the same.
set(VANTOR_SANITIZE "" CACHE STRING "Sanitizers to build with, as -fsanitize= takes them (empty: none)")

if(VANTOR_SANITIZE)
  # Undefined behaviour ends the process, so a fault cannot scroll past in a passing test.
  add_compile_options(-fsanitize=${VANTOR_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${VANTOR_SANITIZE})
endif()

# Collects every executable target defined in folder (and below it).
function(vantor_executables_below folder out)
  set(found "")
  get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      list(APPEND found ${target})
    endif()
  endforeach()
  get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(subfolder IN LISTS subfolders)
    vantor_executables_below(${subfolder} below)
    list(APPEND found ${below})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Called once every folder is added: gives each executable the sanitizers' run-time defaults.
function(vantor_add_sanitizer_defaults)
  if(NOT VANTOR_SANITIZE)
    return()
  endif()
  vantor_executables_below(${CMAKE_SOURCE_DIR} executables)
  foreach(target IN LISTS executables)
    target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/sanitizers/RuntimeDefaults.cpp)
    target_compile_definitions(${target} PRIVATE
      VANTOR_LEAK_SUPPRESSIONS="${CMAKE_SOURCE_DIR}/cmake/sanitizers/leaks.supp"
      VANTOR_RACE_SUPPRESSIONS="${CMAKE_SOURCE_DIR}/cmake/sanitizers/threads.supp")
  endforeach()
endfunction()
