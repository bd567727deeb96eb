# Shared by the scripts: the Debian packages each needs, installing what is
# missing, making the Debian package, and a virtual display for machines
# that have none.

# Debian packages to build the program (make for a plain CMake build, which
# writes Makefiles; the presets use Ninja; libdbus, which Qt's bus
# connections use, for the check of the desktop's buses).
build_packages=(cmake ninja-build make g++ pkg-config qt6-base-dev libgl-dev libdbus-1-dev fonts-dejavu-core)
# ...to show it on a virtual display, look at it and drive it.
display_packages=(xvfb openbox x11-utils xdotool imagemagick)
# ...to measure it against an Xlib floor in a desktop session.
bench_packages=(libx11-dev libxtst-dev libxdamage-dev dbus at-spi2-core python3)
# ...and for the tests, besides those two: accessibility to drive the
# program end to end, strace, Wayland, and checking and building the package.
test_packages=(python3-gi gir1.2-atspi-2.0 strace weston qt6-wayland mutter xwayland xsettingsd dbus-x11 procps
               qt6-gtk-platformtheme
               lintian desktop-file-utils appstream man-db groff-base devscripts)

# ...and, where the release packages it (Debian 13 on), labwc, Raspberry Pi
# OS's desktop, with the tools that drive it and look at it.
labwc_packages=(labwc wtype grim wlr-randr)

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Runs a command without its output, unless it fails: then its output is
# shown, so that a failed build says why.
quietly() {
    local output
    if ! output=$("$@" 2>&1); then
        printf '%s\n' "$output" >&2
        return 1
    fi
}

# apt-get as root, waiting for the package database while another apt or
# unattended-upgrades holds it (on a fresh machine, for minutes) instead of
# failing at once.
apt_get() {
    local tries=0 output
    while :; do
        if output=$(as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 "$@" 2>&1); then
            return 0
        fi
        # Refreshing the lists takes a lock of its own, which apt does not wait for.
        if ! grep -q 'Could not get lock' <<<"$output" || [ "$tries" -ge 180 ]; then
            printf '%s\n' "$output" >&2
            return 1
        fi
        [ "$tries" -eq 0 ] && echo "Waiting for another package manager to finish"
        tries=$((tries + 1))
        sleep 5
    done
}

# ...to make the Debian package: without dpkg-shlibdeps (and file, which
# CPack runs on each file) the package would silently have no Depends.
package_packages=(dpkg-dev file)

# ...to cross-build for another Debian architecture (ARCH, arm64 or armhf)
# and test under qemu-user: that architecture's compiler and libraries.
cross_packages() {
    local arch=$1
    cross_packages=(qemu-user "crossbuild-essential-$arch" "qt6-base-dev:$arch" "libgl-dev:$arch"
                    "libdbus-1-dev:$arch" "libubsan1-$arch-cross" "libubsan1:$arch")
}

# ...to cross-build the Windows program with MinGW-w64, pack its pictures,
# make its installer package, sign it, and test both under Wine.
windows_packages=(cmake ninja-build python3 g++-mingw-w64-x86-64-posix wine wine64 fonts-wine wixl osslsigncode
                  openssl ca-certificates xvfb openbox x11-utils imagemagick)

# ...to compile the program for browsers and test it in Chromium and in
# WebKitGTK, which needs a display.
web_packages=(cmake ninja-build python3 emscripten nodejs chromium chromium-driver webkit2gtk-driver
              python3-selenium python3-gi gir1.2-atspi-2.0 xvfb openbox x11-utils imagemagick dbus at-spi2-core)

# ...to show an installed package's window and Ferric's boxes.
installed_check_packages=("${display_packages[@]}" dbus at-spi2-core python3 python3-gi gir1.2-atspi-2.0)

# Makes the Debian package in the build folder BUILD (CPack, configured by
# packaging/CMakeLists.txt) and prints its path.
make_deb() {
    local build=$1
    (cd "$build" && rm -f ./*.deb && quietly cpack)
    ls "$PWD/$build"/*.deb
}

# lintian on a package, failing on its errors and warnings; further options
# (tags to suppress) come before the package. It runs with a temporary
# folder of its own, which goes afterwards: lintian leaves a cache file in
# TMPDIR on every run.
lint_package() {
    local folder status=0
    folder=$(mktemp -d)
    TMPDIR=$folder lintian --fail-on error,warning "$@" || status=$?
    rm -rf "$folder"
    return "$status"
}

# Installs those of the named Debian packages that are not installed yet.
# A name may carry an architecture (qt6-base-dev:arm64); one without is the
# machine's own or architecture-independent.
ensure_packages() {
    local missing=() package native
    native=$(dpkg --print-architecture)
    for package in "$@"; do
        if ! dpkg-query -W -f='${binary:Package} ${Architecture} ${db:Status-Status}\n' "${package%%:*}" 2>/dev/null \
                | awk -v want="$package" -v native="$native" '
                    $3 == "installed" {
                        split($1, name, ":")
                        if (want ~ /:/ ? want == name[1] ":" $2 : ($2 == native || $2 == "all")) found = 1
                    }
                    END { exit !found }'; then
            missing+=("$package")
        fi
    done
    [ "${#missing[@]}" -eq 0 ] && return 0
    echo "Installing ${missing[*]}"
    apt_get update -qq
    apt_get install -y -qq --no-install-recommends "${missing[@]}"
}

# Starts Xvfb and openbox on a free display and points DISPLAY at it; both
# are stopped when the calling shell exits.
start_virtual_display() {
    local number_file tries=0
    number_file=$(mktemp)
    # Xvfb picks a free display itself and writes its number once it is ready.
    Xvfb -displayfd 3 -screen 0 "${IONVALE_SCREEN:-1280x800x24}" -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
    virtual_display_pids=($!)
    trap 'kill "${virtual_display_pids[@]}" 2>/dev/null || true' EXIT
    until [ -s "$number_file" ]; do
        tries=$((tries + 1))
        if [ "$tries" -gt 200 ]; then echo "Xvfb did not start" >&2; return 1; fi
        sleep 0.05
    done
    export DISPLAY=":$(head -n 1 "$number_file")"
    rm -f "$number_file"
    openbox >/dev/null 2>&1 &
    virtual_display_pids+=($!)
    # A window mapped while the window manager still starts can be lost.
    tries=0
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
        tries=$((tries + 1))
        if [ "$tries" -gt 200 ]; then echo "openbox did not start on $DISPLAY" >&2; return 1; fi
        sleep 0.05
    done
}

# Whether the release packages labwc; the package lists are fetched first
# where the machine has none.
labwc_packaged() {
    local policy
    compgen -G '/var/lib/apt/lists/*_Packages*' >/dev/null || apt_get update -qq
    # Read whole first: grep -q stopping at the first match would end
    # apt-cache with SIGPIPE, a failure under pipefail.
    policy=$(apt-cache policy labwc 2>/dev/null)
    grep -q 'Candidate: [0-9]' <<<"$policy"
}
