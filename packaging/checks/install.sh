# shellcheck shell=sh disable=SC2154  # $work, $root and the check helpers come from scripts/check-packages
# The install from source (scripts/install), sourced by scripts/check-packages
# after the release build: into a prefix that already holds directories and a
# file of others, then taken away again.
echo "--- scripts/install"
prefix="$work/install-prefix"
mkdir -p "$prefix/bin" "$prefix/share/man/man1"
: >"$prefix/share/man/man1/other.1"
find "$prefix" | sort >"$work/prefix.before"
check "scripts/install installs into a prefix" sh -c "'$root/scripts/install' --prefix '$prefix' >'$work/install.out' 2>&1"
check "the program, both manual pages and the documents are installed" \
  test -x "$prefix/bin/netomiru" -a -f "$prefix/share/man/man1/netomiru.1.gz" -a -f "$prefix/share/man/ja/man1/netomiru.1.gz" \
  -a -f "$prefix/share/doc/netomiru/copyright"
check "scripts/install says that the prefix's bin/ is not on PATH" grep -q "install-prefix/bin is not on PATH" "$work/install.out"
check "the install list names the directories it made, and none that was there" \
  sh -c "grep -qx 'directory $prefix/share/doc' '$prefix/share/netomiru/installed' && ! grep -qx 'directory $prefix/share/man' '$prefix/share/netomiru/installed'"
check "the build tree holds nothing of another user's after the install" \
  empty "$(find "$root/build" -maxdepth 3 ! -user "$(id -u)" | head -n 3)"
check "scripts/install --uninstall removes it" sh -c "'$root/scripts/install' --uninstall --prefix '$prefix' >>'$work/install.out' 2>&1"
find "$prefix" | sort >"$work/prefix.after"
check "after the uninstall the prefix is as it was: the directories the install made are gone, the others kept" \
  diff -u "$work/prefix.before" "$work/prefix.after"
