# Shared helpers of scripts/run, scripts/test and scripts/bench (sourced, not run).

KORVANE_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Debian packages needed to build, test and run the program.
KORVANE_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-charts-dev libqt6opengl6-dev libqt6sql6-psql libgl-dev
  libsodium-dev libxlsxwriter-dev
  postgresql postgresql-client
  wkhtmltopdf poppler-utils unzip openssl
  fonts-dejavu-core fonts-noto-color-emoji fonts-liberation2 fonts-symbola
  xvfb
)

log() { printf '==> %s\n' "$*" >&2; }
die() { printf 'error: %s\n' "$*" >&2; exit 1; }

# on_exit <command>: runs the command when the calling script exits, after
# those registered before it.
KORVANE_EXIT_STEPS=()
on_exit() {
  KORVANE_EXIT_STEPS+=("$1")
  trap 'for step in "${KORVANE_EXIT_STEPS[@]}"; do eval "$step"; done' EXIT
}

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

# The Debian package that brings a CMake package or pkg-config module, for
# the names this build looks for.
debian_package_for() {
  case $1 in
    Qt6Charts*) echo qt6-charts-dev ;;
    Qt6OpenGL*) echo libqt6opengl6-dev ;;
    Qt6*Tools) echo qt6-base-dev-tools ;;
    Qt6 | Qt6Core | Qt6Gui | Qt6Widgets | Qt6Sql | Qt6Network | Qt6Test | Qt6DBus | Qt6Concurrent) echo qt6-base-dev ;;
    WrapOpenGL | OpenGL | GLX | EGL) echo libgl-dev ;;
    PkgConfig) echo pkg-config ;;
    libsodium) echo libsodium-dev ;;
    xlsxwriter) echo libxlsxwriter-dev ;;
    *) return 1 ;;
  esac
}

# Reads CMake's output and says, for each package it could not find, which
# Debian package to install (those installed already are left out: they
# were found, something they need was not).
missing_package_hints() {
  local names name package
  names=$(grep -oE \
    -e 'provided by "[^"]+"' \
    -e 'because dependency [A-Za-z0-9_]+ could not be found' \
    -e '/Qt6[A-Za-z0-9]*Config\.cmake"' \
    -e "No package '[^']+' found" \
    -e "None of the required '[^']+' found" \
    -e 'Could NOT find [A-Za-z0-9_]+' |
    sed -E -e 's/provided by "([^"]+)"/\1/' -e 's/because dependency ([A-Za-z0-9_]+) .*/\1/' \
      -e 's|/(Qt6[A-Za-z0-9]*)Config\.cmake"|\1|' -e "s/.*'([^']+)'.*/\\1/" \
      -e 's/Could NOT find //' | sort -u)
  for name in $names; do
    if package=$(debian_package_for "$name"); then
      dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" && continue
      echo "CMake did not find $name: install the Debian package $package" \
        "(apt-get install --no-install-recommends $package) and add it to KORVANE_PACKAGES in scripts/lib.sh"
    else
      echo "CMake did not find $name: install the Debian package that holds ${name}Config.cmake" \
        "or $name.pc (apt-file search ${name}Config.cmake names it) and add it to KORVANE_PACKAGES"
    fi
  done
}

# configure_build <build dir> <cmake args...>: configures (or refreshes) a build folder.
configure_build() {
  local build=$1
  shift
  mkdir -p "$build"
  if ! cmake -S "$KORVANE_ROOT" -B "$build" -G Ninja "$@" >"$build/configure.log" 2>&1; then
    cat "$build/configure.log" >&2
    local hints
    hints=$(missing_package_hints <"$build/configure.log")
    [ -z "$hints" ] || printf '%s\n' "$hints" >&2
    die "CMake could not configure the build (the whole output is in $build/configure.log)"
  fi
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

# start_cluster_once <datadir> <port> <logfile> [server options]: returns
# non-zero when the server did not start.
start_cluster_once() {
  local dir=$1 port=$2 logfile=$3 options=${4:-}
  touch "$logfile" && chown postgres:postgres "$logfile"
  as_postgres "$(pg_bindir)/pg_ctl" -D "$dir" -l "$logfile" -w -t 60 \
    -o "-p $port -k $dir -c listen_addresses=127.0.0.1 $options" start >/dev/null
}

# start_cluster_on_free_port <datadir> <port> <logfile> [server options]:
# starts the server on <port> or, when another server takes that port between
# the check and the start (two set-ups at once), on a later free one. The port
# it listens on is left in KORVANE_STARTED_PORT.
start_cluster_on_free_port() {
  local dir=$1 port=$2 logfile=$3 options=${4:-} attempt
  for attempt in 1 2 3 4 5; do
    log "starting PostgreSQL on 127.0.0.1:$port"
    if start_cluster_once "$dir" "$port" "$logfile" "$options"; then
      KORVANE_STARTED_PORT=$port
      return 0
    fi
    port=$(free_port $((port + 1 + RANDOM % 100)))
  done
  cat "$logfile" >&2
  die "PostgreSQL did not start"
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
  on_exit 'stop_cluster "$KORVANE_SERVER_WORK/pgdata"; rm -rf "$KORVANE_SERVER_WORK"'

  init_cluster "$datadir"
  local port password
  # No autovacuum: its worker on a test database would make the tests'
  # DROP DATABASE ... WITH (FORCE) fail (only a superuser may end it).
  start_cluster_on_free_port "$datadir" "$(free_port $((56432 + RANDOM % 2000)))" "$logfile" \
    "-c autovacuum=off"
  port=$KORVANE_STARTED_PORT

  password=$(random_secret)
  psql_admin "$datadir" "$port" -d postgres \
    -c "CREATE ROLE korvane_test LOGIN CREATEDB PASSWORD $(sql_literal "$password")" \
    -c "GRANT pg_signal_backend TO korvane_test"

  export KORVANE_TEST_PGHOST=127.0.0.1
  export KORVANE_TEST_PGPORT=$port
  export KORVANE_TEST_PGUSER=korvane_test
  export KORVANE_TEST_PGPASSWORD=$password
}

# start_virtual_display: an X server of its own (Xvfb, on the first free
# display number) for the checks that measure what a screen shows. Exports
# DISPLAY; the server goes away when the calling script exits.
start_virtual_display() {
  local work number
  work=$(mktemp -d /tmp/korvane-display.XXXXXX)
  # Xvfb writes the display number it took to fd 3 once it accepts clients.
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  KORVANE_XVFB_PID=$!
  on_exit 'kill "$KORVANE_XVFB_PID" 2>/dev/null; wait "$KORVANE_XVFB_PID" 2>/dev/null; rm -rf '"$(printf %q "$work")"
  local _
  for _ in $(seq 100); do
    number=$(head -n 1 "$work/display" 2>/dev/null || true)
    [ -n "$number" ] && break
    kill -0 "$KORVANE_XVFB_PID" 2>/dev/null || { cat "$work/xvfb.log" >&2; die "Xvfb did not start"; }
    sleep 0.1
  done
  [ -n "$number" ] || die "Xvfb did not report its display"
  log "X display :$number (Xvfb)"
  export DISPLAY=":$number"
  # Programs on the display keep their runtime files here (owner only).
  mkdir -m 700 "$work/runtime"
  export XDG_RUNTIME_DIR="$work/runtime"
}

# ini_set <file> <section> <key> <value>: sets one key of an INI file and
# leaves every other line as it was; adds the key, or the section, when missing.
ini_set() {
  local file=$1 section=$2 key=$3 value=$4 tmp
  tmp=$(mktemp "$file.XXXXXX")
  awk -v section="[$section]" -v key="$key" -v value="$value" '
    function put() { print key "=" value; done = 1 }
    {
      line = $0
      sub(/^[ \t]+/, "", line)
      if (line ~ /^\[/) {
        if (inside && !done) put()
        inside = (line == section)
        seen = seen || inside
        print
        next
      }
      if (inside && !done && index(line, key) == 1 && substr(line, length(key) + 1) ~ /^[ \t]*=/) {
        put()
        next
      }
      print
    }
    END {
      if (inside && !done) put()
      if (!seen) { print section; put() }
    }' "$file" >"$tmp"
  chmod 600 "$tmp"
  mv "$tmp" "$file"
}

# The local installation of scripts/run: its PostgreSQL cluster, the
# database "korvane", the login role "korvane" and the program's config.ini.

# prepare_local_server <state dir> <program folder>: starts the cluster in
# <state dir> (making it first), makes the database with its schema, this
# financial year and a first admin login (printed once), and writes
# config.ini into <program folder>, which must hold korvane-hash-password.
# A later call reuses all of it: config.ini keeps what the user set; only its
# [Database] keys are refreshed, when the server's port or password changed.
prepare_local_server() {
  local state=$1 bindir=$2
  local datadir="$state/pgdata" envfile="$state/server.env" config="$bindir/config.ini"
  mkdir -p "$state"
  chmod 755 "$state"

  local fresh=0
  if [ ! -f "$datadir/PG_VERSION" ]; then
    log "creating a PostgreSQL cluster in $datadir"
    init_cluster "$datadir"
    fresh=1
  fi

  local port="" dbpass=""
  # shellcheck disable=SC1090
  [ -f "$envfile" ] && source "$envfile"
  if ! cluster_running "$datadir"; then
    [ -n "$port" ] && ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null || port=$(free_port 55432)
    start_cluster_on_free_port "$datadir" "$port" "$state/postgres.log"
    port=$KORVANE_STARTED_PORT
  fi

  if [ -z "$dbpass" ] || [ "$fresh" -eq 1 ]; then
    dbpass=$(random_secret)
  fi
  (
    umask 077
    printf 'port=%q\ndbpass=%q\n' "$port" "$dbpass" >"$envfile"
  )

  if [ -z "$(psql_admin "$datadir" "$port" -d postgres -tAc "SELECT 1 FROM pg_roles WHERE rolname = 'korvane'")" ]; then
    psql_admin "$datadir" "$port" -d postgres -c "CREATE ROLE korvane LOGIN PASSWORD $(sql_literal "$dbpass")"
  else
    psql_admin "$datadir" "$port" -d postgres -c "ALTER ROLE korvane PASSWORD $(sql_literal "$dbpass")"
  fi

  local created=0
  if [ -z "$(psql_admin "$datadir" "$port" -d postgres -tAc "SELECT 1 FROM pg_database WHERE datname = 'korvane'")" ]; then
    log "creating the database, its tables and first rows"
    psql_admin "$datadir" "$port" -d postgres -c "CREATE DATABASE korvane OWNER korvane"
    PGPASSWORD="$dbpass" psql -X -q -v ON_ERROR_STOP=1 -h 127.0.0.1 -p "$port" -U korvane -d korvane \
      -f "$KORVANE_ROOT/db/schema.sql" >/dev/null

    # The financial year that holds today: April to March, labelled like "26-27".
    local year label admin_pass admin_hash
    year=$(date +%Y)
    [ "$(date +%m)" -lt 4 ] && year=$((year - 1))
    label="$(printf '%02d-%02d' $((year % 100)) $(((year + 1) % 100)))"
    admin_pass=$(random_secret)
    admin_hash=$(printf '%s\n' "$admin_pass" | "$bindir/korvane-hash-password")
    PGPASSWORD="$dbpass" psql -X -q -v ON_ERROR_STOP=1 -h 127.0.0.1 -p "$port" -U korvane -d korvane \
      -v label="$label" -v start="$year-04-01" -v end="$((year + 1))-03-31" -v hash="$admin_hash" <<'SQL'
INSERT INTO financial_years (fy_label, start_date, end_date) VALUES (:'label', :'start', :'end');
INSERT INTO users (username, password_hash, role, is_active) VALUES ('admin', :'hash', 'admin', TRUE);
SQL
    created=1
    cat <<MSG

  First login (shown only now; only its hash is stored):
      user name: admin
      password:  $admin_pass
      year:      $label

MSG
  fi

  if [ "$created" -eq 1 ] || [ ! -f "$config" ]; then
    (
      umask 077
      cat >"$config" <<INI
[Database]
host=127.0.0.1
port=$port
database=korvane
username=korvane
password=$dbpass
INI
    )
  else
    local current
    current=$(awk '/^\[/ { inside = ($0 == "[Database]") } inside' "$config")
    local key value
    for key in host port database username password; do
      case $key in
        host) value=127.0.0.1 ;;
        port) value=$port ;;
        database | username) value=korvane ;;
        password) value=$dbpass ;;
      esac
      grep -qxF "$key=$value" <<<"$current" || ini_set "$config" Database "$key" "$value"
    done
  fi
  chmod 600 "$config"
}

# stop_local_server <state dir>: stops the cluster of scripts/run, if it runs.
stop_local_server() {
  local datadir="$1/pgdata"
  if [ -f "$datadir/PG_VERSION" ] && cluster_running "$datadir"; then
    log "stopping PostgreSQL ($datadir)"
    stop_cluster "$datadir"
  else
    log "PostgreSQL of $1 is not running"
  fi
}
