# Puts the relink kit together: cmake -DKIT=<zip> -DSOURCE=<folder with CMakeLists.txt and
# README.txt> -DFILES=<script setting OBJECTS and LIBRARIES> -P make_relink_kit.cmake
include("${FILES}")
get_filename_component(stage "${KIT}" DIRECTORY)
set(stage "${stage}/relink-kit")
file(REMOVE_RECURSE "${stage}")
file(MAKE_DIRECTORY "${stage}/objects" "${stage}/lib")
file(COPY "${SOURCE}/CMakeLists.txt" DESTINATION "${stage}")
# The README is read in Notepad: as UTF-8 it needs a byte-order mark (without one, Notepad
# before Windows 10 takes it for the ANSI code page) and CR LF line ends (Notepad before
# Windows 10 1809 runs LF-only lines together). The source keeps plain UTF-8 lines.
file(READ "${SOURCE}/README.txt" readme)
string(REPLACE "\r\n" "\n" readme "${readme}")
string(REPLACE "\n" "\r\n" readme "${readme}")
string(ASCII 239 187 191 bom)
file(WRITE "${stage}/README.txt" "${bom}${readme}")
foreach(object ${OBJECTS})
  file(COPY "${object}" DESTINATION "${stage}/objects")
endforeach()
foreach(library ${LIBRARIES})
  file(COPY "${library}" DESTINATION "${stage}/lib")
endforeach()
file(REMOVE "${KIT}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar cf "${KIT}" --format=zip .
                WORKING_DIRECTORY "${stage}" RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "could not make ${KIT}")
endif()
