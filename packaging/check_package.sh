#!/usr/bin/env bash
# Builds the .deb from a built tree, unpacks it and checks what a desktop needs from it: the
# files in place, one id tying them together, valid metadata, and Depends naming the Qt
# libraries the program is linked to.
# Then the estimate files as a desktop meets them: the MIME database built from the package
# alone names a sample estimate's type, and the type's default program is the menu entry.
# Usage: check_package.sh BUILD_DIR APP_ID VERSION MIME_TYPE SAMPLE_ESTIMATE.
# A missing tool fails it: scripts/install-deps.sh installs every one with the build's own.
set -euo pipefail
build=$1 id=$2 version=$3 mime=$4 sample=$5

for tool in cpack dpkg-deb dpkg-shlibdeps file objdump desktop-file-validate appstreamcli \
  update-mime-database update-desktop-database xdg-mime mimetype; do
  if ! command -v "$tool" >/dev/null; then
    echo "FAIL: $tool is not installed (scripts/install-deps.sh installs it)"
    exit 1
  fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack could not build the package"; }
deb=$work/out/blockcalc_${version}_amd64.deb
[ -f "$deb" ] || fail "no $deb; made: $(ls "$work/out")"

[ "$(dpkg-deb -f "$deb" Package)" = blockcalc ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "version $(dpkg-deb -f "$deb" Version)"

root=$work/root
dpkg-deb -x "$deb" "$root"
exe=$root/usr/bin/blockcalc
desktop=$root/usr/share/applications/$id.desktop
icon=$root/usr/share/icons/hicolor/scalable/apps/$id.svg
metainfo=$root/usr/share/metainfo/$id.metainfo.xml
mimeinfo=$root/usr/share/mime/packages/$id.xml
for f in "$exe" "$desktop" "$icon" "$metainfo" "$mimeinfo"; do
  [ -f "$f" ] || fail "${f#"$root"} is not in the package"
done
[ -x "$exe" ] || fail "the program is not executable"
file -b "$exe" | grep -q '^ELF' || fail "the program is not an ELF executable"
head -c 200 "$icon" | grep -q '<svg\|<?xml' || fail "the icon is not SVG"

# Every Qt library the program needs comes from a package that Depends names.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
qt_libs=$(objdump -p "$exe" | awk '/NEEDED/ && $2 ~ /^libQt6/ {print $2}')
[ -n "$qt_libs" ] || fail "the program links no Qt 6 library"
for lib in $qt_libs; do
  pkg=$(dpkg -S "*/$lib" 2>/dev/null | head -n1 | cut -d: -f1) || true
  [ -n "$pkg" ] || fail "no installed package holds $lib"
  grep -Eq "(^|, )$pkg( |,|$)" <<<"$depends" || fail "Depends lacks $pkg for $lib"
done
grep -Eq "(^|, )libc6( |,|$)" <<<"$depends" || fail "Depends lacks libc6: shlibdeps did not run"

# The pieces name one another by the one id.
grep -qx "Icon=$id" "$desktop" || fail "the menu entry's icon is not $id"
grep -qx "Exec=blockcalc %f" "$desktop" || fail "the menu entry does not start blockcalc with a file"
grep -qx "MimeType=$mime;" "$desktop" || fail "the menu entry does not take $mime"
grep -qx "Name\[ru\]=Калькулятор полистиролбетонных блоков" "$desktop" || fail "Russian name"
grep -q "<id>$id</id>" "$metainfo" || fail "the metadata's id is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
  fail "the metadata does not launch $id.desktop"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metadata's release is not $version"

desktop-file-validate "$desktop" || fail "desktop-file-validate"
out=$(desktop-file-validate "$desktop" 2>&1)
[ -z "$out" ] || fail "desktop-file-validate has remarks: $out"
appstreamcli validate --no-net --pedantic "$metainfo" || fail "appstreamcli validate"

# The desktop's own tools over the package's files alone, as they run when it is installed.
data=$work/xdg
mkdir -p "$data/mime/packages" "$data/applications"
cp "$mimeinfo" "$data/mime/packages/"
cp "$desktop" "$data/applications/"
update-mime-database "$data/mime" || fail "update-mime-database"
update-desktop-database "$data/applications" || fail "update-desktop-database"
cp "$sample" "$work/Дом.blockcalc"
export XDG_DATA_HOME=$data XDG_DATA_DIRS=$data:/usr/share XDG_CONFIG_HOME=$work/config
export XDG_CURRENT_DESKTOP=X-Generic
type=$(xdg-mime query filetype "$work/Дом.blockcalc")
[ "$type" = "$mime" ] || fail "an estimate file is taken for «$type»"
default=$(xdg-mime query default "$mime")
[ "$default" = "$id.desktop" ] || fail "estimate files open in «$default»"
echo "OK: $(basename "$deb")"
