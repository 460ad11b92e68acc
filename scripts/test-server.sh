#!/usr/bin/env bash
# A throwaway PostgreSQL cluster for the test suite.
#
#   scripts/test-server.sh start STATEFILE   # a running cluster, named in STATEFILE
#   scripts/test-server.sh stop STATEFILE    # gone again, with its folder and STATEFILE
#
# The cluster lives in a fresh folder under /tmp, listens only on a socket in
# that folder (no TCP, so it clashes with no other server on the machine) and
# trusts whoever reaches the socket. That is safe because the folder is mode
# 0700: only the owner (and root) can reach it.
#
# STATEFILE is written in the format of a data folder's Server.ini, so a test
# reads it with the same code the programs use; the [Cluster] group tells stop
# which cluster it started.
set -Eeuo pipefail

bindir="${WHEREBOARD_PG_BINDIR:-/usr/lib/postgresql/15/bin}"
# Every folder this script makes starts with this name, and stop removes no
# other: a STATEFILE edited by hand cannot make it delete anything else.
# Under /tmp whatever TMPDIR says: the socket path must stay short.
prefix="/tmp/whereboard-pg."

usage() {
  echo "usage: $0 start|stop STATEFILE" >&2
  exit 2
}

[ $# -eq 2 ] || usage
action="$1"
statefile="$2"

# initdb and pg_ctl refuse to run as root, so root hands the cluster to nobody.
as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u nobody -- "$@"
  else
    "$@"
  fi
}

# The value of KEY in STATEFILE (first match), or nothing.
state_value() {
  [ -f "$statefile" ] || return 0
  sed -n "s/^$1=//p" "$statefile" | head -n 1
}

# The cluster folder STATEFILE names, only when it is one this script made.
state_folder() {
  local data folder
  data="$(state_value data)"
  folder="$(dirname -- "${data:-/nonexistent/x}")"
  case "$folder" in
  "$prefix"*)
    case "$folder" in */../* | */..) return 0 ;; esac
    printf '%s\n' "$folder"
    ;;
  esac
}

# Whether the cluster answers on its socket: a process left behind under the
# old process id is no server the tests could use.
answering() {
  local folder="$1"
  [ -n "$folder" ] && [ -d "$folder/data" ] &&
    "$bindir/pg_isready" -q -h "$folder" -p 5432 -d postgres -t 5
}

stop_cluster() {
  local folder
  folder="$(state_folder)"
  if [ -n "$folder" ] && [ -d "$folder" ]; then
    if [ -d "$folder/data" ]; then
      (cd "$folder" && as_owner "$bindir/pg_ctl" stop -D "$folder/data" -m immediate -w -t 15 \
        >/dev/null 2>&1) || true
    fi
    rm -rf -- "$folder"
  fi
  rm -f -- "$statefile"
}

start_cluster() {
  local folder
  folder="$(state_folder)"
  if answering "$folder"; then
    echo "test server already running in $folder"
    return 0
  fi
  # A STATEFILE whose server has gone (a crashed run, a rebooted machine).
  stop_cluster

  local user
  user="$(id -un)"
  folder="$(mktemp -d "${prefix}XXXXXXXX")"
  trap 'rm -rf -- "$folder"' ERR
  if [ "$(id -u)" -eq 0 ]; then
    chown nobody: "$folder"
  fi
  # The owner may not be able to enter the caller's current folder.
  cd "$folder"
  as_owner "$bindir/initdb" -D "$folder/data" --auth=trust --username="$user" \
    -E UTF8 --locale=C --no-sync >"$folder/initdb.log" 2>&1 || {
    cat "$folder/initdb.log" >&2
    false
  }
  as_owner "$bindir/pg_ctl" start -w -D "$folder/data" -l "$folder/server.log" \
    -o "-k $folder -c listen_addresses= -c fsync=off -c max_connections=300" >/dev/null || {
    cat "$folder/server.log" >&2
    false
  }
  trap - ERR

  mkdir -p -- "$(dirname -- "$statefile")"
  local tmp="$statefile.tmp.$$"
  cat >"$tmp" <<EOF
[Server]
host=$folder
port=5432
database=postgres
user=$user

[Cluster]
data=$folder/data
EOF
  mv -f -- "$tmp" "$statefile"
  echo "test server running in $folder"
}

case "$action" in
start) start_cluster ;;
stop) stop_cluster ;;
*) usage ;;
esac
