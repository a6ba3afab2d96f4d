#!/bin/sh
# Every parameterised case of the test programs named prints as its name,
# never as its bytes ("GetParam() = 64-byte object <78-35 …>"), which says
# nothing of the case that failed: each case type has a printer
# (tests/support/case_names.h). Reads what --gtest_list_tests prints.
status=0
for program in "$@"; do
  if ! listed=$("$program" --gtest_list_tests); then
    echo "case printing: $program could not list its cases"
    status=1
    continue
  fi
  dumped=$(printf '%s\n' "$listed" | grep -E 'GetParam\(\) = [0-9]+-byte object' || true)
  if [ -n "$dumped" ]; then
    echo "case printing: $program prints these cases as bytes; give their type a PrintTo (tests/support/case_names.h):"
    printf '%s\n' "$dumped"
    status=1
  fi
done
exit "$status"
