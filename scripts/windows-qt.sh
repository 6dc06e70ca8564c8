#!/bin/sh
# Builds Qt for 64-bit Windows from Debian's own qtbase source with the MinGW-w64 cross
# compiler, once: the result is kept outside the checkout, in a folder named after the Qt and
# MinGW package versions and a digest of the build's settings, and is built again when any of
# them changes. Prints the folder (Qt's install prefix) on stdout, all else on stderr.
#
#   scripts/windows-qt.sh [CACHE_DIR]
#
# CACHE_DIR defaults to $XDG_CACHE_HOME/qem-zerudazer (~/.cache/qem-zerudazer). The
# toolchain is installed by scripts/install-deps.sh windows; WINDOWS_QT_JOBS (6) sets how many
# compilers run at once.
set -eu
cache=${1:-${XDG_CACHE_HOME:-$HOME/.cache}/qem-zerudazer}
jobs=${WINDOWS_QT_JOBS:-6}

# The posix flavour of the compilers: std::thread and Qt's threads need winpthreads.
toolchain='set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)'
# Only what the program and its tests use: Core, Gui, Widgets and Test, the windows and
# offscreen platforms, the Windows styles. Debian's source drops src/3rdparty/wintab, so no
# tablet events; OpenGL is off, and with it its input (FEATURE_opengl alone leaves the
# platform plugin uncompilable); Direct2D stays on, as qwindows.dll does not link without it.
# No host library may be found through pkg-config.
options="-DCMAKE_BUILD_TYPE=Release
-DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
-DFEATURE_pkg_config=OFF
-DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF
-DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_opengl=OFF -DINPUT_opengl=no
-DFEATURE_vulkan=OFF -DFEATURE_tabletevent=OFF -DFEATURE_direct2d=ON
-DFEATURE_zstd=OFF -DFEATURE_icu=OFF"

# The target Qt is the very version of the host's Qt tools (moc, rcc, uic), which it uses.
qt_version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev-tools)
# From 6.8 on Qt's DLLs are larger, and for the zip's sake the parts the program never reaches
# are left out: the dialogs it never opens (it shows message boxes only), the widgets it has
# none of, Gui's document writers and readers, PDF, QMovie, the file system model, the built-in
# MIME database (the program looks no type up) and Core's proxy models. Kept, though unused:
# what the Windows styles include unconditionally (graphics view, command link buttons, input
# dialogs) and style sheets, which the Windows 11 style asks QApplication for. Before 6.8
# nothing is added, so that the folder of a Qt built already keeps its name.
if dpkg --compare-versions "$qt_version" ge 6.8~; then
    options="$options
-DFEATURE_filedialog=OFF -DFEATURE_fscompleter=OFF -DFEATURE_colordialog=OFF
-DFEATURE_fontdialog=OFF -DFEATURE_progressdialog=OFF -DFEATURE_errormessage=OFF
-DFEATURE_wizard=OFF -DFEATURE_mdiarea=OFF -DFEATURE_calendarwidget=OFF
-DFEATURE_datetimeedit=OFF -DFEATURE_fontcombobox=OFF -DFEATURE_toolbox=OFF
-DFEATURE_undoview=OFF -DFEATURE_columnview=OFF -DFEATURE_datawidgetmapper=OFF
-DFEATURE_keysequenceedit=OFF -DFEATURE_lcdnumber=OFF -DFEATURE_dial=OFF
-DFEATURE_splashscreen=OFF
-DFEATURE_textodfwriter=OFF -DFEATURE_textmarkdownreader=OFF -DFEATURE_textmarkdownwriter=OFF
-DFEATURE_pdf=OFF -DFEATURE_movie=OFF -DFEATURE_filesystemmodel=OFF
-DFEATURE_mimetype_database=OFF -DFEATURE_sortfilterproxymodel=OFF
-DFEATURE_identityproxymodel=OFF -DFEATURE_transposeproxymodel=OFF
-DFEATURE_concatenatetablesproxymodel=OFF"
fi
mingw_version=$(dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix)-$(dpkg-query -W -f='${Version}' mingw-w64-x86-64-dev)
settings=$(printf '%s\n' "$toolchain" "$options" | sha256sum | cut -c1-12)
key=$(printf '%s' "qt-$qt_version-mingw-$mingw_version" | tr -c 'A-Za-z0-9.+-' '_')-$settings
prefix=$cache/qtbase-$key
mkdir -p "$cache"
exec 9>"$cache/qtbase.lock"
flock 9
if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

# Everything but the prefix goes to stderr: the caller reads the prefix from stdout.
exec 3>&1 1>&2

# apt-get source needs a deb-src entry. Where the machine's sources have none for this
# version, the source comes from the mirror this machine's Qt came from, through an apt list
# of the cache's own: the machine's apt configuration stays as it is, and no root is needed.
set --
if ! apt-get source --print-uris "qt6-base=$qt_version" >/dev/null 2>&1; then
    binary=$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)
    entry=$(apt-cache policy qt6-base-dev-tools | awk -v version="$binary" '
        /Version table:/ { table = 1; next }
        table && $1 == "***" { mine = ($2 == version); next }
        table && NF == 2 && $1 !~ /^[0-9]+$/ { mine = ($1 == version); next }
        mine && $2 ~ /:\/\// && $NF == "Packages" {
            n = split($3, part, "/")
            suite = part[1]
            for (i = 2; i < n; i++) suite = suite "/" part[i]
            print $2, suite, part[n]
            exit
        }')
    [ -n "$entry" ] || {
        echo "windows-qt: no mirror found for qt6-base $qt_version"
        exit 1
    }
    keyring=/usr/share/keyrings/debian-archive-keyring.gpg
    signed=""
    [ -f "$keyring" ] && signed="[signed-by=$keyring] "
    apt=$cache/apt
    rm -rf "$apt"
    mkdir -p "$apt/lists/partial" "$apt/cache"
    echo "deb-src $signed$entry" >"$apt/sources.list"
    set -- -o Dir::Etc::SourceList="$apt/sources.list" -o Dir::Etc::SourceParts=- \
        -o Dir::State::Lists="$apt/lists" -o Dir::Cache="$apt/cache"
    echo "windows-qt: qt6-base $qt_version's source from deb-src $signed$entry (in $apt)"
    apt-get "$@" update -q
fi

rm -rf "$cache"/qtbase-*
work=$prefix.work
mkdir -p "$work" "$prefix"
cd "$work"
apt-get "$@" source -q "qt6-base=$qt_version"
source=$(find . -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*')

printf '%s\n' "$toolchain" >"$prefix/mingw-w64.cmake"
# shellcheck disable=SC2086 # one option a word
PKG_CONFIG_LIBDIR=/nonexistent cmake -S "$source" -B build -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$prefix/mingw-w64.cmake" \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake" \
    $options
cmake --build build --parallel "$jobs"
cmake --install build
touch "$prefix/.complete"
cd "$cache"
rm -rf "$work" "$cache/apt"
echo "$prefix" >&3
