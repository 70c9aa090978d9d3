// What the controls show: the logic's states applied to the native
// controls, and the colours of the status fields.
#include "platform/win32/Win32SettingsView.h"

#include "platform/win32/Win32Callbacks.h"

#include <commctrl.h>

namespace {

COLORREF ToColorRef(uint32_t colour)
{
    return static_cast<COLORREF>(colour & 0x00FFFFFF);
}

// System colours (0x80000000 + index) and the default leave the page's own
// background, which is the tab's texture under visual styles.
bool IsOwnColour(uint32_t colour)
{
    return (colour & 0xFF000000) == 0;
}

}  // namespace

void cWin32SettingsView::SetState(uint16_t id, const cViewControlState& state)
{
    auto found = Controls.find(id);
    if (found == Controls.end())
        return;
    Applying = true;
    try {
        ApplyState(found->second, state);
    } catch (...) {
        Applying = false;
        throw;
    }
    Applying = false;
    RethrowCallbackException();
}

void cWin32SettingsView::ApplyState(cNative& native, const cViewControlState& state)
{
    HWND control = native.Window;
    if (control == nullptr)
        return;
    const cViewControlState old = native.State;
    native.State = state;
    switch (native.Control.Kind) {
    case eViewControlKind::Text:
    case eViewControlKind::Edit:
        if (state.Text != old.Text || native.Control.Kind == eViewControlKind::Text) {
            // An edit keeps its caret when the text comes back unchanged.
            char current[1024] = {};
            GetWindowTextA(control, current, sizeof current);
            if (state.Text != current)
                SetWindowTextA(control, state.Text.c_str());
        }
        if (native.Control.Kind == eViewControlKind::Text && state.Text != old.Text && NeedsRelayout(native))
            RelayoutPages();
        break;
    case eViewControlKind::CheckBox:
        if (!state.Text.empty())
            SetWindowTextA(control, state.Text.c_str());
        SendMessageA(control, BM_SETCHECK, state.Value != 0 ? BST_CHECKED : BST_UNCHECKED, 0);
        break;
    case eViewControlKind::ComboBox:
        if (state.Items != old.Items || SendMessageA(control, CB_GETCOUNT, 0, 0) != static_cast<LRESULT>(state.Items.size())) {
            SendMessageA(control, CB_RESETCONTENT, 0, 0);
            for (const std::string& item : state.Items)
                SendMessageA(control, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
        }
        SendMessageA(control, CB_SETCURSEL, static_cast<WPARAM>(state.Value), 0);
        break;
    case eViewControlKind::TrackBar:
        SendMessageA(control, TBM_SETPOS, TRUE, state.Value);
        if (!native.BorrowedValueLabel && native.ValueLabel != nullptr)
            SetWindowTextA(native.ValueLabel, state.Text.c_str());
        break;
    case eViewControlKind::RadioGroup:
        if (!state.Items.empty() && state.Items != old.Items) {
            CreateRadios(native, state.Items);
            RelayoutPages();
        }
        for (size_t item = 0; item < native.Radios.size(); ++item)
            SendMessageA(native.Radios[item], BM_SETCHECK,
                         static_cast<int>(item) == state.Value ? BST_CHECKED : BST_UNCHECKED, 0);
        break;
    case eViewControlKind::ListView:
        FillRows(native, state);
        break;
    case eViewControlKind::Button:
    case eViewControlKind::GroupBox:
        if (!state.Text.empty())
            SetWindowTextA(control, state.Text.c_str());
        break;
    case eViewControlKind::DoubleClickPanel:
        break;
    }
    EnableWindow(control, state.Enabled);
    if (native.Label != nullptr && !native.BorrowedLabel)
        EnableWindow(native.Label, state.Enabled);
    if (native.ValueLabel != nullptr && !native.BorrowedValueLabel)
        EnableWindow(native.ValueLabel, state.Enabled);
    for (HWND radio : native.Radios)
        EnableWindow(radio, state.Enabled);
    if (state.Colour != old.Colour) {
        if (native.Brush != nullptr)
            DeleteObject(native.Brush);
        native.Brush = IsOwnColour(state.Colour) ? CreateSolidBrush(ToColorRef(state.Colour)) : nullptr;
        InvalidateRect(control, nullptr, TRUE);
    }
    if (state.Visible != native.Shown) {
        native.Shown = state.Visible;
        RelayoutPages();
    }
}

void cWin32SettingsView::FillRows(cNative& native, const cViewControlState& state)
{
    HWND list = native.Window;
    const DWORD styles = state.RowCheckBoxes ? LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES : LVS_EX_FULLROWSELECT;
    SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, styles);
    const auto rows = static_cast<size_t>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    if (rows != state.Rows.size()) {
        SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
        for (size_t row = 0; row < state.Rows.size(); ++row) {
            LVITEMA item = {};
            item.mask = LVIF_TEXT;
            item.iItem = static_cast<int>(row);
            item.pszText = const_cast<char*>(state.Rows[row].Text.c_str());
            SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
        }
    }
    for (size_t row = 0; row < state.Rows.size(); ++row) {
        const int index = static_cast<int>(row);
        LVITEMA item = {};
        item.iSubItem = 0;
        item.pszText = const_cast<char*>(state.Rows[row].Text.c_str());
        SendMessageA(list, LVM_SETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
        const std::vector<std::string>& cells = state.Rows[row].SubItems;
        for (size_t column = 0; column < cells.size(); ++column) {
            LVITEMA cell = {};
            cell.iSubItem = static_cast<int>(column + 1);
            cell.pszText = const_cast<char*>(cells[column].c_str());
            SendMessageA(list, LVM_SETITEMTEXTA, row, reinterpret_cast<LPARAM>(&cell));
        }
        // Without check boxes a row gets no state image at all: a list that
        // had them keeps its image list, and a row would still show a box.
        UINT image = NO_CHECK_BOX_IMAGE;
        if (state.RowCheckBoxes)
            image = state.Rows[row].Checked ? CHECKED_IMAGE : CLEARED_IMAGE;
        LVITEMA check = {};
        check.stateMask = LVIS_STATEIMAGEMASK;
        check.state = INDEXTOSTATEIMAGEMASK(image);
        SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&check));
    }
    InvalidateRect(list, nullptr, TRUE);
}

// A text that now takes more or fewer lines than its place has.
bool cWin32SettingsView::NeedsRelayout(const cNative& native) const
{
    if (native.Attached)
        return false;
    RECT area = {};
    GetWindowRect(native.Window, &area);
    const int width = area.right - area.left;
    const int frame = native.Control.Framed ? Scale(4) : 0;
    return width > 0 && TextHeight(native.State.Text, width) + frame != area.bottom - area.top;
}

bool cWin32SettingsView::OnStaticColour(HDC dc, HWND control, INT_PTR& result)
{
    cNative* native = FindByWindow(control);
    if (native == nullptr || native->Brush == nullptr)
        return false;
    SetBkColor(dc, ToColorRef(native->State.Colour));
    result = reinterpret_cast<INT_PTR>(native->Brush);
    return true;
}
