#!/bin/sh
# make install's protected install, after cmake --install has put the files in place (the Debian
# package's maintainer scripts do the same): the group wagora, the programs set-group-ID to it
# (2755), the data directory root:wagora 2770 with the sample read.me. Needs root; without it the
# programs stay plain programs for the shared-group setup. DESTDIR is honoured.
# Usage: protected_install.sh BIN_DIR DATA_DIR READ_ME
set -e
bin="$DESTDIR$1"
data="$DESTDIR$2"
readme="$3"

if [ "$(id -u)" != 0 ]; then
    echo "Not installed setgid: only root can create the group wagora and give it the programs" \
         "and $data (README.md, \"Setting up\")." >&2
    exit 0
fi
getent group wagora >/dev/null || groupadd --system wagora
for program in wagora wg_alarm wg_report; do
    chgrp wagora "$bin/$program"
    chmod 2755 "$bin/$program"  # after chgrp, which clears the bit
done
[ -d "$data" ] || install -d -o root -g wagora -m 2770 "$data"
[ -e "$data/read.me" ] || install -o root -g wagora -m 0664 "$readme" "$data/read.me"
echo "Protected install: $data (root:wagora 2770); wagora, wg_alarm, wg_report setgid wagora"
