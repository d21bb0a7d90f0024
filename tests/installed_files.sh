#!/bin/sh
# Installs into a scratch folder and checks what the desktop reads.
set -eu
build=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
cmake --install "$build" --prefix "$root/usr" >/dev/null
test -x "$root/usr/lib/pwforge/pwforge"
test -f "$root/usr/lib/pwforge/libpwforge.so"
test -f "$root/usr/lib/pwforge/Language/English.lng"
test -f "$root/usr/lib/pwforge/Language/English.gif"
test "$(readlink -f "$root/usr/bin/pwforge")" = "$(readlink -f "$root/usr/lib/pwforge/pwforge")"
# The command-line tool: beside the program, linked from bin/, with its manual page.
test -x "$root/usr/lib/pwforge/pwforge-passwd"
test "$(readlink -f "$root/usr/bin/pwforge-passwd")" = "$(readlink -f "$root/usr/lib/pwforge/pwforge-passwd")"
"$root/usr/bin/pwforge-passwd" -nbm user password | grep -q '^user:\$apr1\$'
man -l "$root/usr/share/man/man1/pwforge-passwd.1.gz" 2>&1 | grep -q 'htpasswd'
test -f "$root/usr/share/icons/hicolor/256x256/apps/pwforge.png"
test -f "$root/usr/share/icons/hicolor/scalable/apps/pwforge.svg"
desktop-file-validate "$root/usr/share/applications/pwforge.desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.example.pwforge.metainfo.xml"
# The manifest arrives with the program folder, byte for byte what the program writes.
cmp "$root/usr/lib/pwforge/pwforge.exe.manifest" "$build/generated/pwforge.exe.manifest"
grep -q 'name="pwforge"' "$root/usr/lib/pwforge/pwforge.exe.manifest"
# Marked as installed for all users; the mark names the administrator's
# defaults file, installed below the prefix and kept by a later install.
grep -qx "Defaults=$root/usr/etc/pwforge/pwforge.ini" "$root/usr/lib/pwforge/system-wide.ini"
test ! -e "$root/usr/lib/pwforge/pwforge.ini"
printf '[Settings]\nUseStyleXP=0\n' >"$root/usr/etc/pwforge/pwforge.ini"
cmake --install "$build" --prefix "$root/usr" >/dev/null
test "$(cat "$root/usr/etc/pwforge/pwforge.ini")" = "$(printf '[Settings]\nUseStyleXP=0')"
