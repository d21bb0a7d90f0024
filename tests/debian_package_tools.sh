#!/bin/sh
# debian_package.sh must fail, naming the tool, when a tool it needs is
# missing: run it with a PATH that holds every program of this machine but one.
set -eu
build=$1
script="$(dirname "$0")/debian_package.sh"
bin=$(mktemp -d)
trap 'rm -rf "$bin"' EXIT
for tool in lintian readelf file dpkg-deb; do
    rm -f "$bin"/*
    # Later folders win a name that is in two of them, as earlier ones do in a PATH.
    ln -sf /usr/sbin/* /usr/bin/* "$bin/"
    ! ls /usr/local/bin/* >/dev/null 2>&1 || ln -sf /usr/local/bin/* "$bin/"
    rm -f "$bin/$tool"
    status=0
    PATH="$bin" /bin/sh "$script" "$build" >"$bin/.log" 2>&1 || status=$?
    if [ "$status" -ne 1 ] || ! grep -q "missing tool: $tool" "$bin/.log"; then
        cat "$bin/.log"
        echo "without $tool the package test ended with status $status, not as a failure naming it"
        exit 1
    fi
    echo "without $tool: $(grep "missing tool" "$bin/.log")"
done
