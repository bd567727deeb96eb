#include "internal.h"

#include <commctrl.h>
#include <objbase.h>

#include <cstdlib>

namespace ionvale::toolkit {
namespace {

std::wstring& name()
{
    static std::wstring programName;
    return programName;
}

} // namespace

const std::wstring& programName()
{
    return name();
}

void failAtStart(const std::wstring& what)
{
    const std::wstring text = name() + L": " + what;
    MessageBoxW(nullptr, text.c_str(), name().c_str(), MB_OK | MB_ICONERROR);
    std::exit(1);
}

struct Session::Impl {
    bool comStarted = false;
};

Session::Session(std::string_view applicationName, std::string_view, std::string_view)
    : impl_(std::make_unique<Impl>())
{
    name() = wide(applicationName);
    // The buttons in the desktop's visual style (the manifest asks for
    // version 6 of the common controls, which this loads).
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    // For telling screen readers what the controls are (accessibility
    // annotations are COM objects). Without COM the program still runs.
    impl_->comStarted = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    registerWindowClasses();
}

Session::~Session()
{
    if (impl_->comStarted)
        CoUninitialize();
}

int Session::run()
{
    MSG message;
    BOOL got;
    while ((got = GetMessageW(&message, nullptr, 0, 0)) > 0) {
        if (takeNavigationKey(message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return got < 0 ? 1 : static_cast<int>(message.wParam);
}

} // namespace ionvale::toolkit
