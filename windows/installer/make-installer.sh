#!/bin/sh
# Makes the installer of a folder that cmake --install filled:
#
#   make-installer.sh CONFIG FOLDER VERSION INSTALLER
#
# CONFIG is the program's names for installer.nsi (config.nsh.in), VERSION the program's. The
# folder's files are listed in the order of their names, each with the line that installs it
# and the one that takes it away again, so the same files give the same installer bytes
# wherever and whenever they are built. A second run on files of the same names, sizes and
# times leaves the installer as it is.
set -eu
config=$1
folder=$(cd "$2" && pwd)
version=$3
out=$(cd "$(dirname "$4")" && pwd)/$(basename "$4")
here=$(cd "$(dirname "$0")" && pwd)
export LC_ALL=C

lists=$(mktemp -d)
trap 'rm -rf "$lists"' EXIT
(cd "$folder" && find . -type f -printf '%P\n' | sort) >"$lists/files"
(cd "$folder" && find . -mindepth 1 -type d -printf '%P\n' | sort -r) >"$lists/folders"
grep -q '^LICENSE.txt$' "$lists/files" || {
    echo "make-installer: $folder has no LICENSE.txt" >&2
    exit 1
}

# What the installer is made of, to tell whether it is made already.
{
    echo "$version $config"
    cksum "$config" "$here/installer.nsi" "$here/make-installer.sh" | cut -d' ' -f1,2
    (cd "$folder" && find . -type f -printf '%P %s %T@\n' | sort)
} >"$lists/made-of"
if [ -f "$out" ] && cmp -s "$lists/made-of" "$out.made-of"; then
    exit 0
fi
rm -f "$out.made-of"

# NSIS reads $ as the start of a variable.
awk -v folder="$folder" '
    function nsis(text) { gsub(/\$/, "$$", text); return text }
    {
        dir = $0
        if (!sub(/\/[^\/]*$/, "", dir)) dir = ""
        if (NR == 1 || dir != last) {
            win = dir
            gsub(/\//, "\\", win)
            print "SetOutPath \"$INSTDIR" (dir == "" ? "" : "\\" nsis(win)) "\""
            last = dir
        }
        print "File \"" nsis(folder "/" $0) "\""
    }' "$lists/files" >"$lists/install.nsh"
# Each file, then each folder, the deepest first.
awk '{
        gsub(/\//, "\\")
        gsub(/\$/, "$$")
        print (FILENAME ~ /files$/ ? "Delete" : "RMDir") " \"$INSTDIR\\" $0 "\""
    }' "$lists/files" "$lists/folders" >"$lists/uninstall.nsh"
# In kB, as Windows reads EstimatedSize.
size=$(cd "$folder" && find . -type f -printf '%s\n' |
    awk '{ s += $1 } END { print int((s + 1023) / 1024) }')
# Windows' version resources have four numbers.
file_version=$(echo "$version" | awk -F. '{ printf "%d.%d.%d.%d", $1, $2, $3, $4 }')

makensis -V2 -WX -INPUTCHARSET UTF8 -NOCD \
    "-DCONFIG=$config" "-DFOLDER=$folder" "-DFILES=$lists/install.nsh" \
    "-DUNFILES=$lists/uninstall.nsh" "-DVERSION=$version" "-DFILE_VERSION=$file_version" \
    "-DESTIMATED_SIZE=$size" "-DOUTFILE=$out" "$here/installer.nsi"
cp "$lists/made-of" "$out.made-of"
