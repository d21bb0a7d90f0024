#!/bin/sh
# Hashes made through the hash library, checked by the programs that read
# .htpasswd files: htpasswd -vb and nginx's auth_basic on loopback.
#   hash_peers.sh PEER_HASHES_PROGRAM
set -u
peer_hashes=$1
password='Peer pässwort 1'
wrong="X$password"
failures=0

check() { # description, expected status (0/1), command...
    description=$1 expected=$2
    shift 2
    "$@" >/dev/null 2>&1
    status=$?
    [ "$status" -ne 0 ] && status=1
    if [ "$status" -eq "$expected" ]; then
        echo "ok   $description"
    else
        echo "FAIL $description (status $status, wanted $expected)"
        failures=$((failures + 1))
    fi
}

work=$(mktemp -d)
nginx_pid=
cleanup() {
    if [ -n "$nginx_pid" ]; then
        kill "$nginx_pid" 2>/dev/null
        wait "$nginx_pid" 2>/dev/null
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP
# nginx's workers run as nobody and must read what follows.
chmod 755 "$work"

"$peer_hashes" "$password" >"$work/htpasswd" || { echo "FAIL the library made no hashes"; exit 1; }
# Lines that the check dialog says nginx reads otherwise: blanks at the line's
# edges, a further field. And forms only checked, with their known passwords.
bcrypt_hash=$(sed -n 's/^bcrypt://p' "$work/htpasswd")
{
    printf 'trailing:%s   \n' "$bcrypt_hash"
    printf '  leading:%s\n' "$bcrypt_hash"
    printf 'field:%s:Alice Example\n' "$bcrypt_hash"
    printf 'asfile:%s\n' "$bcrypt_hash"
    printf 'bcrypt2x:%s\n' '$2x$05$CCCCCCCCCCCCCCCCCCCCC.E5YPO9kmyuRGyh0XouQYb4YMJKvyOeW'
    printf 'bsdi:%s\n' '_J9..CCCCXBrJUJV154M'
    printf 'nt:%s\n' '$3$$8846f7eaee8fb117ad06bdd830b7586c'
    printf 'sha1crypt:%s\n' '$sha1$1000$ExEikPxcP5HEM//iU6K4$cJhbquqkkVvi7.LB3ibzgXSuSW2q'
    printf 'sunmd5:%s\n' '$md5,rounds=1000$GoNCrOe6$$EBWfm6MG7F56UP.TO2T3E/'
    printf 'scrypt:%s\n' '$7$6U..../....cMKiKct061jjvgFp$CfCcVNLTlB20ag9bxZpIrUPrUCaU61XB82o4dHBAjF6'
} >>"$work/htpasswd"
chmod 644 "$work/htpasswd"
cat "$work/htpasswd"

# htpasswd knows every method but yescrypt by name; yescrypt goes through the
# system crypt, as it would for htpasswd too.
for user in des apr1 bcrypt sha256 sha512 yescrypt; do
    check "htpasswd accepts $user" 0 htpasswd -vb "$work/htpasswd" "$user" "$password"
    check "htpasswd refuses $user with a wrong password" 1 htpasswd -vb "$work/htpasswd" "$user" "$wrong"
done

# $apr1$ with a fixed salt is openssl's (htpasswd cannot be given a salt).
for salt in saltsalt a 12345678 ./Az09.z; do
    ours=$("$peer_hashes" "$password" apr1 "$salt")
    theirs=$(openssl passwd -apr1 -salt "$salt" "$password")
    check "apr1 with salt $salt equals openssl passwd -apr1" 0 test "$ours" = "$theirs"
done

# nginx on a free loopback port, its prefix and files in the scratch folder.
mkdir -p "$work/www" "$work/logs"
echo welcome >"$work/www/index.html"
chmod -R a+rX "$work/www"
start_nginx() { # port
    cat >"$work/nginx.conf" <<CONF
worker_processes 1;
pid $work/nginx.pid;
error_log $work/logs/error.log;
events { worker_connections 16; }
http {
    access_log off;
    client_body_temp_path $work/body;
    proxy_temp_path $work/proxy;
    fastcgi_temp_path $work/fastcgi;
    uwsgi_temp_path $work/uwsgi;
    scgi_temp_path $work/scgi;
    server {
        listen 127.0.0.1:$1;
        root $work/www;
        location / {
            auth_basic "pwforge";
            auth_basic_user_file $work/htpasswd;
        }
    }
}
CONF
    nginx -p "$work" -e "$work/logs/error.log" -c "$work/nginx.conf" -g 'daemon off;' &
    nginx_pid=$!
    tries=0
    while [ $tries -lt 50 ]; do
        if ! kill -0 "$nginx_pid" 2>/dev/null; then
            wait "$nginx_pid" 2>/dev/null
            nginx_pid=
            return 1
        fi
        code=$(curl -s -o /dev/null -w '%{http_code}' "http://127.0.0.1:$1/")
        [ "$code" = 401 ] && return 0
        sleep 0.1
        tries=$((tries + 1))
    done
    return 1
}
port=
for candidate in $(shuf -i 20000-60000 -n 10); do
    if start_nginx "$candidate"; then
        port=$candidate
        break
    fi
    if [ -n "$nginx_pid" ]; then
        kill "$nginx_pid" 2>/dev/null
        wait "$nginx_pid" 2>/dev/null
        nginx_pid=
    fi
done
if [ -z "$port" ]; then
    echo "FAIL nginx did not start"
    cat "$work/logs/error.log" 2>/dev/null
    exit 1
fi

status_for() { # user, password
    curl -s -o /dev/null -w '%{http_code}' -u "$1:$2" "http://127.0.0.1:$port/"
}
for user in des apr1 bcrypt sha256 sha512 yescrypt; do
    check "nginx lets $user in" 0 test "$(status_for "$user" "$password")" = 200
    check "nginx keeps $user out with a wrong password" 0 test "$(status_for "$user" "$wrong")" = 401
done

check "nginx lets in the same line as it stands in a file" 0 test "$(status_for asfile "$password")" = 200
for user in trailing leading; do
    check "nginx refuses the line of $user" 0 test "$(status_for "$user" "$password")" = 401
done
# A further field ends the hash for nginx as for Apache (lighttpd refuses it).
check "nginx reads a further field as Apache does" 0 test "$(status_for field "$password")" = 200
for pair in bcrypt2x:U*U bsdi:U*U*U*U* nt:password sha1crypt:password sunmd5:password scrypt:password; do
    user=${pair%%:*}
    check "nginx lets $user in" 0 test "$(status_for "$user" "${pair#*:}")" = 200
    check "htpasswd accepts $user" 0 htpasswd -vb "$work/htpasswd" "$user" "${pair#*:}"
done

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    cat "$work/logs/error.log" 2>/dev/null
    exit 1
fi
echo "all checks passed"
