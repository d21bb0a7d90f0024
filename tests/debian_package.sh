#!/bin/sh
# Builds the Debian package from the build tree, has lintian check it (any
# error fails) and checks what it unpacks to.
set -eu
build=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$out/cpack.log" 2>&1 || {
    cat "$out/cpack.log"
    exit 1
}
deb=$(ls "$out"/pwforge_*.deb)
echo "built $(basename "$deb")"

lintian --tag-display-limit 0 "$deb" >"$out/lintian.log" 2>&1 || true
cat "$out/lintian.log"
if grep -q '^E:' "$out/lintian.log"; then
    echo "lintian reports errors"
    exit 1
fi

dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$out/contents"
for path in /usr/bin/pwforge /usr/lib/pwforge/pwforge /usr/lib/pwforge/libpwforge.so \
    /usr/lib/pwforge/pwforge.exe.manifest /usr/lib/pwforge/Language/English.lng \
    /usr/lib/pwforge/Language/English.gif /usr/share/applications/pwforge.desktop \
    /usr/share/metainfo/org.example.pwforge.metainfo.xml \
    /usr/share/icons/hicolor/16x16/apps/pwforge.png \
    /usr/share/icons/hicolor/256x256/apps/pwforge.png \
    /usr/share/icons/hicolor/scalable/apps/pwforge.svg \
    /usr/share/doc/pwforge/copyright /usr/share/doc/pwforge/changelog.Debian.gz \
    /usr/bin/pwforge-passwd /usr/lib/pwforge/pwforge-passwd \
    /usr/share/man/man1/pwforge-passwd.1.gz; do
    grep -qx "$path" "$out/contents" || { echo "missing in the package: $path"; exit 1; }
done
# Nothing outside /usr, no settings file shipped.
! grep -v '^/usr/' "$out/contents" | grep -v '^/$' | grep . || { echo "files outside /usr"; exit 1; }
! grep -q 'pwforge\.ini$' "$out/contents" || { echo "a settings file is shipped"; exit 1; }

root="$out/root"
dpkg-deb -x "$deb" "$root"
test "$(readlink "$root/usr/bin/pwforge")" = ../lib/pwforge/pwforge
test "$(readlink "$root/usr/bin/pwforge-passwd")" = ../lib/pwforge/pwforge-passwd
# The command-line tool has its manual page (no "no-manual-page" from lintian).
! grep -q 'no-manual-page.*pwforge-passwd' "$out/lintian.log" || { echo "pwforge-passwd has no manual page"; exit 1; }
for binary in "$root/usr/lib/pwforge/pwforge" "$root/usr/lib/pwforge/pwforge-passwd" \
    "$root/usr/lib/pwforge/libpwforge.so"; do
    file "$binary" | grep -q ', stripped' || { file "$binary"; echo "not stripped"; exit 1; }
    ! readelf -d "$binary" | grep -q 'R\(UN\)\?PATH' || { echo "$binary has a search path"; exit 1; }
done
grep -q 'License: Expat' "$root/usr/share/doc/pwforge/copyright"
grep -q '<project_license>MIT</project_license>' "$root/usr/share/metainfo/org.example.pwforge.metainfo.xml"
gzip -dc "$root/usr/share/doc/pwforge/changelog.Debian.gz" | head -n 1 | grep -q '^pwforge (.*-1) '

fields=$(dpkg-deb -f "$deb" Depends Recommends)
echo "$fields"
for needed in libqt6widgets6 libcrypt1 libc6; do
    echo "$fields" | grep -q "Depends:.*$needed" || { echo "no dependency on $needed"; exit 1; }
done
for recommended in fonts-wqy-microhei fonts-ipafont-gothic qt6-translations-l10n; do
    echo "$fields" | grep -q "Recommends:.*$recommended" || { echo "does not recommend $recommended"; exit 1; }
done
# apt can resolve it on this Debian (a dry run: nothing is installed).
apt-get install --simulate --no-install-recommends "$deb" >"$out/apt.log" 2>&1 || {
    cat "$out/apt.log"
    exit 1
}
grep -q '^Inst pwforge ' "$out/apt.log" || grep -q 'pwforge is already the newest' "$out/apt.log"
echo "package checks passed"
