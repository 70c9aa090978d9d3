#pragma once
#include <cstdint>
#include <string>

// A balloon at the program's tray icon: all the engine may do with the icon.
// The icon's owner keeps it alive as long as whoever was handed this.
class cTrayBalloon {
public:
    virtual ~cTrayBalloon() = default;

    // Title and text are cut to their fields; the icon type is NIIF_*.
    virtual bool ShowBalloon(const std::string& title, const std::string& text, uint32_t iconType) = 0;
};
