# Texts set when the build is configured (the author's name, say
# "Hill & Dale School") go into files of several languages. Each gets the
# text escaped for that language, so that it shows exactly as given.

# ionvale_escape(LANGUAGE TEXT OUTPUT_VARIABLE), LANGUAGE one of
#   XML     element text and attribute values: & < > " '
#   TROFF   a manual page's running text: backslashes, and a leading . or '
#   RC      a string in a Windows resource script: " and backslashes
#   CXX     a C++ string literal's contents: " and backslashes
#   DEBIAN  a name in a Debian control field or changelog trailer, which
#           has no escapes: the characters that delimit an address or a
#           list go
function(ionvale_escape language text output)
    if(language STREQUAL "XML")
        string(REPLACE "&" "&amp;" text "${text}")
        string(REPLACE "<" "&lt;" text "${text}")
        string(REPLACE ">" "&gt;" text "${text}")
        string(REPLACE "\"" "&quot;" text "${text}")
        string(REPLACE "'" "&apos;" text "${text}")
    elseif(language STREQUAL "TROFF")
        string(REPLACE "\\" "\\e" text "${text}")
        string(REGEX REPLACE "^([.'])" "\\\\&\\1" text "${text}")
    elseif(language STREQUAL "RC")
        string(REPLACE "\\" "\\\\" text "${text}")
        string(REPLACE "\"" "\"\"" text "${text}")
    elseif(language STREQUAL "CXX")
        string(REPLACE "\\" "\\\\" text "${text}")
        string(REPLACE "\"" "\\\"" text "${text}")
    elseif(language STREQUAL "DEBIAN")
        string(REGEX REPLACE "[<>,()\"\\;:@]" "" text "${text}")
        string(REGEX REPLACE "  +" " " text "${text}")
        string(STRIP "${text}" text)
    else()
        message(FATAL_ERROR "ionvale_escape: no such language ${language}")
    endif()
    set(${output} "${text}" PARENT_SCOPE)
endfunction()

# Sets NAME_XML, NAME_TROFF, NAME_RC, NAME_CXX and NAME_DEBIAN from the
# variable NAME, which must hold one line.
function(ionvale_escape_all name)
    if("${${name}}" MATCHES "[\n\r]")
        message(FATAL_ERROR "${name} must be one line")
    endif()
    foreach(language IN ITEMS XML TROFF RC CXX DEBIAN)
        ionvale_escape(${language} "${${name}}" escaped)
        set(${name}_${language} "${escaped}" PARENT_SCOPE)
    endforeach()
endfunction()
