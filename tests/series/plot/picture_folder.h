// picture_folder: the pictures of a run written into a folder, as a test
// keeps them: each file opened and closed plainly, the names kept in order.
#pragma once

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "series/plot/series_pictures.h"

namespace voran::series::test {

class PictureFolder : public PictureFiles {
 public:
  // The folder is made when missing.
  explicit PictureFolder(std::filesystem::path folder) : folder_(std::move(folder)) {
    std::filesystem::create_directories(folder_);
  }
  std::FILE* open(const std::string& name) override {
    std::FILE* out = std::fopen((folder_ / name).c_str(), "wb");
    if (out == nullptr) throw std::runtime_error("cannot open " + name);
    names.push_back(name);
    return out;
  }
  void close(std::FILE* stream) override {
    if (std::fclose(stream) != 0) throw std::runtime_error("cannot close " + names.back());
  }
  [[noreturn]] void failed(std::FILE* stream, const std::string& reason) override {
    std::fclose(stream);
    throw std::runtime_error(names.back() + ": " + reason);
  }

  std::vector<std::string> names;  // the pictures written, in order

 private:
  std::filesystem::path folder_;
};

}  // namespace voran::series::test
