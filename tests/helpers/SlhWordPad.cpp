// wordpad.exe
//
// Stands in for WordPad, MediaPortal's harmless substitute, in the Wine
// tests: Wine's own WordPad registers another window class than Windows'
// one. The tests copy it over the prefix's WordPad, and as MediaPortal.exe
// into MediaPortal's folder. It shows one visible top-level window and ends
// when the window is closed (WM_CLOSE) or when it is killed:
//
//   wordpad                      class "WordPadClass", title "Document - WordPad"
//   wordpad stubborn             the same class, title "stubborn"; ignores
//                                every request to close
//   wordpad window CLASS TITLE   a window of that class and title (a Windows
//                                Forms program, MediaPortal itself)
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

bool IgnoresClose = false;

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CLOSE && IgnoresClose)
        return 0;
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int main(int argc, char** argv)
{
    std::string className = "WordPadClass";
    std::string title = "Document - WordPad";
    const std::string role = argc > 1 ? argv[1] : "";
    if (argc == 2 && role == "stubborn") {
        title = "stubborn";
        IgnoresClose = true;
    } else if (argc == 4 && role == "window") {
        className = argv[2];
        title = argv[3];
    } else if (argc != 1) {
        std::fprintf(stderr, "usage: wordpad [stubborn | window CLASS TITLE]\n");
        return 2;
    }

    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = WindowProcedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = className.c_str();
    if (!RegisterClassA(&windowClass))
        return 1;
    HWND window = CreateWindowA(className.c_str(), title.c_str(), WS_OVERLAPPEDWINDOW, 0, 0, 320, 200, nullptr,
                                nullptr, windowClass.hInstance, nullptr);
    if (window == nullptr)
        return 1;
    ShowWindow(window, SW_SHOW);

    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}
