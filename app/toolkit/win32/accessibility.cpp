#include "window_impl.h"

#include <initguid.h>
#include <oleacc.h>

namespace ionvale::toolkit {

Annotations::Annotations()
{
    // Where COM or the annotation service is missing, the controls are told
    // as Windows tells them by itself: the buttons by their captions, the
    // picture box by its window text.
    if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                                reinterpret_cast<void**>(&services_))))
        services_ = nullptr;
}

Annotations::~Annotations()
{
    if (!services_)
        return;
    MSAAPROPID all[] = {PROPID_ACC_NAME, PROPID_ACC_ROLE, PROPID_ACC_DESCRIPTION};
    for (HWND hwnd : annotated_)
        services_->ClearHwndProps(hwnd, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, all, 3);
    services_->Release();
}

void Annotations::describePanel(HWND panel, const std::wstring& name)
{
    if (!services_)
        return;
    services_->SetHwndPropStr(panel, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, PROPID_ACC_NAME, name.c_str());
    VARIANT role;
    VariantInit(&role);
    role.vt = VT_I4;
    role.lVal = ROLE_SYSTEM_PANE;
    services_->SetHwndProp(panel, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, PROPID_ACC_ROLE, role);
    annotated_.push_back(panel);
}

void Annotations::describeButton(HWND button, const std::wstring& description)
{
    if (!services_)
        return;
    services_->SetHwndPropStr(button, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, PROPID_ACC_DESCRIPTION,
                              description.c_str());
    annotated_.push_back(button);
}

} // namespace ionvale::toolkit
