#!/usr/bin/env bash
# Makes a release build, as a distribution would, for the tests that check
# what is installed and packaged, with the author, e-mail address and
# homepage given to the build under test (one line each in AUTHOR_FILE).
# Usage: release_build.sh SOURCE BUILD GENERATOR AUTHOR_FILE
set -eu
source=$1
build=$2
generator=$3
{ IFS= read -r author; IFS= read -r email; IFS= read -r homepage; } < "$4"
# Output is shown only where a step fails (quietly).
source "$source/scripts/lib.sh"
quietly cmake -S "$source" -B "$build" -G "$generator" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DIONVALE_AUTHOR="$author" -DIONVALE_EMAIL="$email" -DIONVALE_HOMEPAGE="$homepage"
quietly cmake --build "$build"
echo "release build ready in $build"
