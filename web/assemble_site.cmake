# Puts the page's files together in SITE: the style sheet, the script, the core, the icon, and
# the service worker, whose cache is named by a digest of everything it serves (the guide's
# page too), so that a new build of the page replaces the old one in every browser that kept
# it.
set(files index.html guide.html blockcalc.css blockcalc.js blockcalc-core.js blockcalc-core.wasm
          icon.svg)
file(COPY_FILE ${SOURCE}/blockcalc.css ${SITE}/blockcalc.css ONLY_IF_DIFFERENT)
file(COPY_FILE ${SOURCE}/blockcalc.js ${SITE}/blockcalc.js ONLY_IF_DIFFERENT)
file(COPY_FILE ${CORE}/blockcalc-core.js ${SITE}/blockcalc-core.js ONLY_IF_DIFFERENT)
file(COPY_FILE ${CORE}/blockcalc-core.wasm ${SITE}/blockcalc-core.wasm ONLY_IF_DIFFERENT)
file(COPY_FILE ${ICON} ${SITE}/icon.svg ONLY_IF_DIFFERENT)
set(digests "")
foreach(f IN LISTS files)
  file(SHA256 ${SITE}/${f} digest)
  string(APPEND digests "${digest}")
endforeach()
string(SHA256 digest "${digests}")
string(SUBSTRING "${digest}" 0 16 CACHE_NAME)
set(CACHE_NAME "blockcalc-${VERSION}-${CACHE_NAME}")
list(TRANSFORM files PREPEND "'./")
list(TRANSFORM files APPEND "'")
list(JOIN files ", " FILES)
# The page is asked for by its folder, too.
set(FILES "'./', ${FILES}")
configure_file(${SOURCE}/sw.js.in ${SITE}/sw.js @ONLY)
