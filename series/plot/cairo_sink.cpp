#include "series/plot/cairo_sink.h"

#include <cerrno>
#include <cstring>

namespace voran::plot {

cairo_status_t CairoSink::write(void* closure, const unsigned char* data, unsigned int length) {
  CairoSink& sink = *static_cast<CairoSink*>(closure);
  if (std::fwrite(data, 1, length, sink.out_) != length) {
    if (sink.error_ == 0) sink.error_ = errno != 0 ? errno : EIO;
    return CAIRO_STATUS_WRITE_ERROR;
  }
  return CAIRO_STATUS_SUCCESS;
}

std::string CairoSink::problem(cairo_status_t status) const {
  if (error_ != 0) return std::strerror(error_);
  return status == CAIRO_STATUS_SUCCESS ? std::string() : cairo_status_to_string(status);
}

}  // namespace voran::plot
