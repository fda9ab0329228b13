#pragma once
#include <string>
#include <vector>

#include "engine/engine.h"

// A component that serves the operations the shared templates bind, and notes each tap.
class TapNotes : public engine::Component {
public:
    explicit TapNotes(std::vector<std::string>& notes) : notes_(notes) {}
    void Tap() { notes_.push_back(tapped() ? tapped()->name() : "?"); }

private:
    std::vector<std::string>& notes_;
};

inline void defineTapNotes(engine::ComponentRegistry& r, std::vector<std::string>& notes) {
    r.define<TapNotes>("TapNotes", [&notes] { return std::make_unique<TapNotes>(notes); })
        .op("Tap", &TapNotes::Tap)
        .op("ClickResposta", &TapNotes::Tap)
        .op("apagaletra", &TapNotes::Tap)
        .op("ClosePopup", &TapNotes::Tap);
}
