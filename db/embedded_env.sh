# Sourced by the tools that open the embedded databases with isql: sets
# $isql, the embedded login (no server, no password check) and the engine's
# lock folder the program uses.
isql=$(command -v isql-fb || command -v isql || true)
[ -n "$isql" ] || { echo "isql-fb not found (package firebird3.0-utils)" >&2; exit 1; }
export ISC_USER=SYSDBA
unset ISC_PASSWORD
# The engine's lock folder /tmp/firebird is closed to ordinary accounts on
# Debian: such an account uses the same private folder as the program.
if [ -z "${FIREBIRD_LOCK:-}" ] && ! { [ -d /tmp/firebird ] && [ -w /tmp/firebird ] && [ -x /tmp/firebird ]; } \
   && [ -e /tmp/firebird ]; then
  if [ -n "${XDG_RUNTIME_DIR:-}" ] && [ -d "$XDG_RUNTIME_DIR" ]; then
    FIREBIRD_LOCK=$XDG_RUNTIME_DIR/tandrel-firebird
  else
    FIREBIRD_LOCK=$HOME/.cache/tandrel-firebird
  fi
  mkdir -p "$FIREBIRD_LOCK" && chmod 700 "$FIREBIRD_LOCK"
  export FIREBIRD_LOCK
fi
