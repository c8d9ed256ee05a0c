# The Windows downloads: blockcalc-<version>-win64-setup.exe, an NSIS installer that installs
# the program for every user of the machine under Program Files with a Start-menu entry and
# an entry in the list of installed programs; and blockcalc-<version>-win64.zip holding the
# executable alone, which runs from any folder.

install(TARGETS blockcalc RUNTIME DESTINATION .)

set(BLOCKCALC_TITLE "Калькулятор полистиролбетонных блоков")

set(CPACK_GENERATOR NSIS ZIP)
set(CPACK_PACKAGE_NAME blockcalc)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "${BLOCKCALC_MAKER_NAME}")
set(CPACK_PACKAGE_FILE_NAME blockcalc-${PROJECT_VERSION}-win64)
set(CPACK_STRIP_FILES ON)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
# The folder's name stays ASCII: the program reads its version through the 8-bit Windows
# functions, which cannot open a path that the system's code page cannot write.
set(CPACK_PACKAGE_INSTALL_DIRECTORY blockcalc)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY blockcalc)

# The installer is made from a script of our own (windows/NSIS.template.in): Russian on every
# Windows, without a licence page, with a version resource of its own.
list(PREPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_SOURCE_DIR}/windows)
set(CPACK_BLOCKCALC_TITLE "${BLOCKCALC_TITLE}")
set(CPACK_BLOCKCALC_ICON "${PROJECT_SOURCE_DIR}/desktop/app/windows/blockcalc.ico")
# The picture beside the welcome and finish pages (164 by 314 pixels, a 24-bit BMP as the
# installer loads it): the program's icon on its own blue.
find_program(BLOCKCALC_IMAGEMAGICK_CONVERT NAMES convert REQUIRED)
set(CPACK_BLOCKCALC_WIZARD_BITMAP "${CMAKE_CURRENT_BINARY_DIR}/installer-wizard.bmp")
set(wizard_icon "${PROJECT_SOURCE_DIR}/icons/png/blockcalc-128.png")
add_custom_command(OUTPUT ${CPACK_BLOCKCALC_WIZARD_BITMAP}
  COMMAND ${BLOCKCALC_IMAGEMAGICK_CONVERT} -size 164x314 "gradient:#3f74a8-#1b3550"
          ${wizard_icon} -gravity north -geometry +0+56 -composite -alpha off
          -type TrueColor "BMP3:${CPACK_BLOCKCALC_WIZARD_BITMAP}"
  DEPENDS ${wizard_icon}
  COMMENT "The installer's picture"
  VERBATIM)
add_custom_target(installer_picture ALL DEPENDS ${CPACK_BLOCKCALC_WIZARD_BITMAP})
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_URL_INFO_ABOUT "${BLOCKCALC_SITE_ADDRESS}")
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
# A 64-bit installer for a 64-bit program. It is a Unicode one, so the Russian names are
# written as they are on any Windows; and it runs where only 64-bit programs do (as under a
# 64-bit-only Wine).
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
# The installer's own name ends in -setup; the .zip keeps the plain name.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_BINARY_DIR}/windows_cpack_options.cmake)
file(WRITE ${CPACK_PROJECT_CONFIG_FILE} [=[
if(CPACK_GENERATOR STREQUAL "NSIS")
  set(CPACK_PACKAGE_FILE_NAME "${CPACK_PACKAGE_FILE_NAME}-setup")
endif()
]=])
include(CPack)

# The third download: the program's own objects and libraries, with a project that links them
# to another Qt, as Qt's licence (LGPL 3) asks of a program that carries Qt inside it.
get_property(resource_objects GLOBAL PROPERTY BLOCKCALC_RESOURCE_OBJECT_TARGETS)
set(kit_objects $<TARGET_OBJECTS:blockcalc>)
foreach(target ${resource_objects})
  list(APPEND kit_objects $<TARGET_OBJECTS:${target}>)
endforeach()
set(kit_libraries)
foreach(library app_shell desktop form_model comparison_table report_print order_sheet report_lines
                estimate_file order_settings text whole_file engine catalogue version_text)
  list(APPEND kit_libraries $<TARGET_FILE:${library}>)
endforeach()
set(BLOCKCALC_RELINK_KIT ${PROJECT_BINARY_DIR}/blockcalc-${PROJECT_VERSION}-win64-relink.zip)
# The files' paths are known only when the build is generated.
file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/relink_kit_files.cmake
     CONTENT "set(OBJECTS \"${kit_objects}\")\nset(LIBRARIES \"${kit_libraries}\")\n")
add_custom_command(OUTPUT ${BLOCKCALC_RELINK_KIT}
  COMMAND ${CMAKE_COMMAND} -DKIT=${BLOCKCALC_RELINK_KIT}
          -DSOURCE=${CMAKE_CURRENT_SOURCE_DIR}/windows/relink
          -DFILES=${CMAKE_CURRENT_BINARY_DIR}/relink_kit_files.cmake
          -P ${CMAKE_CURRENT_SOURCE_DIR}/windows/make_relink_kit.cmake
  DEPENDS blockcalc ${kit_libraries} ${CMAKE_CURRENT_SOURCE_DIR}/windows/relink/CMakeLists.txt
          ${CMAKE_CURRENT_SOURCE_DIR}/windows/relink/README.txt
          ${CMAKE_CURRENT_SOURCE_DIR}/windows/make_relink_kit.cmake
  COMMENT "The relink kit"
  VERBATIM)
add_custom_target(relink_kit ALL DEPENDS ${BLOCKCALC_RELINK_KIT})
