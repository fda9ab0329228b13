#pragma once
#include <string>

#include "engine/component.h"

namespace shell {

// A design's way to a named screen: a control bound to Open("select_users") takes the
// learner there. Used where a screen's own component has no way back (the login's
// options panel back to the chooser).
class ScreenLink : public engine::Component {
public:
    void Open(std::string screen);
};

}  // namespace shell
