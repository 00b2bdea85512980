// environment: the process's environment variables, as the script reads them.
//
// Needs: the C library (getenv).
#pragma once

#include <string>

namespace voran {

// The value of an environment variable, empty when it is not set.
std::string environment_value(const std::string& name);

}  // namespace voran
