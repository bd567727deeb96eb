# Cross-building for another Debian architecture with Debian's own cross
# compilers (crossbuild-essential-ARCH) and that architecture's multiarch
# libraries (qt6-base-dev:ARCH). The including toolchain file sets
# IONVALE_TARGET_TRIPLET (aarch64-linux-gnu), IONVALE_TARGET_PROCESSOR,
# IONVALE_TARGET_DEBIAN_ARCH (arm64, the package's architecture) and
# IONVALE_TARGET_EMULATOR (qemu-user's program for running the target's
# programs here: the tests run under it; the build itself never runs one).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${IONVALE_TARGET_PROCESSOR})
set(CMAKE_LIBRARY_ARCHITECTURE ${IONVALE_TARGET_TRIPLET})

set(CMAKE_C_COMPILER ${IONVALE_TARGET_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${IONVALE_TARGET_TRIPLET}-g++)

# The target's libraries are installed beside the machine's own, in their
# multiarch folders under /usr: search there, and find programs (moc, rcc)
# on the machine.
set(CMAKE_FIND_ROOT_PATH /usr/lib/${IONVALE_TARGET_TRIPLET} /usr/lib/${IONVALE_TARGET_TRIPLET}/cmake)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
set(CMAKE_PREFIX_PATH /usr/lib/${IONVALE_TARGET_TRIPLET}/cmake)

set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${IONVALE_TARGET_TRIPLET}/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_SYSROOT_DIR} /)

# The target's programs run under qemu-user. Their loader and libraries are
# the target's multiarch packages (libc6:ARCH and the rest, which
# qt6-base-dev:ARCH brings); pointing qemu at the cross compiler's own copy
# of the C library (-L /usr/TRIPLET) would mix two C libraries, and Qt Test
# then hangs.
set(CMAKE_CROSSCOMPILING_EMULATOR ${IONVALE_TARGET_EMULATOR})
