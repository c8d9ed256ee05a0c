# Puts the page's files together in SITE: the style sheet, the script, the core, the app's
# manifest and its icons, and the service worker, whose cache is named by a digest of
# everything it serves (the guide's page too), so that a new build of the page replaces the old
# one in every browser that kept it. The service worker keeps the manifest and the icons too:
# the app installed from the page opens offline.
set(files index.html guide.html blockcalc.css blockcalc.js blockcalc-core.js blockcalc-core.wasm
    blockcalc.webmanifest icon.svg icon-192.png icon-512.png)
file(COPY_FILE ${SOURCE}/blockcalc.css ${SITE}/blockcalc.css ONLY_IF_DIFFERENT)
file(COPY_FILE ${SOURCE}/blockcalc.js ${SITE}/blockcalc.js ONLY_IF_DIFFERENT)
file(COPY_FILE ${SOURCE}/blockcalc.webmanifest ${SITE}/blockcalc.webmanifest ONLY_IF_DIFFERENT)
file(COPY_FILE ${CORE}/blockcalc-core.js ${SITE}/blockcalc-core.js ONLY_IF_DIFFERENT)
file(COPY_FILE ${CORE}/blockcalc-core.wasm ${SITE}/blockcalc-core.wasm ONLY_IF_DIFFERENT)
file(COPY_FILE ${ICONS}/blockcalc.svg ${SITE}/icon.svg ONLY_IF_DIFFERENT)
foreach(size 192 512)
  file(COPY_FILE ${ICONS}/png/blockcalc-${size}.png ${SITE}/icon-${size}.png ONLY_IF_DIFFERENT)
endforeach()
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
