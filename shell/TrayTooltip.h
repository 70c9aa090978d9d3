#pragma once
#include <string>

class cNotifyIcon;

// The tray icon's tooltip: the program's name and, on a second line, the
// main reason the machine is awake or what happens next. The icon is
// modified only when that text changes, not every second.
class cTrayTooltip {
public:
    // Gives the icon the tooltip for the line, if it differs from the last
    // one given; true when the icon was modified.
    bool Show(cNotifyIcon& icon, const std::string& line);

    const std::string& GetText() const { return Text; }

private:
    std::string Text;
};

// "Slumberhold", a line break and the line, at most TOOLTIP_MAX_LENGTH
// characters; a longer line ends in "...".
std::string TrayTooltipText(const std::string& line);
constexpr size_t TOOLTIP_MAX_LENGTH = 127;
