#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Tries the Windows installer under Wine the way a user without administrator
# rights would meet it: a silent per-user install into a throw-away prefix,
# the program started from where it landed, the Start menu shortcut and the
# Add/Remove programs entry, then a silent uninstall that must take the
# program away and leave the user's drafts and protocols alone.
#
#   check-installer.sh INSTALLER.exe EXPECTED_VERSION [FOLDER LINUX_PROGRAM]
#
# With FOLDER and LINUX_PROGRAM, the installed program's overview of the
# protocols in FOLDER (--prehled FOLDER --csv -) must be the same bytes as
# the Linux program's, the files passed over told alike.
#
# Exit status: 0 all checks passed, 1 a check failed, 77 Wine is missing
# (a skip for the test driver).

set -u

if [ $# -ne 2 ] && [ $# -ne 4 ]; then
    echo "usage: $0 INSTALLER.exe EXPECTED_VERSION [FOLDER LINUX_PROGRAM]" >&2
    exit 1
fi
installer=$1
version=$2
archive=${3:-}
linux_program=${4:-}

if ! command -v wine >/dev/null 2>&1; then
    echo "SKIP: wine is not installed"
    exit 77
fi
if [ ! -f "$installer" ]; then
    printf 'FAIL: no installer %s\n' "$installer" >&2
    exit 1
fi
installer=$(cd "$(dirname "$installer")" && pwd)/$(basename "$installer")

app=Protokol
uninst_key="HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$app"

tmp=$(mktemp -d "${TMPDIR:-/tmp}/check-installer.XXXXXX") || exit 1
# The prefix and everything Wine writes outside it stay in the temporary
# folder: a fresh prefix links Documents, Desktop and the like to $HOME, and
# winemenubuilder turns Start menu shortcuts into the desktop's own menu
# entries, neither of which may touch the real home folder.
export WINEPREFIX="$tmp/prefix"
export HOME="$tmp/home"
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME
export WINEDEBUG=-all
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
mkdir -p "$HOME"

# shellcheck disable=SC2317 # called by the trap
cleanup() {
    timeout 60 wineserver -k >/dev/null 2>&1
    rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 1' HUP INT TERM

failed=0
pass() { printf 'ok: %s\n' "$*"; }
fail() { printf 'FAIL: %s\n' "$*"; failed=1; }
# Ends the run early when nothing after this check could mean anything.
die() { printf 'FAIL: %s\n' "$*"; exit 1; }

w() { timeout 300 wine "$@" </dev/null; }
# A Windows environment variable as Wine sees it, as a Unix path.
winenv() { w cmd /c echo "%$1%" 2>/dev/null | tr -d '\r'; }
unixpath() { timeout 300 winepath -u "$1" 2>/dev/null; }
# One value from the uninstall entry; empty when the key or value is missing.
regvalue() {
    w reg query "$uninst_key" /v "$1" 2>/dev/null | tr -d '\r' |
        sed -n "s/^ *$1 *REG_[A-Z_]* *//p"
}
# The uninstaller copies itself to the temporary folder and returns at once;
# wineserver -w waits until that copy, too, has finished.
waitwine() { timeout 300 wineserver -w; }

printf 'prefix: %s\n' "$WINEPREFIX"
w wineboot -i >/dev/null 2>&1 || die "wineboot -i"
waitwine

localappdata=$(winenv LOCALAPPDATA)
appdata=$(winenv APPDATA)
profile=$(winenv USERPROFILE)
if [ -z "$localappdata" ] || [ -z "$appdata" ] || [ -z "$profile" ]; then
    die "no %LOCALAPPDATA%, %APPDATA% or %USERPROFILE% in the prefix"
fi
u_localappdata=$(unixpath "$localappdata")
u_appdata=$(unixpath "$appdata")
u_profile=$(unixpath "$profile")
# The loop below removes links: only ever inside the throw-away prefix.
for dir in "$u_localappdata" "$u_appdata" "$u_profile"; do
    case $dir in
        "$WINEPREFIX"/?*) ;;
        *) die "user folder \"$dir\" is not inside the prefix" ;;
    esac
done

# Documents and its kin are links to $HOME in a fresh prefix; real folders
# keep the planted protocol inside the prefix.
for link in "$u_profile"/*; do
    if [ -L "$link" ]; then
        rm -f "$link" && mkdir -p "$link"
    fi
done

draft="$u_localappdata/$app/check-installer-draft.txt"
protocol="$u_profile/Documents/$app/check-installer-protocol.txt"
mkdir -p "$(dirname "$draft")" "$(dirname "$protocol")"
echo draft >"$draft"
echo protocol >"$protocol"

expected_dir="$localappdata\\Programs\\$app"
printf 'installing: %s /S /CurrentUser\n' "$(basename "$installer")"
w "$installer" /S /CurrentUser >/dev/null 2>&1
rc=$?
[ "$rc" -eq 0 ] || die "installer exited with status $rc"
waitwine

instdir=$(regvalue InstallLocation)
[ -n "$instdir" ] || die "no InstallLocation in $uninst_key"
if [ "$instdir" = "$expected_dir" ]; then
    pass "installed per user into $instdir"
else
    fail "installed into $instdir, not $expected_dir"
fi
u_instdir=$(unixpath "$instdir")

exe="$u_instdir/bin/protokol.exe"
if [ -f "$exe" ]; then
    pass "bin/protokol.exe exists"
else
    die "no bin/protokol.exe in $u_instdir"
fi

out=$(w "$exe" --version 2>/dev/null | tr -d '\r')
case $out in
    *"$app $version"*) pass "protokol.exe --version says \"$app $version\"" ;;
    *) fail "protokol.exe --version said \"$out\", not \"$app $version\"" ;;
esac

if [ -n "$archive" ]; then
    # Under Wine the Unix root is drive Z:.
    expected_table=$(LC_ALL=C.UTF-8 "$linux_program" --prehled "$archive" --csv - 2>"$tmp/linux.err" | od -An -tx1)
    table=$(w "$exe" --prehled "Z:$archive" --csv - 2>"$tmp/windows.err" | od -An -tx1)
    if [ -n "$table" ] && [ "$table" = "$expected_table" ]; then
        pass "--prehled gives the same table, byte for byte, as the Linux program"
    else
        fail "--prehled gives another table than the Linux program"
    fi
    # The same files passed over, for the same reasons, in the same words.
    if cmp -s "$tmp/windows.err" "$tmp/linux.err"; then
        pass "--prehled passes over the same files as the Linux program, in the same words"
    else
        fail "--prehled passes over other files than the Linux program: $(cat "$tmp/windows.err")"
    fi
fi

lnk="$u_appdata/Microsoft/Windows/Start Menu/Programs/$app.lnk"
if [ -f "$lnk" ]; then
    pass "Start menu shortcut $app.lnk"
else
    fail "no Start menu shortcut at $lnk"
fi

for value in DisplayName Publisher; do
    got=$(regvalue $value)
    if [ "$got" = "$app" ]; then
        pass "$value is $got"
    else
        fail "$value is \"$got\", not $app"
    fi
done
got=$(regvalue DisplayVersion)
if [ "$got" = "$version" ]; then
    pass "DisplayVersion is $got"
else
    fail "DisplayVersion is \"$got\", not $version"
fi
quiet=$(regvalue QuietUninstallString)
case $quiet in
    \"*\"\ /S) pass "QuietUninstallString is $quiet" ;;
    *) die "QuietUninstallString is \"$quiet\"" ;;
esac

# Uninstall the way Add/Remove programs does it silently.
uninstaller=${quiet#\"}
uninstaller=${uninstaller%\" /S}
printf 'uninstalling: %s /S\n' "$uninstaller"
w "$uninstaller" /S >/dev/null 2>&1
rc=$?
[ "$rc" -eq 0 ] || fail "uninstaller exited with status $rc"
waitwine

if [ -e "$u_instdir" ]; then
    fail "$instdir still exists: $(cd "$u_instdir" && find . | tr '\n' ' ')"
else
    pass "$instdir removed"
fi
if [ -e "$lnk" ]; then
    fail "Start menu shortcut still there"
else
    pass "Start menu shortcut removed"
fi
if w reg query "$uninst_key" >/dev/null 2>&1; then
    fail "$uninst_key still there"
else
    pass "uninstall entry removed"
fi
if [ -f "$draft" ]; then
    pass "draft in %LOCALAPPDATA%\\$app kept"
else
    fail "draft in %LOCALAPPDATA%\\$app removed"
fi
if [ -f "$protocol" ]; then
    pass "protocol in Documents\\$app kept"
else
    fail "protocol in Documents\\$app removed"
fi

if [ "$failed" -eq 0 ]; then
    echo "all installer checks passed"
fi
exit "$failed"
