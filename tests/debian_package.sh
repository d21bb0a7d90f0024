#!/bin/sh
# Builds the Debian package from the build tree and checks it.
#
#   debian_package.sh <build>
#       lintian (any error fails; its warnings are listed), what the package
#       unpacks to, its maintainer scripts, descriptions and dependencies.
#   debian_package.sh <build> install <settings_as_user>
#       installs the package, runs it as root, has dpkg verify that no file of
#       the package changed, and purges it: nothing of the program's making
#       may be left. This changes the machine, so it runs only as root with
#       PWFORGE_TEST_SYSTEM_INSTALL=1 (CI sets it, .ci/run) and on a machine
#       without pwforge; otherwise it is skipped (status 77).
#
# A tool that is missing fails the test with its name: a check that cannot
# run must not pass.
set -eu
build=$1
mode=${2:-check}

fail() {
    echo "$*"
    exit 1
}
need() {
    for tool in "$@"; do
        command -v "$tool" >/dev/null 2>&1 ||
            fail "missing tool: $tool (scripts/install-packages installs it)"
    done
}
skip() {
    echo "skipped: $*"
    exit 77
}

if [ "$mode" = install ]; then
    helper=$3
    [ "$(id -u)" = 0 ] || skip "installing the package needs root"
    [ "${PWFORGE_TEST_SYSTEM_INSTALL:-}" = 1 ] ||
        skip "set PWFORGE_TEST_SYSTEM_INSTALL=1 to install and purge the package on this machine"
    need cpack dpkg dpkg-query timeout
    ! dpkg-query -W pwforge >/dev/null 2>&1 ||
        fail "pwforge is known to dpkg on this machine; the test would replace or purge it"
    for path in /usr/lib/pwforge /var/lib/pwforge /etc/pwforge; do
        [ ! -e "$path" ] || fail "$path exists already; the test would remove it"
    done
else
    need cpack lintian dpkg-deb readelf file gzip apt-get
fi

out=$(mktemp -d)
cleanup() {
    if [ "$mode" = install ]; then
        # None of these existed before the test (checked above), so whatever a
        # faulty package leaves there is the test's to remove.
        dpkg --purge pwforge >/dev/null 2>&1 || true
        rm -rf /usr/lib/pwforge /var/lib/pwforge /etc/pwforge
    fi
    rm -rf "$out"
}
trap cleanup EXIT
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$out/cpack.log" 2>&1 || {
    cat "$out/cpack.log"
    exit 1
}
deb=$(ls "$out"/pwforge_*.deb)
echo "built $(basename "$deb")"

if [ "$mode" = install ]; then
    # Root runs the installed program: the settings go to root's own file,
    # the browser entry for all users to /var/lib/pwforge; nothing in the
    # program folder changes.
    dpkg -i "$deb" >"$out/dpkg.log" 2>&1 || {
        cat "$out/dpkg.log"
        fail "dpkg cannot install the package"
    }
    [ -z "$(dpkg -V pwforge)" ] || fail "freshly installed, yet dpkg -V reports: $(dpkg -V pwforge)"
    home="$out/home"
    mkdir -p "$home"
    as_root() {
        env -u PWFORGE_REGISTRY HOME="$home" XDG_CONFIG_HOME="$home/config" \
            XDG_DATA_HOME="$home/data" QT_QPA_PLATFORM=offscreen "$@"
    }
    [ "$(as_root "$helper" /usr/lib/pwforge/pwforge window)" = shown=1 ] ||
        fail "the main window did not start with the defaults"
    grep -qx HidePassword=0 "$home/config/pwforge/pwforge.ini" ||
        fail "root's choice is not in root's own settings file"
    [ "$(as_root "$helper" /usr/lib/pwforge/pwforge options)" = manifest=1 ] ||
        fail "switching styles off as root removed the packaged manifest"
    test -f /var/lib/pwforge/registry/HKEY_LOCAL_MACHINE.reg ||
        fail "the browser entry for all users was not written"
    # The program itself, started and ended by root as by a logout.
    as_root timeout -s TERM 5 /usr/bin/pwforge >"$out/run.log" 2>&1 || true

    changed=$(dpkg -V pwforge)
    [ -z "$changed" ] || fail "running the program changed the package's files: $changed"
    find /usr/lib/pwforge | sort >"$out/present"
    dpkg -L pwforge | grep '^/usr/lib/pwforge' | sort >"$out/packaged"
    extra=$(comm -23 "$out/present" "$out/packaged")
    [ -z "$extra" ] || fail "running the program added to the program folder: $extra"

    # A settings file as older versions left it there, run by root.
    printf '[Settings]\r\nUseStyleXP=0\r\n' >/usr/lib/pwforge/pwforge.ini
    dpkg --purge pwforge >"$out/dpkg.log" 2>&1 || {
        cat "$out/dpkg.log"
        fail "dpkg cannot purge the package"
    }
    for path in /usr/lib/pwforge /var/lib/pwforge /etc/pwforge; do
        [ ! -e "$path" ] || fail "$path is left after the purge: $(find "$path")"
    done
    echo "install, run as root and purge passed"
    exit 0
fi

lint_status=0
lintian --fail-on error --tag-display-limit 0 "$deb" >"$out/lintian.log" 2>&1 || lint_status=$?
cat "$out/lintian.log"
# ctest shows a passing test's output only when asked; the test command
# prints this copy, so the warnings are seen in every CI run.
cp "$out/lintian.log" "$build/lintian.log"
case $lint_status in
0) ;;
1) fail "lintian reports errors" ;;
*) fail "lintian did not run (status $lint_status)" ;;
esac
echo "lintian: $(grep -c '^W:' "$out/lintian.log" || true) warnings (listed above)"

dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$out/contents"
for path in /usr/bin/pwforge /usr/lib/pwforge/pwforge /usr/lib/pwforge/libpwforge.so \
    /usr/lib/pwforge/pwforge.exe.manifest /usr/lib/pwforge/system-wide.ini \
    /usr/lib/pwforge/Language/English.lng /usr/lib/pwforge/Language/English.gif \
    /usr/share/applications/pwforge.desktop \
    /usr/share/metainfo/org.example.pwforge.metainfo.xml \
    /usr/share/icons/hicolor/16x16/apps/pwforge.png \
    /usr/share/icons/hicolor/256x256/apps/pwforge.png \
    /usr/share/icons/hicolor/scalable/apps/pwforge.svg \
    /usr/share/doc/pwforge/copyright /usr/share/doc/pwforge/changelog.Debian.gz \
    /etc/pwforge/pwforge.ini \
    /usr/bin/pwforge-passwd /usr/lib/pwforge/pwforge-passwd \
    /usr/share/man/man1/pwforge-passwd.1.gz /usr/share/man/man1/pwforge.1.gz; do
    grep -qx "$path" "$out/contents" || fail "missing in the package: $path"
done
# Nothing outside /usr but the administrator's defaults; no settings file in
# the program folder, where it would be every user's and root's to change.
! grep -v '^/usr/' "$out/contents" | grep -v '^/$' | grep -v '^/etc/\(pwforge/\?\(pwforge\.ini\)\?\)\?$' |
    grep . || fail "files outside /usr"
! grep -q '^/usr/lib/pwforge/pwforge\.ini' "$out/contents" || fail "a settings file is in the program folder"

dpkg-deb -e "$deb" "$out/control"
[ "$(cat "$out/control/conffiles")" = /etc/pwforge/pwforge.ini ] ||
    fail "the defaults file is not the only conffile: $(cat "$out/control/conffiles")"
test -x "$out/control/postrm" || fail "no postrm"
sed -n '/"\$1" = purge/,/^fi/p' "$out/control/postrm" | grep -q 'rm -rf /var/lib/pwforge$' ||
    fail "purging does not remove /var/lib/pwforge"

root="$out/root"
dpkg-deb -x "$deb" "$root"
test "$(readlink "$root/usr/bin/pwforge")" = ../lib/pwforge/pwforge
test "$(readlink "$root/usr/bin/pwforge-passwd")" = ../lib/pwforge/pwforge-passwd
# Both programs have their manual page (no "no-manual-page" from lintian).
! grep -q 'no-manual-page' "$out/lintian.log" || fail "a program has no manual page"
for binary in "$root/usr/lib/pwforge/pwforge" "$root/usr/lib/pwforge/pwforge-passwd" \
    "$root/usr/lib/pwforge/libpwforge.so"; do
    file "$binary" | grep -q ', stripped' || fail "not stripped: $(file "$binary")"
    dynamic=$(readelf -d "$binary") || fail "readelf cannot read $binary"
    echo "$dynamic" | grep -q NEEDED || fail "readelf shows no dynamic section in $binary"
    ! echo "$dynamic" | grep -q 'R\(UN\)\?PATH' || fail "$binary has a search path"
done
grep -qx 'Defaults=/etc/pwforge/pwforge.ini' "$root/usr/lib/pwforge/system-wide.ini" ||
    fail "the program folder's mark does not name /etc/pwforge/pwforge.ini"
grep -q 'License: Expat' "$root/usr/share/doc/pwforge/copyright"
metainfo="$root/usr/share/metainfo/org.example.pwforge.metainfo.xml"
grep -q '<project_license>MIT</project_license>' "$metainfo"
gzip -dc "$root/usr/share/doc/pwforge/changelog.Debian.gz" | head -n 1 | grep -q '^pwforge (.*-1) '

# Every method the program makes is named wherever the package describes it.
description=$(dpkg-deb -f "$deb" Description | tr '\n' ' ' | tr -s ' ')
desktop="$root/usr/share/applications/pwforge.desktop"
about_metainfo=$(sed -n '/<description>/,/<\/description>/p' "$metainfo" | tr '\n' ' ' | tr -s ' ')
for method in DES 'Apache MD5' bcrypt SHA-256 SHA-512 yescrypt; do
    echo "$description" | grep -q "$method" || fail "the package description does not name $method"
    grep -q "^Comment=.*$method" "$desktop" || fail "the desktop entry does not name $method"
    echo "$about_metainfo" | grep -q "$method" || fail "the AppStream description does not name $method"
done

fields=$(dpkg-deb -f "$deb" Depends Recommends)
echo "$fields"
for needed in libqt6widgets6 libcrypt1 libc6; do
    echo "$fields" | grep -q "Depends:.*$needed" || fail "no dependency on $needed"
done
for recommended in fonts-wqy-microhei fonts-ipafont-gothic qt6-translations-l10n; do
    echo "$fields" | grep -q "Recommends:.*$recommended" || fail "does not recommend $recommended"
done
# apt can resolve it on this Debian (a dry run: nothing is installed).
apt-get install --simulate --no-install-recommends "$deb" >"$out/apt.log" 2>&1 || {
    cat "$out/apt.log"
    exit 1
}
grep -q '^Inst pwforge ' "$out/apt.log" || grep -q 'pwforge is already the newest' "$out/apt.log"
echo "package checks passed"
