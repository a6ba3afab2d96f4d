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
# expect_refused FILE INCLUDE NAMED: FILE (below src/) with "#include INCLUDE"
# added fails check-layers, which names the file and NAMED; FILE is then as it was.
expect_refused() {
  file=$run/src/$1
  cp "$file" "$run/kept.cpp"
  printf '#include %s\n' "$2" >>"$file"
  expect_status 1 "check-layers on $1 including $2" "$source/scripts/check-layers" "$run/src"
  grep -q "$1:.*$3" "$run/out" || fail "check-layers: $1 including $2 is not named: $(cat "$run/out")"
  cp "$run/kept.cpp" "$file"
}
for include in '"../console/posix/terminal_modes.h"' '"console/posix/terminal_modes.h"'; do
  expect_refused screens/address_screens.cpp "$include" console/posix/terminal_modes.h
done
# The POSIX console's rooms: each "FILE INCLUDED" below breaks one of their rules.
for case in 'key_input.cpp system_calls.h' 'spawn.cpp posix_calls.h' 'screen_record.cpp terminal_waits.h' 'line_input.cpp screen_events.h' \
  'signals_and_jobs.cpp text_output.h'; do
  including=${case%% *} included=${case#* }
  expect_refused "console/posix/$including" "\"console/posix/$included\"" "console/posix/$included"
done

[ "$failures" -eq 0 ] && echo "scripts: all passed"
[ "$failures" -eq 0 ]
