// file_digest: the SHA-256 of a file, so that a report names exactly the
// input it was made from.
//
// Needs: nettle.
#pragma once

#include <optional>
#include <string>

namespace voran::report {

// The digest as 64 lower-case hex digits; nothing when the file cannot be
// read (error then holds the system's reason).
std::optional<std::string> sha256_of_file(const std::string& path, std::string& error);

}  // namespace voran::report
