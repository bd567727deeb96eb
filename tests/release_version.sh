#!/usr/bin/env bash
# One version and one release date, wherever they are written: the
# program, the manual page, the Debian changelog and the AppStream release;
# the package's version names the Debian release it is built on. And the
# way versions are written keeps later releases in order for dpkg.
# Usage: release_version.sh BUILD VERSION PACKAGE_VERSION DATE
set -u
build=$1
version=$2
package_version=$3
date=$4
here=$(dirname "$0")
source "$(dirname "$0")/checks.sh"

grep -qF "displayVersion = \"$version\"" "$build/app/version.h" || fail "the program does not show version $version"
# A package built on Debian N is version~debN.
debian=$(. /etc/os-release && case "$ID" in debian|raspbian) echo "$VERSION_ID" ;; esac)
expected_package_version=$version${debian:+~deb$debian}
[ "$package_version" = "$expected_package_version" ] \
    || fail "the package's version is $package_version, not $expected_package_version on this machine"
head -n 1 "$build/packaging/IONVAL~1.1" | grep -qF ".TH IONVAL~1 1 \"$date\" \"Ionvale $package_version\"" \
    || fail "the manual page's header is: $(head -n 1 "$build/packaging/IONVAL~1.1")"
changelog=$build/packaging/changelog
head -n 1 "$changelog" | grep -qF "ionvale ($package_version) " || fail "the changelog starts: $(head -n 1 "$changelog")"
trailer=$(grep '^ -- ' "$changelog" | head -n 1 | sed 's/.*>  //')
[ "$trailer" = "$(LC_ALL=C date -u -R -d "$date 12:00")" ] \
    || fail "the changelog is dated '$trailer', not $date at noon (weekday included)"
grep -qF "<release version=\"$version\" date=\"$date\">" "$build/packaging/org.ionvale.Ionvale.metainfo.xml" \
    || fail "the AppStream release is not $version of $date"

# Each release after the one before, as the versions would be written.
previous=
for release in 1.0.0 1.0.1 1.0.9 1.0.10 1.1.0 1.2.0 1.9.0 1.10.0 1.10.1 1.99.0 2.0.0; do
    IFS=. read -r major minor patch <<<"$release"
    shown=$(cmake -DPROJECT_VERSION_MAJOR="$major" -DPROJECT_VERSION_MINOR="$minor" -DPROJECT_VERSION_PATCH="$patch" \
                  -P "$here/version_scheme.cmake" 2>&1)
    if [ -n "$previous" ] && ! dpkg --compare-versions "$previous" lt "$shown"; then
        fail "release $release is written $shown, which dpkg does not put after $previous"
    fi
    previous=$shown
done
# A machine upgraded from Debian 12 to 13 takes the build for 13, and a later
# release for 12 is newer than either.
for pair in "1.00~deb12 1.00~deb13" "1.00~deb13 1.00" "1.00~deb13 1.01~deb12"; do
    dpkg --compare-versions ${pair% *} lt ${pair#* } || fail "dpkg does not put ${pair% *} before ${pair#* }"
done
[ "$(cmake -DPROJECT_VERSION_MAJOR=1 -DPROJECT_VERSION_MINOR=0 -DPROJECT_VERSION_PATCH=0 -P "$here/version_scheme.cmake" 2>&1)" = 1.00 ] \
    || fail "release 1.0.0 is not written 1.00"

finish "release version: all passed"
