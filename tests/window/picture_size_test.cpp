// The shape of a picture file read from its header, without drawing it.
#include <gtest/gtest.h>

#include "engine/backend/picture_size.h"
#include "support/temp_dir.h"

namespace {

struct Header {
    const char* what;
    std::string bytes;
    // Width divided by height, so 480 by 200 gives 2.4.
    float aspect;  // 0: the header does not say
};

class PictureHeader : public ::testing::TestWithParam<Header> {};

TEST_P(PictureHeader, GivesTheAspectOrNothing) {
    testing_support::TempDir dir;
    // The file name has no extension, so the format can only be told from the bytes.
    testing_support::writeText(dir.file("p"), GetParam().bytes);
    EXPECT_FLOAT_EQ(engine::pictureAspectFromHeader(dir.file("p")), GetParam().aspect);
}

std::string png(uint32_t w, uint32_t h) {
    // The explicit length of 16 keeps the embedded zero bytes: 8 of signature, 4 of chunk length
    // (13) and 4 of chunk type.
    std::string s("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    // Sizes are written as four bytes, highest first: 640 becomes 00 00 02 80.
    for (uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) s += char((v >> shift) & 255);
    // Width and height fill 8 of the chunk's 13 bytes, and these five zeros fill the rest.
    return s + std::string(5, '\0');
}

// Explicit sizes win over the view box, while percentages fall back to it: 50 by 100 gives 0.5.
// Each label also becomes part of a test name, so it must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, PictureHeader,
    ::testing::Values(
        Header{"svg_width_and_height", R"(<svg xmlns="http://www.w3.org/2000/svg" width="480" height="200" viewBox="0 0 10 10">)", 2.4f},
        Header{"svg_px_units", R"(<?xml version="1.0"?><svg width='300px' height = '100px'>)", 3},
        Header{"svg_view_box_only", R"(<svg viewBox="0 0 220 55"><rect stroke-width="4"/></svg>)", 4},
        Header{"svg_percent_falls_back_to_view_box", R"(<svg width="100%" height="100%" viewBox="0,0,50,100">)", 0.5f},
        Header{"svg_other_attribute_endings_ignored", R"(<svg stroke-width="9" line-height="3">)", 0},
        Header{"svg_without_sizes", "<svg><circle r='3'/></svg>", 0},
        Header{"png", png(640, 160), 4},
        Header{"png_of_no_size", png(0, 160), 0},
        Header{"not_a_picture", "hello", 0},
        Header{"empty", "", 0}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(PictureHeaderFile, AMissingFileSaysNothing) {
    EXPECT_EQ(engine::pictureAspectFromHeader("/nonexistent/picture.svg"), 0);
}

}  // namespace
