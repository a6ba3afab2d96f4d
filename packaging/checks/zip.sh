# shellcheck shell=sh disable=SC2154  # the variables below come from scripts/check-packages
# The ZIP's checks, sourced by scripts/check-packages after it built the
# packages: $zip, $version, $root, $work and the check helpers come from there.
echo "--- $zip"
cmake -E tar tf "$zip" | grep -v '/$' >"$work/zip.files"
printf '%s\n' "netomiru-$version-win64/LICENSE.txt" "netomiru-$version-win64/README.md" \
  "netomiru-$version-win64/netomiru.exe" >"$work/zip.expected"
check "the archive holds LICENSE.txt, README.md and netomiru.exe, in this order" \
  diff -u "$work/zip.expected" "$work/zip.files"
check "every file in the archive belongs to user and group 0" \
  empty "$(cmake -E tar tvf "$zip" | awk '$3 != "0" || $4 != "0"')"
mkdir "$work/zip"
(cd "$work/zip" && cmake -E tar xf "$zip")
exe="$work/zip/netomiru-$version-win64/netomiru.exe"
check "netomiru.exe is a Windows program" test "$(head -c 2 "$exe")" = MZ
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
while IFS='|' read -r windows id; do
  check "the manifest names $windows as supported" grep -q "<supportedOS Id=\"{$id}\"/>" "$work/manifest.xml"
done <<'EOF'
Windows 7|35138b9a-5d96-4fbd-8e2d-a2440225f93a
Windows 8|4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38
Windows 8.1|1f676c76-80e1-4239-95bb-83d0f6d0da78
Windows 10 and 11|8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a
EOF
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
