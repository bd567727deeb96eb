# 64-bit ARM (Debian's arm64): Raspberry Pi 3, 4, 5, 400, 500 and Zero 2 W
# under the 64-bit Raspberry Pi OS.
set(IONVALE_TARGET_TRIPLET aarch64-linux-gnu)
set(IONVALE_TARGET_PROCESSOR aarch64)
set(IONVALE_TARGET_DEBIAN_ARCH arm64)
set(IONVALE_TARGET_EMULATOR qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
