# 32-bit ARM with hardware floating point (Debian's armhf, ARMv7): Raspberry
# Pi 2, 3, 4, 5 and Zero 2 W under the 32-bit Raspberry Pi OS; not the ARMv6
# boards (Pi 1, Zero, Zero W).
set(IONVALE_TARGET_TRIPLET arm-linux-gnueabihf)
set(IONVALE_TARGET_PROCESSOR arm)
set(IONVALE_TARGET_DEBIAN_ARCH armhf)
set(IONVALE_TARGET_EMULATOR qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
