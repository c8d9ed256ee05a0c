# The Windows resources of the program's executable: the icon, the version resource and the
# manifest, in one .rc that CMake's RC language support compiles into the executable (windres
# with MinGW). Include after enable_language(RC); then blockcalc_add_windows_resources(target).

set(BLOCKCALC_RC_ICON "${CMAKE_CURRENT_LIST_DIR}/blockcalc.ico")
set(BLOCKCALC_RC_MANIFEST "${CMAKE_CURRENT_LIST_DIR}/blockcalc.manifest")
set(BLOCKCALC_RC_FIXED_VERSION
    "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},${PROJECT_VERSION_TWEAK}")
set(BLOCKCALC_RC_FILE_VERSION "${PROJECT_VERSION}")
set(BLOCKCALC_RC_PRODUCT_NAME "")
# The string table's product version names the release without its build number; the
# fixed part and the file version carry all four parts.
set(BLOCKCALC_RC_PRODUCT_VERSION
    "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0")
# Inside a resource string a backslash starts an escape and a quote is written twice.
string(REPLACE "\\" "\\\\" BLOCKCALC_RC_COMPANY_NAME "${BLOCKCALC_MAKER_NAME}")
string(REPLACE "\"" "\"\"" BLOCKCALC_RC_COMPANY_NAME "${BLOCKCALC_RC_COMPANY_NAME}")

set(BLOCKCALC_WINDOWS_RC "${PROJECT_BINARY_DIR}/desktop/app/windows/blockcalc.rc")
configure_file("${CMAKE_CURRENT_LIST_DIR}/blockcalc.rc.in" "${BLOCKCALC_WINDOWS_RC}" @ONLY)

function(blockcalc_add_windows_resources target)
  target_sources(${target} PRIVATE "${BLOCKCALC_WINDOWS_RC}")
  # The resource compiler reports no dependencies of its own.
  set_source_files_properties("${BLOCKCALC_WINDOWS_RC}" TARGET_DIRECTORY ${target}
    PROPERTIES OBJECT_DEPENDS "${BLOCKCALC_RC_ICON};${BLOCKCALC_RC_MANIFEST}")
endfunction()
