# The release: its version as people and package managers see it, and its
# date. Everything that names the version or the date (the program, the
# manual page, the Debian changelog, the AppStream release, the package)
# takes them from here.

set(IONVALE_RELEASE_DATE "2026-12-11")

# The shown version is MAJOR.MM, with the minor version in two digits, and
# .PATCH only where there is a patch: 1.0.0 is "1.00", 1.0.10 "1.00.10",
# 1.1.0 "1.01", 1.10.0 "1.10". dpkg orders these as the releases follow
# each other (joining the patch to the minor would make 1.0.10 into
# "1.010", which dpkg holds equal to 1.1.0's "1.10"). The minor version
# stays below 100.
if(PROJECT_VERSION_MINOR GREATER 99)
    message(FATAL_ERROR "The minor version must stay below 100 to be shown in two digits")
endif()
if(PROJECT_VERSION_MINOR LESS 10)
    set(IONVALE_DISPLAY_VERSION "${PROJECT_VERSION_MAJOR}.0${PROJECT_VERSION_MINOR}")
else()
    set(IONVALE_DISPLAY_VERSION "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}")
endif()
if(PROJECT_VERSION_PATCH GREATER 0)
    string(APPEND IONVALE_DISPLAY_VERSION ".${PROJECT_VERSION_PATCH}")
endif()

# The date as the Debian changelog writes it: "Fri, 11 Dec 2026 12:00:00 +0000".
string(REGEX MATCH "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$" _date "${IONVALE_RELEASE_DATE}")
if(NOT _date)
    message(FATAL_ERROR "IONVALE_RELEASE_DATE must be written YYYY-MM-DD")
endif()
math(EXPR _year "${CMAKE_MATCH_1}")
math(EXPR _month "${CMAKE_MATCH_2}")
math(EXPR _day "${CMAKE_MATCH_3}")
# The day of the week (Sakamoto's method; 0 is Sunday).
set(_offsets 0 3 2 5 0 3 5 1 4 6 2 4)
math(EXPR _index "${_month} - 1")
list(GET _offsets ${_index} _offset)
set(_y ${_year})
if(_month LESS 3)
    math(EXPR _y "${_y} - 1")
endif()
math(EXPR _weekday "(${_y} + ${_y} / 4 - ${_y} / 100 + ${_y} / 400 + ${_offset} + ${_day}) % 7")
set(_weekdays Sun Mon Tue Wed Thu Fri Sat)
set(_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(GET _weekdays ${_weekday} _weekday_name)
list(GET _months ${_index} _month_name)
set(IONVALE_RELEASE_DATE_RFC2822
    "${_weekday_name}, ${CMAKE_MATCH_3} ${_month_name} ${CMAKE_MATCH_1} 12:00:00 +0000")

# The Debian package's version: the release's, followed by the Debian
# release the package is built for, as in 1.00~deb12 and 1.00~deb13. A
# package built on Debian 13 needs its newer libraries, and Debian 13 on
# 32-bit ARM renamed its libraries, so each release gets a build of its own;
# dpkg puts 1.00~deb12 before 1.00~deb13, so that a machine upgraded from
# Debian 12 to 13 takes the newer build, and both before a plain 1.00.
if(CMAKE_SCRIPT_MODE_FILE)
    return()
endif()
set(IONVALE_DEBIAN_RELEASE "" CACHE STRING
    "The Debian release the package is built for, as in 12; where empty, that of the machine that builds it")
if(NOT IONVALE_DEBIAN_RELEASE AND EXISTS /etc/os-release)
    # Debian, and Raspberry Pi OS, which is Debian for the Raspberry Pi.
    file(STRINGS /etc/os-release _os_release REGEX "^(ID|VERSION_ID)=")
    if(_os_release MATCHES "ID=\"?(debian|raspbian)\"?" AND _os_release MATCHES "VERSION_ID=\"?([0-9]+)\"?")
        set(IONVALE_DEBIAN_RELEASE "${CMAKE_MATCH_1}")
    endif()
endif()
set(IONVALE_PACKAGE_VERSION "${IONVALE_DISPLAY_VERSION}")
if(IONVALE_DEBIAN_RELEASE)
    string(APPEND IONVALE_PACKAGE_VERSION "~deb${IONVALE_DEBIAN_RELEASE}")
endif()
