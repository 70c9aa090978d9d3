#include "shell/TrayTooltip.h"

#include "detection/AwakeReasonTexts.h"
#include "foundation/NotifyIcon.h"

namespace {

constexpr const char* ELLIPSIS = "...";

}  // namespace

std::string TrayTooltipText(const std::string& line)
{
    std::string text = std::string(ReasonText::TOOLTIP_TITLE) + "\n" + line;
    if (text.size() > TOOLTIP_MAX_LENGTH) {
        text.resize(TOOLTIP_MAX_LENGTH - std::char_traits<char>::length(ELLIPSIS));
        text += ELLIPSIS;
    }
    return text;
}

bool cTrayTooltip::Show(cNotifyIcon& icon, const std::string& line)
{
    const std::string text = TrayTooltipText(line);
    if (text == Text)
        return false;
    Text = text;
    // A refused change is not repeated: the icon's record holds the text,
    // and placing the icon in the tray later shows it.
    icon.SetTip(text);
    return true;
}
