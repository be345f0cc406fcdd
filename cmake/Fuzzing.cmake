# Fuzz builds: -DVANTOR_FUZZ=ON with clang (what `make fuzz` configures). Every file is compiled
# with libFuzzer's coverage; the programs in tests/fuzz link libFuzzer itself.
option(VANTOR_FUZZ "Build the fuzz targets of tests/fuzz (needs clang)" OFF)

if(VANTOR_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "VANTOR_FUZZ needs clang: configure with CC=clang CXX=clang++")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
