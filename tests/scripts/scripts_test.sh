#!/bin/sh
# The scripts as commands: usage, refusals before any work, nothing left in
# TMPDIR; and check-layers on a source tree with an include that climbs up
# by a relative path. Run by ctest (test "scripts") with the source directory.
set -u
source=$(cd "${1:?usage: scripts_test.sh SOURCE_DIRECTORY}" && pwd)
run=$(mktemp -d)
trap 'rm -rf "$run"' EXIT
mkdir "$run/tmp"
TMPDIR=$run/tmp
export TMPDIR
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

# expect_status STATUS WHAT COMMAND...: the command's status, with nothing left in TMPDIR.
expect_status() {
  expected=$1 what=$2
  shift 2
  "$@" >"$run/out" 2>"$run/err" </dev/null
  status=$?
  [ "$status" -eq "$expected" ] || { fail "$what: status $status, not $expected"; sed 's/^/  /' "$run/err" | head -n 5; }
  left=$(ls -A "$TMPDIR")
  [ -z "$left" ] || { fail "$what: left in TMPDIR: $left"; rm -rf "${TMPDIR:?}"/* "${TMPDIR:?}"/.[!.]*; }
}

for script in check check-layers check-packages fresh-machine-check fuzz install install-missing start static-analysis; do
  expect_status 0 "$script --help" "$source/scripts/$script" --help
  grep -q "^usage: .*scripts/$script" "$run/out" || fail "$script --help: no usage on standard output"
  expect_status 2 "$script --no-such-option" "$source/scripts/$script" --no-such-option
  grep -q "usage:" "$run/err" || fail "$script --no-such-option: no usage on standard error"
  # An empty argument is no value, never the default.
  expect_status 2 "$script ''" "$source/scripts/$script" ""
done
expect_status 0 ".ci/run --help (its arguments go to scripts/check)" "$source/.ci/run" --help
grep -q "^usage: scripts/check" "$run/out" || fail ".ci/run --help: not scripts/check's usage"
expect_status 2 "fuzz 0" "$source/scripts/fuzz" 0
expect_status 2 "fuzz 30 no_such_target" "$source/scripts/fuzz" 30 no_such_target

# check-layers: the tree as it is passes; an include of a platform file from
# a screen fails, written as a relative path or as a name below src/.
cp -R "$source/src" "$run/src"
expect_status 0 "check-layers on the tree" "$source/scripts/check-layers" "$run/src"
for include in '"../console/posix/terminal_modes.h"' '"console/posix/terminal_modes.h"'; do
  cp "$run/src/screens/address_screens.cpp" "$run/kept.cpp"
  printf '#include %s\n' "$include" >>"$run/src/screens/address_screens.cpp"
  expect_status 1 "check-layers on a screen that includes $include" "$source/scripts/check-layers" "$run/src"
  grep -q "screens/address_screens.cpp:.*console/posix/terminal_modes.h" "$run/out" ||
    fail "check-layers: the include $include is not named: $(cat "$run/out")"
  cp "$run/kept.cpp" "$run/src/screens/address_screens.cpp"
done
# The POSIX console's rooms: each "FILE INCLUDED" below breaks one of their rules.
for case in 'key_input.cpp system_calls.h' 'spawn.cpp posix_calls.h' 'screen_record.cpp terminal_waits.h' 'line_input.cpp screen_events.h' \
  'signals_and_jobs.cpp text_output.h'; do
  including=${case%% *} included=${case#* }
  file=$run/src/console/posix/$including
  cp "$file" "$run/kept.cpp"
  printf '#include "console/posix/%s"\n' "$included" >>"$file"
  expect_status 1 "check-layers on console/posix/$including including $included" "$source/scripts/check-layers" "$run/src"
  grep -q "console/posix/$including:.*console/posix/$included" "$run/out" ||
    fail "check-layers: console/posix/$including including $included is not named: $(cat "$run/out")"
  cp "$run/kept.cpp" "$file"
done

[ "$failures" -eq 0 ] && echo "scripts: all passed"
[ "$failures" -eq 0 ]
