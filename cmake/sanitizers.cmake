# Sanitizer and fuzzing instrumentation for every target of the build, so the libraries are
# checked as well as the tests and fuzzers that drive them.

set(BLOCKCALC_SANITIZE "" CACHE STRING
    "Sanitizers for every target, as for -fsanitize= (e.g. address,undefined); empty for none")
option(BLOCKCALC_FUZZ "Build the libFuzzer targets in fuzz/ (Clang only)" OFF)

if(BLOCKCALC_SANITIZE)
  # A report ends the process with a failure instead of carrying on, and frame pointers keep
  # the stacks in reports whole.
  add_compile_options(-fsanitize=${BLOCKCALC_SANITIZE} -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${BLOCKCALC_SANITIZE})
endif()

if(BLOCKCALC_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "BLOCKCALC_FUZZ needs Clang for libFuzzer: -DCMAKE_CXX_COMPILER=clang++")
  endif()
  # Coverage feedback from the libraries too, not only from the fuzz targets' own code.
  add_compile_options(-fsanitize=fuzzer-no-link
                      -fsanitize-coverage-ignorelist=${PROJECT_SOURCE_DIR}/fuzz/coverage_ignorelist.txt)
endif()
