# Warning flags as interface targets that only our own targets link, so third-party code
# built from source (GoogleTest in the Windows build) keeps its own flags.
#   blockcalc_warnings         every target of ours: -Wall -Wextra (and -Werror on request)
#   blockcalc_strict_warnings  no silent conversion, cast or shadowed name besides: every
#                              library, program and test of ours (third-party headers are
#                              included as the system's, and so are not checked)

add_library(blockcalc_warnings INTERFACE)
add_library(blockcalc_strict_warnings INTERFACE)
target_link_libraries(blockcalc_strict_warnings INTERFACE blockcalc_warnings)

if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  target_compile_options(blockcalc_warnings INTERFACE -Wall -Wextra)
  if(BLOCKCALC_WERROR)
    target_compile_options(blockcalc_warnings INTERFACE -Werror)
  endif()
  target_compile_options(blockcalc_strict_warnings INTERFACE
    -Wshadow -Wpedantic -Wold-style-cast -Wconversion -Wsign-conversion)
endif()
