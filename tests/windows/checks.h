#pragma once

// What the Windows test programs share: text in both encodings, and
// counting the checks that fail.

#include <windows.h>

#include <cstdio>
#include <string>

inline int failures = 0;
inline int checks = 0;
inline int skipped = 0;

inline std::string narrow(const std::wstring& text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr, nullptr);
    return out;
}

inline std::wstring wide(const std::string& text)
{
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
    return out;
}

inline void check(bool ok, const std::string& what)
{
    ++checks;
    if (!ok) {
        ++failures;
        std::printf("FAIL: %s\n", what.c_str());
        std::fflush(stdout);
    }
}

inline void checkEqual(const std::wstring& actual, const std::wstring& expected, const std::string& what)
{
    check(actual == expected, what + ": \"" + narrow(actual) + "\", expected \"" + narrow(expected) + "\"");
}

// A check this Windows cannot make (Wine is not Windows): said, and
// counted, so that what went unchecked shows in the closing line.
inline void skip(const std::string& what)
{
    ++skipped;
    std::printf("SKIP: %s\n", what.c_str());
    std::fflush(stdout);
}

// The closing line, and the exit status: 0 where nothing failed.
inline int finish()
{
    if (skipped)
        std::printf("%d passed, %d failed, %d skipped\n", checks - failures, failures, skipped);
    else
        std::printf("%d passed, %d failed\n", checks - failures, failures);
    return failures == 0 ? 0 : 1;
}
