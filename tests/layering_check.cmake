# The layers of the source tree, checked from the includes themselves:
#   cmake -DSOURCE_DIR=<the project> -P tests/layering_check.cmake
# The core is Qt-free and knows no front end; each core folder includes only the folders it
# is listed with below; the two front ends use the core and never each other. Fails with every
# include that breaks a rule, by file and line.

cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=<the project> -P layering_check.cmake")
endif()

# The core, from the bottom up: each folder and the core folders its code may include.
set(core text engine files catalogue report version order estimate_file form comparison guide)
set(uses_text)
set(uses_engine)
set(uses_files)
set(uses_catalogue)
set(uses_report engine)
set(uses_version)
set(uses_order text engine catalogue report)
set(uses_estimate_file text catalogue order)
set(uses_form text engine catalogue estimate_file order)
set(uses_comparison text engine catalogue report)
set(uses_guide)
# The front ends: the whole core, and their own folder.
set(front_ends desktop web)
set(uses_desktop ${core})
set(uses_web ${core})
# Only the desktop is built on Qt.
set(qt_allowed desktop)

set(violations)
set(checked 0)
foreach(folder IN LISTS core front_ends)
  if(NOT IS_DIRECTORY "${SOURCE_DIR}/${folder}")
    list(APPEND violations "${folder}/: the folder is missing")
    continue()
  endif()
  file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${folder}/*.h"
       "${SOURCE_DIR}/${folder}/*.hpp" "${SOURCE_DIR}/${folder}/*.cpp"
       "${SOURCE_DIR}/${folder}/*.cc" "${SOURCE_DIR}/${folder}/*.inc")
  foreach(source IN LISTS sources)
    math(EXPR checked "${checked} + 1")
    # One list item a line, the line numbers kept: the characters a CMake list reads
    # specially stand aside first.
    file(READ "${SOURCE_DIR}/${source}" text)
    string(REPLACE ";" "," text "${text}")
    string(REPLACE "[" "(" text "${text}")
    string(REPLACE "]" ")" text "${text}")
    string(REPLACE "\\" "/" text "${text}")
    string(REPLACE "\n" ";" lines "${text}")
    set(number 0)
    foreach(line IN LISTS lines)
      math(EXPR number "${number} + 1")
      if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
        continue()
      endif()
      set(bracket "${CMAKE_MATCH_1}")
      set(header "${CMAKE_MATCH_2}")
      if(bracket STREQUAL "<")
        set(where "${source}:${number}: #include <${header}>")
      else()
        set(where "${source}:${number}: #include \"${header}\"")
      endif()
      if(bracket STREQUAL "<")
        # Qt's headers: <QWidget>, <QtCore/qglobal.h>, <qpa/...>.
        if(header MATCHES "^(Q[A-Za-z0-9_]+|Qt[A-Za-z]*/.*|qpa/.*)$"
           AND NOT folder IN_LIST qt_allowed)
          list(APPEND violations "${where}: a Qt header outside the desktop")
        endif()
        continue()
      endif()
      if(NOT header MATCHES "/")
        continue()  # beside the including file
      endif()
      string(REGEX REPLACE "/.*" "" target "${header}")
      if(target STREQUAL folder OR target IN_LIST uses_${folder})
        continue()
      endif()
      if(target IN_LIST front_ends)
        if(folder IN_LIST front_ends)
          list(APPEND violations "${where}: one front end includes the other")
        else()
          list(APPEND violations "${where}: the core includes a front end")
        endif()
      elseif(target IN_LIST core)
        list(APPEND violations "${where}: ${folder}/ does not use ${target}/")
      else()
        list(APPEND violations "${where}: ${target}/ is no folder of the layers")
      endif()
    endforeach()
  endforeach()
  # Nor does a core folder's build link Qt.
  if(NOT folder IN_LIST qt_allowed)
    file(GLOB_RECURSE builds RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${folder}/CMakeLists.txt"
         "${SOURCE_DIR}/${folder}/*.cmake")
    foreach(build IN LISTS builds)
      file(STRINGS "${SOURCE_DIR}/${build}" qt_lines REGEX "Qt6::|find_package\\(Qt")
      foreach(line IN LISTS qt_lines)
        string(STRIP "${line}" line)
        list(APPEND violations "${build}: ${line}: Qt in a build outside the desktop")
      endforeach()
    endforeach()
  endif()
endforeach()

list(LENGTH violations broken)
if(broken GREATER 0)
  list(JOIN violations "\n  " text)
  message(FATAL_ERROR "${broken} include(s) break the layers:\n  ${text}")
endif()
message(STATUS "layers kept: ${checked} files")
