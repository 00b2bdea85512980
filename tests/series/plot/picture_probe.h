// picture_probe: reads a PNG the plots wrote (through cairo) and looks at its
// pixels; the file a test writes a picture into; and the small series the
// picture tests draw.
#pragma once

#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "series/plot/figures.h"
#include "series/plot/style.h"

namespace voran::plot::test {

struct Rgb {
  int r = 0, g = 0, b = 0;
};

class PngProbe {
 public:
  explicit PngProbe(const std::filesystem::path& path)
      : surface_(cairo_image_surface_create_from_png(path.c_str())) {}
  ~PngProbe() { cairo_surface_destroy(surface_); }
  PngProbe(const PngProbe&) = delete;
  PngProbe& operator=(const PngProbe&) = delete;

  bool ok() const { return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS; }
  int width() const { return cairo_image_surface_get_width(surface_); }
  int height() const { return cairo_image_surface_get_height(surface_); }

  // The pixel whose square holds the point (x, y); white outside the picture.
  Rgb at(double x, double y) const {
    const int col = static_cast<int>(std::floor(x)), row = static_cast<int>(std::floor(y));
    if (col < 0 || row < 0 || col >= width() || row >= height()) return {255, 255, 255};
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const auto pixel = *reinterpret_cast<const std::uint32_t*>(
        data + row * cairo_image_surface_get_stride(surface_) + col * 4);
    return {static_cast<int>(pixel >> 16 & 0xFF), static_cast<int>(pixel >> 8 & 0xFF),
            static_cast<int>(pixel & 0xFF)};
  }

 private:
  cairo_surface_t* surface_;
};

inline bool same(Rgb pixel, Colour colour, int tolerance = 0) {
  return std::abs(pixel.r - colour.r) <= tolerance && std::abs(pixel.g - colour.g) <= tolerance &&
         std::abs(pixel.b - colour.b) <= tolerance;
}

inline int brightness(Rgb pixel) { return pixel.r + pixel.g + pixel.b; }

// The double-angle point of an astigmatism of `magnitude` D at `meridian` degrees.
inline Point at_meridian(double magnitude, double meridian) {
  const double a = 2 * meridian * std::numbers::pi / 180;
  return {magnitude * std::cos(a), magnitude * std::sin(a)};
}

// A file to write a picture into, closed at the end of the full expression
// that made it: write_cumulative(figures, Format::png, OutFile(path)).
class OutFile {
 public:
  explicit OutFile(const std::filesystem::path& path) : file_(std::fopen(path.c_str(), "wb")) {}
  ~OutFile() {
    if (file_ != nullptr) std::fclose(file_);
  }
  OutFile(const OutFile&) = delete;
  OutFile& operator=(const OutFile&) = delete;
  operator std::FILE*() const { return file_; }

 private:
  std::FILE* file_;
};

// A folder of its own under the test's working folder, emptied first.
inline std::filesystem::path fresh_folder(const std::string& name) {
  const std::filesystem::path folder = std::filesystem::current_path() / "plot_pictures" / name;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

}  // namespace voran::plot::test
