// cairo_sink: where cairo writes the bytes of a picture or a document: a C
// stream handed over by whoever owns the file (the program's outputs), so
// that drawing never opens a file. cairo only learns that a write failed;
// the sink keeps the system's reason.
//
// Needs: cairo.
#pragma once

#include <cairo.h>

#include <cstdio>
#include <string>

namespace voran::plot {

class CairoSink {
 public:
  explicit CairoSink(std::FILE* out) : out_(out) {}

  // A cairo_write_func_t whose closure is a CairoSink.
  static cairo_status_t write(void* closure, const unsigned char* data, unsigned int length);

  // Empty when the surface ended with `status` success and every write
  // went through; else the reason: the system's for a failed write,
  // cairo's for any other fault.
  std::string problem(cairo_status_t status) const;

 private:
  std::FILE* out_;
  int error_ = 0;  // the errno of the first failed write
};

}  // namespace voran::plot
