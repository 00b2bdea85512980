// The outcome's pictures: with refractions and a target, each group gains
// the double-angle plots of the pre-op and post-op refractive astigmatism
// and of the prediction error and the prediction error's cumulative chart,
// and for each basis the TIA-against-SIA scatter and the angle of error's
// histogram; a quantity no case of the group has is not drawn.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "../plot/picture_folder.h"
#include "series/plot/series_pictures.h"

namespace voran::series {
namespace {

namespace fs = std::filesystem;

TEST(OutcomePictures, EachGroupGetsThePicturesOfTheQuantitiesItHas) {
  const fs::path folder = fs::temp_directory_path() / ("outcome_pictures_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const fs::path table = folder / "series.csv";
  // Group "a" has both refractions; group "b" only a pre-op one, so no
  // post-op astigmatism and no prediction error.
  std::ofstream(table) << "pre_k1,pre_axis1,pre_k2,post_k1,post_axis1,post_k2,wound,site,pre_mr_sphere,"
                          "pre_mr_cylinder,pre_mr_axis,post_mr_sphere,post_mr_cylinder,post_mr_axis\n"
                          "43,0,45,43.75,170,44.25,180,a,-1,-2,180,-0.25,-0.5,170\n"
                          "42,90,43.5,42.5,90,43,90,a,0.5,-1.25,85,0,-0.5,80\n"
                          "44,10,45,44.25,20,44.5,0,b,-2,-1,10,,,\n";
  SeriesOptions options;
  options.files = {table.string()};
  options.group_by = {"site"};
  options.summary.polygon = true;
  options.outcome.target = Astigmatism{0, 0};
  SeriesResult result;
  std::string message;
  ASSERT_EQ(run_series(options, result, message), SeriesStatus::ok) << message;
  const fs::path pictures = folder / "pictures";
  test::PictureFolder files(pictures);
  write_series_pictures(result, {plot::Format::svg}, {}, files);

  for (const char* name : {"all-refractive-preop.svg", "all-refractive-postop.svg", "all-prediction-error.svg",
                           "all-prediction-error-cumulative.svg", "site-a-prediction-error.svg",
                           "site-b-refractive-preop.svg", "all-corneal-tia-sia.svg", "all-corneal-angle-of-error.svg",
                           "all-refractive-tia-sia.svg", "all-refractive-angle-of-error.svg",
                           "site-a-refractive-tia-sia.svg", "site-b-corneal-tia-sia.svg",
                           "site-b-corneal-angle-of-error.svg"})
    EXPECT_TRUE(fs::exists(pictures / name)) << name;
  for (const char* name : {"site-b-refractive-postop.svg", "site-b-prediction-error.svg",
                           "site-b-prediction-error-cumulative.svg", "site-b-refractive-tia-sia.svg",
                           "site-b-refractive-angle-of-error.svg"})
    EXPECT_FALSE(fs::exists(pictures / name)) << name;
  fs::remove_all(folder);
}

}  // namespace
}  // namespace voran::series
