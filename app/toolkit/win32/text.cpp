/*
 * Converts UTF-8 text to the UTF-16 strings that Win32's wide functions take, measuring the result
 * first and then filling it.
 */
#include "internal.h"

namespace ionvale::toolkit {

std::wstring wide(std::string_view text)
{
    if (text.empty())
        return {};
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring converted(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), converted.data(), size);
    return converted;
}

} // namespace ionvale::toolkit
