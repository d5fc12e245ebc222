#!/usr/bin/env bash
# The installed Varnelo as a desktop finds it: the desktop entry and the
# AppStream file pass their validators; `cmake --install` puts every file in
# its place under a fresh prefix, the desktop entry's program and icon among
# them, and the installed varnelo-admin runs; the Debian package that CPack
# makes holds the same files and names its dependencies.
#
#   check_packaging.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
src=$1
build=$2
fail() { printf 'FAIL: %s\n' "$*" >&2; exit 1; }

desktop-file-validate "$src/packaging/org.varnelo.Varnelo.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$src/packaging/org.varnelo.Varnelo.metainfo.xml" || fail "AppStream metadata"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/usr" >/dev/null || fail "cmake --install"
expected=(
    usr/bin/varnelo
    usr/bin/varnelo-admin
    usr/share/applications/org.varnelo.Varnelo.desktop
    usr/share/metainfo/org.varnelo.Varnelo.metainfo.xml
    usr/share/icons/hicolor/scalable/apps/org.varnelo.Varnelo.svg
    usr/share/icons/hicolor/16x16/apps/org.varnelo.Varnelo.png
    usr/share/icons/hicolor/48x48/apps/org.varnelo.Varnelo.png
    usr/share/icons/hicolor/256x256/apps/org.varnelo.Varnelo.png
    usr/share/varnelo/schema/sqlite/schema.sql
    usr/share/varnelo/schema/postgres/schema.sql
    usr/share/varnelo/schema/sqlserver/schema.sql
    usr/share/doc/varnelo/copyright
    usr/share/doc/varnelo/changelog.gz
    usr/share/doc/varnelo/README.md
    usr/share/man/man1/varnelo.1.gz
    usr/share/man/man8/varnelo-admin.8.gz
    usr/share/varnelo/translations/varnelo_en.qm
)
for f in "${expected[@]}"; do
    [ -e "$work/$f" ] || fail "not installed: $f"
done
[ -x "$work/usr/bin/varnelo" ] || fail "varnelo is not executable"
# The client looks for its translations at ../share/varnelo/translations from
# its own folder (tst_language checks that lookup).
[ -s "$work/usr/bin/../share/varnelo/translations/varnelo_en.qm" ] || fail "no English translation beside the client"

# The desktop entry starts a program that is installed and shows an icon that is.
exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$work/usr/share/applications/org.varnelo.Varnelo.desktop")
icon_name=$(sed -n 's/^Icon=//p' "$work/usr/share/applications/org.varnelo.Varnelo.desktop")
[ -x "$work/usr/bin/$exec_name" ] || fail "the desktop entry starts $exec_name, which is not installed"
[ -e "$work/usr/share/icons/hicolor/48x48/apps/$icon_name.png" ] || fail "no icon named $icon_name"

# The installed tool runs on its own (no build folder, no settings).
HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" "$work/usr/bin/varnelo-admin" --help >/dev/null \
    || fail "the installed varnelo-admin --help"

# The installed client answers --help and --version without any display
# (no X, no Wayland, no offscreen platform), and refuses an unknown option.
headless() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$work/home" "$@"; }
version=$(grep -m1 -o 'project(Varnelo VERSION [0-9.]*' "$src/CMakeLists.txt" | awk '{print $3}')
[ "$(headless "$work/usr/bin/varnelo" --version)" = "varnelo $version" ] || fail "varnelo --version"
[ "$(headless "$work/usr/bin/varnelo-admin" --version)" = "varnelo-admin $version" ] || fail "varnelo-admin --version"
help=$(headless "$work/usr/bin/varnelo" --help) || fail "varnelo --help"
grep -q -- '--config <FILE>' <<<"$help" || fail "varnelo --help does not list --config: $help"
status=0; headless "$work/usr/bin/varnelo" --no-such-option 2>/dev/null || status=$?
[ "$status" -eq 2 ] || fail "varnelo --no-such-option exits $status, not 2"

# The Debian package: the same files under /usr, a description, and
# dependencies from dpkg-shlibdeps (Qt's libraries) beside the named ones.
(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/deb" >/dev/null) || fail "cpack -G DEB"
deb=$(ls "$work"/deb/varnelo_*.deb) || fail "no .deb made"
contents=$(dpkg-deb -c "$deb")
for f in "${expected[@]}"; do
    grep -q " \./$f\$" <<<"$contents" || fail "the package lacks /$f"
done
depends=$(dpkg-deb -f "$deb" Depends)
for d in libqt6widgets6 libqt6sql6 libqt6printsupport6 libxlsxwriter4 libsodium23 libqt6sql6-sqlite libqt6sql6-psql \
         fonts-noto-cjk; do
    grep -q "$d" <<<"$depends" || fail "the package does not depend on $d: $depends"
done
[ "$(dpkg-deb -f "$deb" Section)" = education ] || fail "section"
# Read whole first: grep -q leaving a pipe early would end dpkg-deb with
# SIGPIPE, which pipefail reports as a failure.
description=$(dpkg-deb -f "$deb" Description)
grep -q "varnelo-admin" <<<"$description" || fail "the long description"

# The manual pages read without a complaint from man.
for page in man1/varnelo.1.gz man8/varnelo-admin.8.gz; do
    problems=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z \
               "$work/usr/share/man/$page" 2>&1 >/dev/null) || fail "man cannot read $page"
    [ -z "$problems" ] || fail "man's warnings on $page: $problems"
done

# lintian, as Debian's archive checks a package: no error, no warning. Where
# a tag is overridden, packaging/lintian-overrides says why.
report=$(lintian --no-tag-display-limit --fail-on none "$deb" 2>&1 | grep -v '^running with root privileges' || true)
bad=$(grep -E '^[EW]: ' <<<"$report" || true)
[ -z "$bad" ] || fail "lintian: $bad"
echo "packaging checks passed"
