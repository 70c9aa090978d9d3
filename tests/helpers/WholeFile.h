#pragma once
#include <string>

// Appends the bytes of the file to content; false when it cannot be opened.
bool AppendWholeFile(const std::string& path, std::string& content);
