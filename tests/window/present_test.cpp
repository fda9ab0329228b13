// The window sends only the parts a frame changed to the screen; what the X server shows
// after many such frames must still be the whole picture.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "support/temp_dir.h"

namespace {

TEST(PresentTest, AfterFramesSentInPartsTheScreenShowsTheWholePicture) {
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is missing";
    testing_support::TempDir dir;
    // The X client libraries keep a few allocations until exit (see the window test).
    std::string run = std::string("ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x800x24' ") +
                      MARVINDO_PRESENT_CHECK + " > " + dir.file("out") + " 2>&1";
    ASSERT_EQ(std::system(run.c_str()), 0) << testing_support::readText(dir.file("out"));
    int parts = -1;
    long differing = -1;
    ASSERT_EQ(std::sscanf(testing_support::readText(dir.file("out")).c_str(), "parts %d differing %ld", &parts,
                          &differing),
              2)
        << testing_support::readText(dir.file("out"));
    EXPECT_GT(parts, 150) << "most frames are drawn and sent in parts";
    EXPECT_EQ(differing, 0);
}

}  // namespace
