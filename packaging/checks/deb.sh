# shellcheck shell=sh disable=SC2154  # the variables below come from scripts/check-packages
# The DEB's checks, sourced by scripts/check-packages after it built the
# packages: $deb, $version, $work and the check helpers come from there.
echo "--- $deb"
dpkg-deb -I "$deb"

field() { dpkg-deb -f "$deb" "$1"; }
check "Package is netomiru" test "$(field Package)" = netomiru
check "Version is $version" test "$(field Version)" = "$version"
check "Section is net" test "$(field Section)" = net
check "Maintainer is given" test -n "$(field Maintainer)"
check "Depends names libc6" matches "$(field Depends)" '(^|, )libc6( |,|$)'
# The C++ runtime is linked into the program (it starts faster): no libstdc++6.
check "Depends names no libstdc++6" empty "$(field Depends | grep -E '(^|, )libstdc\+\+6' || true)"
check "Recommends names the network tools" \
  test "$(field Recommends)" = "iputils-ping, traceroute | iputils-tracepath, iproute2, bind9-dnsutils"
check "Description is in English" matches "$(field Description)" 'menu-driven console program'
check "Description is in Japanese" matches "$(field Description)" '全画面メニュー式のコンソールプログラム'

# The files, owned by root, and nothing else.
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort >"$work/files"
cat >"$work/files.expected" <<'EOF'
./usr/bin/netomiru
./usr/share/doc/netomiru/README.md
./usr/share/doc/netomiru/changelog.gz
./usr/share/doc/netomiru/copyright
./usr/share/man/ja/man1/netomiru.1.gz
./usr/share/man/man1/netomiru.1.gz
EOF
check "the package holds the program, two manual pages, README, copyright and changelog" \
  diff -u "$work/files.expected" "$work/files"
check "every file belongs to root" empty "$(dpkg-deb -c "$deb" | awk '$2 != "root/root"')"

dpkg-deb -x "$deb" "$work/root"
program="$work/root/usr/bin/netomiru"
check "the program is executable" test -x "$program"
check "the program has no .comment section" empty "$(readelf -S "$program" | grep -F ' .comment ' || true)"

# Hardening: what hardening-check can tell from the program. The program's
# reads are the checked ones: each buffer's size goes along to the one read
# (src/console/posix/posix_calls.h), so a fortified function is found. Stack
# clash probes show only where the code needs them (a frame larger than a
# page); that they were
# asked for shows in every compile command of the program's own sources.
# The C++ runtime linked in (libstdc++.a) carries no control-flow marks, so
# the linker leaves them out of the program even though its own code has them.
hardening-check "$program" >"$work/hardening.log" 2>&1 || true
cat "$work/hardening.log"
while IFS='|' read -r line answer; do
  check "hardening-check: $line: $answer" grep -Eq "^ $line: $answer" "$work/hardening.log"
done <<'EOF'
Position Independent Executable|yes
Stack protected|yes
Read-only relocations|yes
Immediate binding|yes
Fortify Source functions|yes
Stack clash protection|(yes|unknown, no -fstack-clash-protection instructions found)
EOF
grep -E '"command": .*/src/' build/release/compile_commands.json >"$work/compile-commands"
for flag in -fstack-protector-strong -fstack-clash-protection -fcf-protection '-D_FORTIFY_SOURCE=[23]' -ffile-prefix-map=; do
  check "every compile command of the program's sources has $flag" \
    test "$(grep -c -- "$flag" "$work/compile-commands")" -eq "$(wc -l <"$work/compile-commands")"
done
check "the build fortifies at level 3, the highest of glibc 2.34 and later" \
  grep -q -- '-D_FORTIFY_SOURCE=3' "$work/compile-commands"

# A packager's CXXFLAGS and LDFLAGS come after the hardening, so they win;
# their own _FORTIFY_SOURCE replaces the build's.
CXXFLAGS="-fno-stack-protector -D_FORTIFY_SOURCE=2" LDFLAGS="-Wl,-z,lazy" \
  cmake --preset release -B "$work/packager" --fresh >/dev/null
grep -E '"command": .*/src/' "$work/packager/compile_commands.json" >"$work/packager-commands"
check "a packager's -fno-stack-protector comes after -fstack-protector-strong" \
  test "$(grep -c -- '-fstack-protector-strong .*-fno-stack-protector' "$work/packager-commands")" -eq \
  "$(wc -l <"$work/packager-commands")"
check "a packager's -D_FORTIFY_SOURCE=2 is the only one" \
  empty "$(grep -E -- '-[UD]_FORTIFY_SOURCE(=3)? ' "$work/packager-commands" || true)"
check "a packager's -z lazy comes after -z now" \
  grep -q 'LINK_FLAGS = .*-Wl,-z,now .*-Wl,-z,lazy' "$work/packager/build.ninja"
# The C library is the running system's (iconv loads its converters at run
# time); the C++ runtime is linked in.
needed=$(objdump -p "$program" | sed -n 's/^ *NEEDED *//p' | sort | tr '\n' ' ')
check "the program links libc.so.6 and no C++ runtime ($needed)" \
  matches "$needed" '^(ld-linux[^ ]* )?libc\.so\.6 (libm\.so\.6 )?$'
check "copyright is machine-readable and names the MIT (Expat) licence" \
  grep -q '^License: Expat$' "$work/root/usr/share/doc/netomiru/copyright"
check "changelog.gz's latest entry is version $version" \
  test "$(gzip -dc "$work/root/usr/share/doc/netomiru/changelog.gz" | head -n 1 | cut -d' ' -f2)" = "($version)"

# lintian, info and pedantic tags included: no tag at all, and no override.
if command -v lintian >/dev/null; then
  lintian --pedantic --display-info --display-experimental --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 || true
  cat "$work/lintian.log"
  check "lintian --pedantic --display-info reports no tag" empty "$(grep -E '^[A-Z]: ' "$work/lintian.log" || true)"
else
  echo "skipped: lintian (not installed)"
fi

# cmake --install, as the README gives it, installs the same files under its prefix.
cmake --install build/release --strip --prefix "$work/prefix" >/dev/null
(cd "$work/prefix" && find . ! -type d | sort) >"$work/installed"
sed 's|^\./usr/|./|' "$work/files" >"$work/installed.expected"
check "cmake --install puts the package's files under its prefix" \
  diff -u "$work/installed.expected" "$work/installed"
# man looks beside each bin/ on PATH, so a prefix such as ~/.local needs no MANPATH.
check "with the prefix's bin/ on PATH, man netomiru finds its page" \
  test "$(env -u MANPATH PATH="$work/prefix/bin:$PATH" man -w netomiru 2>/dev/null)" = \
  "$work/prefix/share/man/man1/netomiru.1.gz"

# man finds the English page by default and the Japanese one for -L ja or a
# Japanese locale (where that locale is installed).
man_path() { MANPATH="$work/root/usr/share/man" man "$@" 2>/dev/null; }
check "man netomiru finds the English page" \
  test "$(man_path -w netomiru)" = "$work/root/usr/share/man/man1/netomiru.1.gz"
check "man -L ja netomiru finds the Japanese page" \
  test "$(man_path -L ja -w netomiru)" = "$work/root/usr/share/man/ja/man1/netomiru.1.gz"
if locale -a 2>/dev/null | grep -qx 'ja_JP.utf8'; then
  check "man netomiru under ja_JP.UTF-8 finds the Japanese page" \
    test "$(LC_ALL=ja_JP.UTF-8 man_path -w netomiru)" = "$work/root/usr/share/man/ja/man1/netomiru.1.gz"
fi

# Manual pages: rendered at 80 columns without a single warning, and no line
# wider than the terminal (wc -L counts a Japanese character as two columns).
for page in man/man1 man/ja/man1; do
  file="$work/root/usr/share/$page/netomiru.1.gz"
  MANWIDTH=80 man -l "$file" >"$work/page.txt" 2>"$work/page.err" || true
  check "$page renders without warnings" test ! -s "$work/page.err"
  cat "$work/page.err"
  check "$page renders its header" grep -q '^NETOMIRU(1)' "$work/page.txt"
  check "$page fits 80 columns" test "$(wc -L <"$work/page.txt")" -le 80
  check "$page passes groff -ww" empty "$(gzip -dc "$file" | groff -ww -z -k -man -Tutf8 2>&1)"
done

# In the C locale (su -, a minimal system) man renders for ASCII: the English
# page gives its glosses in place of the Japanese texts, without a warning.
LC_ALL=C MANWIDTH=80 man -l "$work/root/usr/share/man/man1/netomiru.1.gz" >"$work/page.txt" 2>"$work/page.err" || true
check "man/man1 renders without warnings in the C locale" test ! -s "$work/page.err"
head -n 5 "$work/page.err"
check "man/man1 in the C locale shows the glosses of the menus' texts" \
  sh -c "grep -q '\[help for each command\]' '$work/page.txt' && grep -q '^ *\[is the server up\]' '$work/page.txt'"

# The rendering's text, not only its warnings: the key lines read whole, in
# the C locale and in UTF-8. A gloss or a macro that broke a paragraph (an
# empty line after "netomiru") shows here. first_paragraph FILE HEADING:
# the section's first paragraph, one line, blanks squeezed.
first_paragraph() {
  sed -n "/^$2\$/,/^\$/p" "$1" | sed '1d;$d' | tr -s ' \n' '  ' | sed 's/^ //;s/ $//'
}
starts_and_ends() { case $1 in "$2"*"$3") return 0 ;; esac; return 1; }
expect_paragraph() {
  paragraph=$(first_paragraph "$1" "$2")
  check "$3: $2 reads \"$4 … $5\"" starts_and_ends "$paragraph" "$4" "$5"
  printf "  %s\n" "$paragraph"
}
expect_paragraph "$work/page.txt" NAME "man/man1 in the C locale" "netomiru - run network commands from menus" "in Japanese"
expect_paragraph "$work/page.txt" DESCRIPTION "man/man1 in the C locale" \
  "netomiru is a full-screen, menu-driven console program, all in Japanese," "an about page explains the keys."
expect_paragraph "$work/page.txt" "EXIT STATUS" "man/man1 in the C locale" "0 The program" "was left through its menus."
MANWIDTH=80 LC_ALL=C.UTF-8 man -l "$work/root/usr/share/man/man1/netomiru.1.gz" >"$work/page-utf8.txt" 2>/dev/null || true
expect_paragraph "$work/page-utf8.txt" DESCRIPTION "man/man1 in UTF-8" \
  "netomiru (ネトミル) is a full-screen, menu-driven console program, all in Japanese," "an about page explains the keys."
MANWIDTH=80 LC_ALL=C.UTF-8 man -l "$work/root/usr/share/man/ja/man1/netomiru.1.gz" >"$work/page-ja.txt" 2>/dev/null || true
expect_paragraph "$work/page-ja.txt" 説明 "man/ja/man1" "ネトミル（netomiru）は、ネットワークコマンド（" "全画面メニュー式のコンソールプログラムです。"

# Japanese lines are broken by hand in the page's source. A line that groff
# had to break at 80 columns would not be broken at 200: compare the lines
# holding Japanese at both widths, indentation aside.
japanese_lines() {
  MANWIDTH=$1 man -l "$work/root/usr/share/man/ja/man1/netomiru.1.gz" 2>/dev/null |
    LC_ALL=C grep -v '^[[:print:][:space:]]*$' | grep -v '^NETOMIRU(1)' | sed 's/^ *//' | sort
}
japanese_lines 80 >"$work/ja.80"
japanese_lines 200 >"$work/ja.200"
check "man/ja/man1 breaks Japanese lines only where its source does" \
  empty "$(comm -23 "$work/ja.80" "$work/ja.200")"
comm -23 "$work/ja.80" "$work/ja.200"

# The unpacked program on a terminal: the main menu, then "q" ends it with 0.
status=0
run_until_quit "$work/session.log" "$program" || status=$?
check "started on a terminal, the program shows the main menu" grep -q 'ネトミル（ネットワーク）Ver2.00' "$work/session.log"
check "\"q\" at the main menu ends the program with status 0 (got $status)" test "$status" -eq 0

# Without a terminal there is no keyboard to read: status 1 and one line on
# standard error.
status=0
setsid -w "$program" </dev/null >"$work/no-tty.out" 2>"$work/no-tty.err" || status=$?
check "without a terminal the program ends with status 1 (got $status)" test "$status" -eq 1
check "without a terminal the program says so in one line" test "$(wc -l <"$work/no-tty.err")" -eq 1

