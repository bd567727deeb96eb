# Prints how a release is written: cmake -DPROJECT_VERSION_MAJOR=1
# -DPROJECT_VERSION_MINOR=0 -DPROJECT_VERSION_PATCH=10 -P version_scheme.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/IonvaleRelease.cmake)
message("${IONVALE_DISPLAY_VERSION}")
