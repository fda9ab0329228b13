// How the two sorters are played to their end view through the runner, shared by the
// end view test and the layout test.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace sorter_plays {

// "ar2" from its opening: each animal on its own side, the first `wrongFirst` of them
// (in play order) tapped on the other side first.
inline std::string ar2(int wrongFirst = 0) {
    std::string s = "open ar2\ntap comecar\n";
    for (int k = 0; k < 12; ++k) {
        const bool farm = k == 1 || k == 2 || k == 3 || k == 6 || k == 9 || k == 10;
        if (k < wrongFirst) s += farm ? "tap btnWild\n" : "tap btnFarm\n";
        s += std::string(farm ? "tap btnFarm\n" : "tap btnWild\n") + "wait 2.05\n";
    }
    return s;
}

// "ar1" from its opening: every box given its own thing or colour, the first `wrongFirst`
// boxes given the apple (which fits no box) first.
inline std::string ar1(int wrongFirst = 0) {
    const std::vector<std::pair<std::string, std::string>> right = {{"ball", "drop1"}, {"verde", "drop2"},
                                                                    {"azul", "drop3"}, {"car", "drop4"},
                                                                    {"star", "drop5"}, {"roxo", "drop6"}};
    std::string s = "open ar1\ntap comecar\n";
    for (int k = 0; k < int(right.size()); ++k) {
        const auto& [item, box] = right[size_t(k)];
        if (k < wrongFirst) s += "drag fonte_apple/apple " + box + "\nwait 0.5\n";
        s += "drag fonte_" + item + "/" + item + " " + box + "\n";
    }
    return s + "wait 0.5\n";
}

}  // namespace sorter_plays
