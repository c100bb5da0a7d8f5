# Shared helpers of scripts/run and scripts/test (sourced, not run).

KORVANE_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Debian packages needed to build, test and run the program.
KORVANE_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-charts-dev libqt6opengl6-dev libqt6sql6-psql libgl-dev
  libsodium-dev libxlsxwriter-dev
  postgresql postgresql-client
  wkhtmltopdf poppler-utils unzip openssl
  fonts-dejavu-core fonts-noto-color-emoji
)

log() { printf '==> %s\n' "$*" >&2; }
die() { printf 'error: %s\n' "$*" >&2; exit 1; }

# Installs whatever of the given packages is missing.
ensure_packages() {
  local missing=()
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if ((${#missing[@]})); then
    [ "$(id -u)" -eq 0 ] || die "missing packages (${missing[*]}); run as root to install them"
    log "installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  fi
}

# configure_build <build dir> <cmake args...>: configures (or refreshes) a build folder.
configure_build() {
  local build=$1
  shift
  cmake -S "$KORVANE_ROOT" -B "$build" -G Ninja "$@" >/dev/null
  # Moc does not notice source files that arrived since the last build (new
  # files are globbed); let it look again. It only regenerates what changed.
  find "$build" -path '*_autogen/timestamp' -delete 2>/dev/null || true
}

pg_bindir() {
  local d
  d=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
  [ -n "$d" ] || die "PostgreSQL server binaries not found"
  echo "$d"
}

# A TCP port on 127.0.0.1 that nothing listens on, from $1 upwards.
free_port() {
  local p=${1:-55432}
  while (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null; do p=$((p + 1)); done
  echo "$p"
}

random_secret() { openssl rand -base64 18 | tr -d '/+=' | cut -c1-20; }

# The server runs as the postgres user; root only asks it things.
as_postgres() { runuser -u postgres -- "$@"; }

# init_cluster <datadir>: a new cluster owned by postgres. Local socket
# connections (the socket sits in the private data folder) are trusted;
# TCP logins need a password.
init_cluster() {
  local dir=$1
  mkdir -p "$dir"
  chown postgres:postgres "$dir"
  chmod 700 "$dir"
  as_postgres "$(pg_bindir)/initdb" -D "$dir" -U postgres --auth-local=trust \
    --auth-host=scram-sha-256 -E UTF8 --locale=C.UTF-8 >/dev/null
}

# start_cluster_once <datadir> <port> <logfile>: returns non-zero when the server did not start.
start_cluster_once() {
  local dir=$1 port=$2 logfile=$3
  touch "$logfile" && chown postgres:postgres "$logfile"
  as_postgres "$(pg_bindir)/pg_ctl" -D "$dir" -l "$logfile" -w -t 60 \
    -o "-p $port -k $dir -c listen_addresses=127.0.0.1" start >/dev/null
}

# start_cluster <datadir> <port> <logfile>
start_cluster() {
  start_cluster_once "$@" || { cat "$3" >&2; die "PostgreSQL did not start"; }
}

stop_cluster() {
  local dir=$1
  as_postgres "$(pg_bindir)/pg_ctl" -D "$dir" -m fast -w stop >/dev/null 2>&1 || true
}

cluster_running() { as_postgres "$(pg_bindir)/pg_ctl" -D "$1" status >/dev/null 2>&1; }

# psql_admin <datadir> <port> [psql args...]: superuser psql over the private socket.
psql_admin() {
  local dir=$1 port=$2
  shift 2
  as_postgres psql -X -q -v ON_ERROR_STOP=1 -h "$dir" -p "$port" -U postgres "$@"
}

# SQL literal of a value (single quotes doubled).
sql_literal() { printf "'%s'" "${1//\'/\'\'}"; }

# start_throwaway_server: a fresh PostgreSQL in a temporary folder on a free
# port, with the login role korvane_test (which may create databases). Exports
# the KORVANE_TEST_PG* variables that the test database helper reads; the
# server and its folder go away when the calling script exits.
start_throwaway_server() {
  KORVANE_SERVER_WORK=$(mktemp -d /tmp/korvane-test.XXXXXX)
  chmod 755 "$KORVANE_SERVER_WORK"
  local datadir="$KORVANE_SERVER_WORK/pgdata" logfile="$KORVANE_SERVER_WORK/postgres.log"
  trap 'stop_cluster "$KORVANE_SERVER_WORK/pgdata"; rm -rf "$KORVANE_SERVER_WORK"' EXIT

  init_cluster "$datadir"
  # Tests drop and copy databases all the time; an autovacuum worker inside
  # one would make that fail now and then.
  echo "autovacuum = off" >> "$datadir/postgresql.conf"
  # Another run may take the same free port at the same moment: try the next one.
  local port attempt password
  port=$(free_port $((56432 + RANDOM % 2000)))
  for attempt in 1 2 3 4 5; do
    log "starting a throwaway PostgreSQL on 127.0.0.1:$port"
    start_cluster_once "$datadir" "$port" "$logfile" && break
    [ "$attempt" -eq 5 ] && { cat "$logfile" >&2; die "PostgreSQL did not start"; }
    port=$(free_port $((port + 1 + RANDOM % 100)))
  done

  password=$(random_secret)
  psql_admin "$datadir" "$port" -d postgres \
    -c "CREATE ROLE korvane_test LOGIN CREATEDB PASSWORD $(sql_literal "$password")" \
    -c "GRANT pg_signal_backend TO korvane_test"

  export KORVANE_TEST_PGHOST=127.0.0.1
  export KORVANE_TEST_PGPORT=$port
  export KORVANE_TEST_PGUSER=korvane_test
  export KORVANE_TEST_PGPASSWORD=$password
}
