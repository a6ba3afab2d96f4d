# shellcheck shell=sh disable=SC2154  # the variables below come from scripts/check-packages
# The ZIP's checks, sourced by scripts/check-packages after it built the
# packages: $zip, $version, $root, $work and the check helpers come from there.
echo "--- $zip"
cmake -E tar tf "$zip" | grep -v '/$' >"$work/zip.files"
printf '%s\n' "netomiru-$version-win64/LICENSE.txt" "netomiru-$version-win64/README.txt" \
  "netomiru-$version-win64/netomiru.exe" >"$work/zip.expected"
check "the archive holds LICENSE.txt, README.txt and netomiru.exe, in this order" \
  diff -u "$work/zip.expected" "$work/zip.files"
check "every file in the archive belongs to user and group 0" \
  empty "$(cmake -E tar tvf "$zip" | awk '$3 != "0" || $4 != "0"')"
mkdir "$work/zip"
(cd "$work/zip" && cmake -E tar xf "$zip")
exe="$work/zip/netomiru-$version-win64/netomiru.exe"
check "netomiru.exe is a Windows program" test "$(head -c 2 "$exe")" = MZ

# The texts as Windows tools read them: UTF-8 with a byte-order mark, every
# line ended by CR LF; the README Japanese first, then English.
for text in README.txt LICENSE.txt; do
  file="$work/zip/netomiru-$version-win64/$text"
  check "$text begins with the UTF-8 byte-order mark" test "$(head -c 3 "$file" | od -An -tx1 | tr -d ' ')" = efbbbf
  check "$text is UTF-8 throughout" iconv -f UTF-8 -t UTF-8 -o /dev/null "$file"
  check "$text ends every line with CR LF ($(tr -cd '\n' <"$file" | wc -c) lines)" \
    empty "$(perl -ne 'print "$.\n" unless /\r\n\z/' "$file")"
done
readme="$work/zip/netomiru-$version-win64/README.txt"
check "README.txt begins in Japanese with ネトミル and its version" \
  grep -q "^$(printf '\357\273\277')ネトミル（netomiru）$version for Windows" "$readme"
check "README.txt's English part comes after the Japanese" \
  test "$(grep -n '^■ ネトミルとは' "$readme" | cut -d: -f1)" -lt "$(grep -n '^\* What it is' "$readme" | cut -d: -f1)"
# The archive ships no DLLs, so the program may need only those of Windows.
x86_64-w64-mingw32-objdump -p "$exe" >"$work/pe-header"
sed -n 's/^[[:space:]]*DLL Name: //p' "$work/pe-header" >"$work/dlls"
check "netomiru.exe needs no MinGW runtime DLL ($(tr '\n' ' ' <"$work/dlls"))" \
  empty "$(grep -Ei '^(libstdc|libgcc|libwinpthread|libssp)' "$work/dlls")"

# Windows' own defences: address space layout randomisation (64-bit) and no
# code run from data.
grep -E '^(Time/Date|DllCharacteristics)' "$work/pe-header"
for flag in DYNAMIC_BASE HIGH_ENTROPY_VA NX_COMPAT; do
  check "netomiru.exe's DllCharacteristics have $flag" \
    sh -c "sed -n '/^DllCharacteristics/,/^[^[:space:]]/p' '$work/pe-header' | grep -qx '[[:space:]]*$flag'"
done

# The version resource and the manifest, read back with windres; it writes
# characters beyond ASCII as \xNNNN, which perl turns back into UTF-8.
x86_64-w64-mingw32-windres -i "$exe" -O rc | perl -CS -pe 's/\\x([0-9a-fA-F]{4})/chr(hex($1))/ge' >"$work/resources.rc"
check "netomiru.exe's FILEVERSION is $version" \
  grep -qx " FILEVERSION $(echo "$version" | sed 's/\./, /g'), 0" "$work/resources.rc"
check "netomiru.exe's version strings are Japanese (0x411) in Unicode (1200)" \
  grep -qx '    VALUE "Translation", 0x411, 1200' "$work/resources.rc"
while IFS='|' read -r key value; do
  check "netomiru.exe's $key is \"$value\"" \
    grep -Fqx -e "      VALUE \"$key\", \"$value\"" -e "      VALUE \"$key\", L\"$value\"" "$work/resources.rc"
done <<EOF
CompanyName|netomiru developers
FileDescription|ネトミル（ネットワークコマンドのメニュー）
FileVersion|$version
InternalName|netomiru
LegalCopyright|Copyright 2026 netomiru developers. MIT License.
OriginalFilename|netomiru.exe
ProductName|netomiru (ネトミル)
ProductVersion|$version
EOF
# The manifest as windres writes it: one quoted line each, quotes doubled.
sed -n '/^1 24 /,/^END/s/^  "\(.*\)"$/\1/p' "$work/resources.rc" | sed 's/""/"/g; s/\\n$//' >"$work/manifest.xml"
cat "$work/manifest.xml"
check "the manifest asks for the caller's rights (asInvoker)" \
  grep -q '<requestedExecutionLevel level="asInvoker" uiAccess="false"/>' "$work/manifest.xml"
# Windows 10 and 11 are the systems it is tested on, and the only ones named.
check "the manifest names Windows 10 and 11 as supported, and nothing else" \
  test "$(grep -o '<supportedOS Id="{[^}]*}"/>' "$work/manifest.xml")" = '<supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>'
# The oldest Windows with every function the program calls is Vista, 6.0.
for field in MajorSubsystemVersion:6 MinorSubsystemVersion:0 MajorOSystemVersion:6 MinorOSystemVersion:0; do
  check "netomiru.exe's ${field%%:*} is ${field#*:}" grep -qx "${field%%:*}[[:space:]]*${field#*:}" "$work/pe-header"
done
# The program sets the console's code pages itself; a manifest's code page
# would change those of the C library and of the A functions under it.
check "the manifest sets no code page" empty "$(grep -i 'activeCodePage' "$work/manifest.xml" || true)"

if command -v wine >/dev/null; then
  # In the Windows build's own Wine prefix where its tests have made one: a
  # new one takes several seconds to set up.
  # Its home is the check's own, as under the tests, so that Wine writes
  # nothing into the user's, and its menu builder is off.
  wine_prefix="$root/build/windows/wine-prefix"
  [ -d "$wine_prefix" ] || wine_prefix="$work/wine-prefix"
  mkdir -p "$work/wine-home"
  status=0
  run_until_quit "$work/wine.log" \
    "env WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe=d HOME='$work/wine-home' WINEPREFIX='$wine_prefix' wine '$exe'" || status=$?
  check "under Wine, the unpacked netomiru.exe shows the main menu" grep -q 'ネトミル（ネットワーク）Ver2.00' "$work/wine.log"
  check "under Wine, \"q\" ends netomiru.exe with status 0 (got $status)" test "$status" -eq 0
fi
