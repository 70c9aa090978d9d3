#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

// Small readers of the texts of log lines, for the sleep history.
namespace LogText {

inline bool Starts(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

inline bool Contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

// A decimal number at the start of text; false when there is none.
inline bool LeadingNumber(std::string_view text, int& value)
{
    size_t i = 0;
    int64_t number = 0;
    while (i < text.size() && i < 9 && text[i] >= '0' && text[i] <= '9')
        number = number * 10 + (text[i++] - '0');
    value = static_cast<int>(number);
    return i > 0;
}

inline bool Hex8(std::string_view text, uint32_t& value)
{
    if (text.size() < 8)
        return false;
    uint32_t number = 0;
    for (size_t i = 0; i < 8; ++i) {
        const char c = text[i];
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (digit < 0)
            return false;
        number = number << 4 | static_cast<uint32_t>(digit);
    }
    value = number;
    return true;
}

// Adds the names of a ", " separated list that the other does not hold yet.
inline void MergeNames(std::string& into, std::string_view names)
{
    while (!names.empty()) {
        const size_t comma = names.find(", ");
        const std::string_view name = names.substr(0, comma);
        bool known = false;
        for (size_t at = 0; !known && at < into.size();) {
            const size_t end = std::min(into.find(", ", at), into.size());
            known = std::string_view(into).substr(at, end - at) == name;
            at = end + 2;
        }
        if (!known && !name.empty())
            into.append(into.empty() ? "" : ", ").append(name);
        if (comma == std::string_view::npos)
            break;
        names.remove_prefix(comma + 2);
    }
}

}  // namespace LogText
