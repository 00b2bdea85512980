/*
 * Wraps getenv, so an unset variable and an empty one both come back as an empty string.
 */
#include "console/frame/environment.h"

#include <cstdlib>

namespace voran {

std::string environment_value(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  return value != nullptr ? std::string(value) : std::string();
}

}  // namespace voran
