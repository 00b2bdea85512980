// The JSON writer: the documents' layout (members a line, or one line for a
// container and all inside it), numbers in their shortest text or null,
// strings escaped, and a document that reads back as what was written.
#include "series/render/json_writer.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cmath>
#include <limits>
#include <string>

namespace voran::series {
namespace {

TEST(JsonWriter, LinesAndOneLineContainersNest) {
  Json j;
  j.begin_object();
  j.key("rows").begin_object(Json::Layout::line).key("read").number(std::size_t{3}).key("list");
  j.begin_array().number(1.5).begin_object().key("a").null().end_object().end_array();  // one line within one line
  j.end_object();
  j.key("empty_list").begin_array().end_array();
  j.key("empty_object").begin_object(Json::Layout::line).end_object();
  j.key("items").begin_array();
  j.begin_object(Json::Layout::line).key("ok").boolean(true).end_object();
  j.begin_object().key("deep").begin_array().number(std::size_t{0}).end_array().end_object();
  j.end_array();
  j.key("last").string("x");
  j.end_object();
  EXPECT_EQ(j.finish(),
            "{\n"
            "  \"rows\": {\"read\": 3, \"list\": [1.5, {\"a\": null}]},\n"
            "  \"empty_list\": [],\n"
            "  \"empty_object\": {},\n"
            "  \"items\": [\n"
            "    {\"ok\": true},\n"
            "    {\n"
            "      \"deep\": [\n"
            "        0\n"
            "      ]\n"
            "    }\n"
            "  ],\n"
            "  \"last\": \"x\"\n"
            "}\n");
}

TEST(JsonWriter, NumbersInTheirShortestTextOrNull) {
  Json j;
  j.begin_array(Json::Layout::line);
  for (double v : {0.1, 2.0, 1e-7, -0.0, 1e300, 0.30000000000000004}) j.number(v);
  for (double v : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) j.number(v);
  j.number(std::optional<double>{}).number(std::optional<double>{0.25});
  j.number(std::numeric_limits<std::size_t>::max());
  j.end_array();
  EXPECT_EQ(j.finish(), "[0.1, 2, 1e-07, -0, 1e+300, 0.30000000000000004, null, null, null, 0.25, 18446744073709551615]\n");
}

TEST(JsonWriter, StringsAreEscapedAndReadBackWhole) {
  const std::string texts[] = {
      "plain",
      "quote \" and backslash \\",
      "line\nend\r\ttab",
      std::string("nul \0 inside", 12),
      "\x01\x08\x0c\x1f control",
      "M\xC3\xBCller \xE2\x89\xA4 5\xC2\xB0",  // UTF-8 kept as it is
      "bad \xFF byte",                          // and so is a byte that is no UTF-8
  };
  Json j;
  j.begin_object();
  for (std::size_t i = 0; i < std::size(texts); ++i) j.key("k" + std::to_string(i)).string(texts[i]);
  j.key("none").string_or_null("");
  j.end_object();
  const std::string out = j.finish();
  EXPECT_NE(out.find(R"("nul \u0000 inside")"), std::string::npos) << out;
  EXPECT_NE(out.find(R"("\u0001\b\f\u001F control")"), std::string::npos) << out;
  EXPECT_NE(out.find("\"bad \xFF byte\""), std::string::npos) << out;
  EXPECT_NE(out.find("\"none\": null"), std::string::npos) << out;

  rapidjson::Document read;
  read.Parse(out.data(), out.size());
  ASSERT_FALSE(read.HasParseError()) << out;
  for (std::size_t i = 0; i < std::size(texts); ++i) {
    const rapidjson::Value& v = read[("k" + std::to_string(i)).c_str()];
    EXPECT_EQ(std::string(v.GetString(), v.GetStringLength()), texts[i]) << i;
  }
}

}  // namespace
}  // namespace voran::series
