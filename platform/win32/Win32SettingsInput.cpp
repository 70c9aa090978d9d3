// What the user does in the pages: the notifications of the native controls
// turned into calls of the listener, and the folder dialog.
#include "platform/win32/Win32SettingsView.h"

#include "platform/win32/Win32Callbacks.h"

#include <commctrl.h>
#include <shlobj.h>

#include <string>

cWin32SettingsView::cNative* cWin32SettingsView::FindByWindow(HWND window)
{
    for (auto& [id, native] : Controls) {
        if (native.Window == window)
            return &native;
        for (HWND radio : native.Radios)
            if (radio == window)
                return &native;
    }
    return nullptr;
}

bool cWin32SettingsView::OnDialogMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result)
{
    switch (message) {
    case WM_COMMAND:
        if (!Applying)
            OnCommand(wParam, lParam);
        result = TRUE;
        return true;
    case WM_NOTIFY:
        if (OnNotify(lParam, result)) {
            SetWindowLongPtrA(dialog, DWLP_MSGRESULT, result);
            result = TRUE;
            return true;
        }
        return false;
    case WM_HSCROLL:
        if (!Applying)
            OnScroll(lParam);
        result = TRUE;
        return true;
    case WM_CTLCOLORSTATIC:
        return OnStaticColour(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam), result);
    default:
        return false;
    }
}

void cWin32SettingsView::OnCommand(WPARAM wParam, LPARAM lParam)
{
    HWND control = reinterpret_cast<HWND>(lParam);
    const UINT code = HIWORD(wParam);
    cNative* native = FindByWindow(control);
    if (native == nullptr)
        return;
    const uint16_t id = native->Control.Id;
    switch (native->Control.Kind) {
    case eViewControlKind::CheckBox:
        if (code == BN_CLICKED)
            Listener.OnValueChanged(id, SendMessageA(control, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0);
        break;
    case eViewControlKind::RadioGroup:
        if (code == BN_CLICKED) {
            for (size_t item = 0; item < native->Radios.size(); ++item)
                if (native->Radios[item] == control && static_cast<int>(item) != native->State.Value)
                    Listener.OnValueChanged(id, static_cast<int>(item));
        }
        break;
    case eViewControlKind::ComboBox:
        if (code == CBN_SELCHANGE)
            Listener.OnValueChanged(id, static_cast<int>(SendMessageA(control, CB_GETCURSEL, 0, 0)));
        break;
    case eViewControlKind::Edit:
        if (code == EN_CHANGE) {
            const int length = GetWindowTextLengthA(control);
            std::string text(static_cast<size_t>(length) + 1, '\0');
            GetWindowTextA(control, text.data(), length + 1);
            text.resize(static_cast<size_t>(length));
            if (text != native->State.Text)
                Listener.OnTextChanged(id, text);
        }
        break;
    case eViewControlKind::Button:
        if (code == BN_CLICKED)
            Listener.OnButtonPressed(id);
        break;
    case eViewControlKind::DoubleClickPanel:
        if (code == STN_DBLCLK)
            Listener.OnDoubleClicked(id);
        break;
    default:
        break;
    }
}

bool cWin32SettingsView::OnNotify(LPARAM lParam, INT_PTR& result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header->hwndFrom == Tab) {
        if (header->code == TCN_SELCHANGE)
            ShowSelectedPage();
        return false;
    }
    cNative* native = FindByWindow(header->hwndFrom);
    if (native == nullptr || native->Control.Kind != eViewControlKind::ListView)
        return false;
    if (header->code == LVN_ITEMCHANGED && !Applying) {
        const auto* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
        const UINT oldImage = (change->uOldState & LVIS_STATEIMAGEMASK) >> 12;
        const UINT newImage = (change->uNewState & LVIS_STATEIMAGEMASK) >> 12;
        if ((change->uChanged & LVIF_STATE) != 0 && oldImage != 0 && newImage != oldImage && change->iItem >= 0 &&
            native->State.RowCheckBoxes)
            Listener.OnRowChecked(native->Control.Id, static_cast<size_t>(change->iItem), newImage == CHECKED_IMAGE);
        return false;
    }
    if (header->code == NM_CUSTOMDRAW) {
        auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(lParam);
        if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) {
            result = CDRF_NOTIFYITEMDRAW;
            return true;
        }
        if (draw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
            const size_t row = draw->nmcd.dwItemSpec;
            if (row < native->State.Rows.size() && native->State.Rows[row].Greyed)
                draw->clrText = GetSysColor(COLOR_GRAYTEXT);
            result = CDRF_DODEFAULT;
            return true;
        }
    }
    return false;
}

void cWin32SettingsView::OnScroll(LPARAM lParam)
{
    cNative* native = FindByWindow(reinterpret_cast<HWND>(lParam));
    if (native == nullptr || native->Control.Kind != eViewControlKind::TrackBar)
        return;
    const int position = static_cast<int>(SendMessageA(native->Window, TBM_GETPOS, 0, 0));
    if (position != native->State.Value)
        Listener.OnValueChanged(native->Control.Id, position);
}

namespace {

int CALLBACK StartInFolder(HWND dialog, UINT message, LPARAM, LPARAM data)
{
    if (message == BFFM_INITIALIZED && data != 0)
        SendMessageA(dialog, BFFM_SETSELECTIONA, TRUE, data);
    return 0;
}

}  // namespace

bool cWin32SettingsView::ChooseFolder(const std::string& prompt, const std::string& start, std::string& folder)
{
    // The dialog's tree is a shell object: COM on this thread while it is open.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    BROWSEINFOA browse = {};
    browse.hwndOwner = Window;
    browse.lpszTitle = prompt.c_str();
    browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    browse.lpfn = &StartInFolder;
    browse.lParam = start.empty() ? 0 : reinterpret_cast<LPARAM>(start.c_str());
    PIDLIST_ABSOLUTE chosen = SHBrowseForFolderA(&browse);
    bool done = false;
    if (chosen != nullptr) {
        char path[MAX_PATH] = {};
        done = SHGetPathFromIDListA(chosen, path) != 0;
        if (done)
            folder = path;
        CoTaskMemFree(chosen);
    }
    if (SUCCEEDED(com))
        CoUninitialize();
    RethrowCallbackException();
    return done;
}
