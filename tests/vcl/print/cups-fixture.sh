#!/usr/bin/env bash
# Runs a command beside a private CUPS server with two PDF queues, then stops
# the server:
#
#   cups-fixture.sh COMMAND [ARGS...]
#
# The server lives in a fresh temporary folder, listens only on a unix socket
# there and never touches a CUPS server of the system. The command sees
#   CUPS_SERVER        the socket (libcups and so Qt read it)
#   WERTYK_PDF_DIR     the folder where the queues write their PDF files
#   WERTYK_CUPS_SPOOL  the server's spool, which keeps each job's document as
#                      it was sent (dNNNNN-001 for job NNNNN)
#   WERTYK_PDF_QUEUES  the two queue names, the default first, blank-separated
# and its exit status is this script's. Where the server cannot be had (not
# root, cupsd or the PDF backend missing, cupsd failing to start) the script
# says why and exits with 77, which CTest takes as a skipped test.
set -euo pipefail

skip() { echo "SKIP: $*" >&2; exit 77; }

[[ $# -ge 1 ]] || { echo "usage: $0 COMMAND [ARGS...]" >&2; exit 2; }
[[ $(id -u) -eq 0 ]] || skip "a private cupsd with the PDF backend needs root"
cupsd=$(command -v cupsd || true)
[[ -n $cupsd ]] || cupsd=/usr/sbin/cupsd
[[ -x $cupsd ]] || skip "cupsd is not installed (Debian package cups)"
command -v lpadmin >/dev/null || skip "lpadmin is not installed (Debian package cups-client)"
backend=/usr/lib/cups/backend/cups-pdf
[[ -x $backend ]] || skip "the cups-pdf backend is not installed (Debian package printer-driver-cups-pdf)"
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
[[ -r $ppd ]] || skip "the CUPS-PDF printer description is missing ($ppd)"

# Filters run as the user lp, so the server's folders must let it through.
root=$(mktemp -d "${TMPDIR:-/tmp}/wertyk-cups.XXXXXX")
chmod 0755 "$root"
cleanup() {
    if [[ -f $root/cupsd.pid ]]; then
        kill "$(cat "$root/cupsd.pid")" 2>/dev/null || true
        for _ in $(seq 50); do
            kill -0 "$(cat "$root/cupsd.pid")" 2>/dev/null || break
            sleep 0.1
        done
    fi
    rm -rf "$root"
}
trap cleanup EXIT

mkdir -p "$root"/{etc/ppd,spool/tmp,spool/pdf,cache,state,log,pdf}
chgrp lp "$root/spool" "$root/spool/tmp" "$root/cache"
chmod 0710 "$root/spool"
chmod 1770 "$root/spool/tmp"
chmod 0770 "$root/cache"
chmod 1777 "$root/pdf"
socket=$root/cups.sock
queues="wertyk-pdf-a wertyk-pdf-b"

cat >"$root/etc/cups-files.conf" <<CONF
ServerRoot $root/etc
RequestRoot $root/spool
TempDir $root/spool/tmp
CacheDir $root/cache
StateDir $root/state
ServerBin /usr/lib/cups
DataDir /usr/share/cups
ErrorLog $root/log/error_log
AccessLog $root/log/access_log
PageLog $root/log/page_log
SystemGroup root
FileDevice No
CONF

cat >"$root/etc/cupsd.conf" <<CONF
Listen $socket
Port 0
Browsing No
BrowseLocalProtocols none
WebInterface No
PreserveJobFiles Yes
LogLevel info
MaxLogSize 0
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF

# The PDF backend reads its settings from a fixed folder of the system,
# choosing the file by the name in its device address (cups-pdf:/NAME reads
# cups-pdf-NAME.conf). Everything it writes stays in the server's folder.
pdf_conf() {
    cat <<CONF
Out $root/pdf
AnonDirName $root/pdf
Spool $root/spool/pdf
GSTmp $root/spool/tmp
Log $root/log
LogType 3
CONF
}

write_pdf_confs() { # FOLDER
    for q in $queues; do pdf_conf >"$1/cups-pdf-$q.conf"; done
}

cupsd_run=("$cupsd" -c "$root/etc/cupsd.conf" -s "$root/etc/cups-files.conf" -f)
"${cupsd_run[@]}" -t >/dev/null 2>&1 || skip "cupsd rejects the test configuration: $("${cupsd_run[@]}" -t 2>&1)"
# cupsd sees a /etc/cups of its own in a mount namespace where the kernel
# allows one, so the backend's settings stay within the server's folder;
# elsewhere they go to /etc/cups under names of this run only.
if unshare --mount --propagation private true 2>/dev/null; then
    mkdir "$root/etc-cups"
    write_pdf_confs "$root/etc-cups"
    unshare --mount --propagation private \
        sh -c 'mount --bind "$1" /etc/cups && shift && exec "$@"' sh "$root/etc-cups" "${cupsd_run[@]}" &
else
    echo "no mount namespace here: the PDF backend's settings go to /etc/cups for this run" >&2
    queues="wertyk-pdf-a-$$ wertyk-pdf-b-$$"
    trap 'for q in $queues; do rm -f "/etc/cups/cups-pdf-$q.conf"; done; cleanup' EXIT
    write_pdf_confs /etc/cups
    "${cupsd_run[@]}" &
fi
echo $! >"$root/cupsd.pid"

export CUPS_SERVER=$socket
for _ in $(seq 100); do
    [[ -S $socket ]] && lpstat -r >/dev/null 2>&1 && break
    kill -0 "$(cat "$root/cupsd.pid")" 2>/dev/null || skip "cupsd ended at start: $(tail -n 5 "$root/log/error_log" 2>/dev/null)"
    sleep 0.1
done
lpstat -r >/dev/null 2>&1 || skip "cupsd did not answer on $socket"

for q in $queues; do
    lpadmin -p "$q" -E -v "cups-pdf:/$q" -P "$ppd" 2>/dev/null
done
lpadmin -d "${queues%% *}"

export WERTYK_PDF_DIR=$root/pdf WERTYK_CUPS_SPOOL=$root/spool WERTYK_PDF_QUEUES=$queues
status=0
"$@" || status=$?
if [[ $status -ne 0 ]]; then
    echo "--- cupsd error log" >&2
    tail -n 40 "$root/log/error_log" >&2 || true
fi
exit $status
