#!/usr/bin/env bash
# What a school installs: the files `cmake --install` lays out, their
# validity, the author's name in each of them exactly as it was given, and
# the Debian package, which is reproducible.
# Usage: package.sh BUILD AUTHOR_FILE
set -u
build=$1
{ IFS= read -r author; IFS= read -r email; IFS= read -r homepage; } < "$2"
source "$(dirname "$0")/checks.sh"
source "$(dirname "$0")/../scripts/lib.sh"
id=org.ionvale.Ionvale
version=$(sed -n 's/^ionvale (\([^)]*\)).*/\1/p' "$build/packaging/changelog")
python=/usr/bin/python3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/root
DESTDIR=$prefix cmake --install "$build" --prefix /usr >/dev/null || fail "cmake --install failed"

icon_sizes="16 22 24 32 48 64 128 256"
expected_files="usr/bin/IONVAL~1
usr/share/applications/$id.desktop
$(for size in $icon_sizes; do echo "usr/share/icons/hicolor/${size}x${size}/apps/$id.png"; done)
usr/share/icons/hicolor/scalable/apps/$id.svg
usr/share/man/man1/IONVAL~1.1.gz
usr/share/metainfo/$id.metainfo.xml"
expected_files=$(echo "$expected_files" | LC_ALL=C sort)
installed=$(cd "$prefix" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
[ "$installed" = "$expected_files" ] || fail "installed files differ:
$(diff <(echo "$expected_files") <(echo "$installed"))"

desktop="$prefix/usr/share/applications/$id.desktop"
desktop-file-validate "$desktop" | grep -v '^.*: hint:' | grep . && fail "desktop-file-validate reports problems"
grep -qx 'Name=Ionvale' "$desktop" || fail "the desktop entry's Name is not Ionvale"
grep -qx 'Exec="IONVAL~1"' "$desktop" || fail "the desktop entry does not start IONVAL~1"
grep -qx "Icon=$id" "$desktop" || fail "the desktop entry's icon is not $id"
grep -qx 'Categories=Education;Science;Chemistry;' "$desktop" || fail "the desktop entry's categories are wrong"
grep -qx 'StartupWMClass=IONVAL~1' "$desktop" || fail "the desktop entry does not match the window's WM_CLASS"
grep -qx 'StartupNotify=true' "$desktop" || fail "the desktop entry does not expect a startup notification"
grep -q '^Terminal=false' "$desktop" || fail "the desktop entry asks for a terminal"

metainfo="$prefix/usr/share/metainfo/$id.metainfo.xml"
# No error and no warning, under Debian 12's AppStream (0.16) and Debian 13's
# (1.0); its pedantic hints and notes are shown but pass (1.0 calls the
# capitals of org.ionvale.Ionvale pedantic, as for most desktops' own ids).
report=$(appstreamcli validate --pedantic --no-net "$metainfo" 2>&1)
grep -E '^[EW]: ' <<<"$report" && fail "appstreamcli validate: $report"
[ -z "$homepage" ] || grep -qF "<url type=\"homepage\">$(sed 's/&/\&amp;/g' <<<"$homepage")</url>" "$metainfo" \
    || fail "the metainfo does not give the homepage $homepage"
# shellcheck disable=SC2016
named=$($python -c 'import sys, xml.etree.ElementTree as t
root = t.parse(sys.argv[1]).getroot()
print(root.findtext("developer_name")); print(root.findtext("developer/name")); print(root.findtext("update_contact"))' \
    "$metainfo" 2>&1)
[ "$named" = "$author
$author
$email" ] || fail "the metainfo names the developer and contact as: $named"
# The metainfo lists the addresses the build was given (a homepage, or
# none), and no other.
[ "$(grep -c -e '<url' -e '<screenshot' "$metainfo")" -eq "$([ -n "$homepage" ] && echo 1 || echo 0)" ] \
    || fail "the metainfo lists addresses that the build was not given: $(grep -e '<url' -e '<screenshot' "$metainfo")"

for size in $icon_sizes; do
    geometry=$(identify -format '%wx%h' "$prefix/usr/share/icons/hicolor/${size}x${size}/apps/$id.png" 2>/dev/null)
    [ "$geometry" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $geometry"
done
# The smallest icon keeps the disc's hole: a light pixel in the silver disc.
hole=$(convert "$prefix/usr/share/icons/hicolor/16x16/apps/$id.png" -format '%[fx:int(255*p{4,11}.intensity)]' info:)
[ "${hole:-0}" -ge 230 ] || fail "the 16x16 icon has no hole in its disc (intensity $hole)"
$python -c 'import sys, xml.etree.ElementTree as t; assert t.parse(sys.argv[1]).getroot().tag.endswith("svg")' \
    "$prefix/usr/share/icons/hicolor/scalable/apps/$id.svg" 2>/dev/null || fail "the scalable icon is not an SVG drawing"

# The manual page: found by the program's name, and the author as given.
man_page="$prefix/usr/share/man/man1/IONVAL~1.1.gz"
lexgrog "$man_page" | grep -q 'Ionvale' || fail "man -k ionvale would not find the manual page: $(lexgrog "$man_page")"
rendered=$(zcat "$man_page" | groff -man -Tutf8 -P-cbou -rLL=300n 2>&1)
for section in "EXIT STATUS" ENVIRONMENT "SEE ALSO"; do
    grep -qx "$section" <<<"$rendered" || fail "the manual page has no $section section"
done
grep -qF "This build was made by $author." <<<"$rendered" || fail "the manual page names the author as: $(grep 'made by' <<<"$rendered")"
man_warnings=$(zcat "$man_page" | LC_ALL=C.UTF-8 groff -man -ww -z 2>&1)
[ -z "$man_warnings" ] || fail "groff warns about the manual page: $man_warnings"

# The Debian package, made twice: the same bytes each time.
export SOURCE_DATE_EPOCH=1765454400
deb="$build/ionvale_${version}_$(dpkg --print-architecture).deb"
(cd "$build" && rm -f ./*.deb && cpack >/dev/null) || fail "cpack failed"
if [ -f "$deb" ]; then
    cp "$deb" "$work/first.deb"
    (cd "$build" && rm -f ./*.deb && cpack >/dev/null) || fail "cpack failed the second time"
    cmp -s "$deb" "$work/first.deb" || fail "the package is not the same when made twice"
    packaged=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./||' | LC_ALL=C sort)
    expected_packaged=$(printf '%s\n' "$expected_files" usr/share/doc/ionvale/changelog.gz usr/share/doc/ionvale/copyright \
                        | LC_ALL=C sort)
    [ "$packaged" = "$expected_packaged" ] || fail "packaged files differ:
$(diff <(echo "$expected_packaged") <(echo "$packaged"))"
    depends=$(dpkg-deb -f "$deb" Depends)
    case "$depends" in
        *libqt6widgets6*libstdc++6*) ;;
        *) fail "the package's dependencies were not computed: $depends" ;;
    esac
    [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not $version"
    # Qt's Wayland platform is asked for from Debian 13 on, where its Qt
    # lets a box take the keyboard back on labwc.
    release=$(. /etc/os-release && echo "${VERSION_ID:-0}")
    recommends=$(dpkg-deb -f "$deb" Recommends)
    if [ "${release%%.*}" -ge 13 ]; then
        [ "$recommends" = qt6-wayland ] || fail "the package recommends '$recommends', not qt6-wayland"
    else
        [ -z "$recommends" ] || fail "the package for Debian $release recommends '$recommends'"
    fi
    lintian_report=$(lint_package "$deb" 2>&1) || fail "lintian reports: $lintian_report"
else
    fail "no package $deb"
fi

finish "packaging: all passed"
