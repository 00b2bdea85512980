// windows_path: Windows-style paths ("C:\Windows" + "\fonts\x.ttf") as this
// system's file paths. The folders that environment variables such as WinDir
// and SYSTEMROOT name are native folders here; only the separators differ.
//
// Needs: nothing.
#pragma once

#include <string>

namespace voran::platform {

// The path with every backslash turned into a slash.
std::string native_path(const std::string& windows_path);

}  // namespace voran::platform
