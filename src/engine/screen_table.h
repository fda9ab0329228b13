#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/screen.h"

namespace engine {

// The screen names of the program in build order; the position of a screen is its
// index here (the back key goes by it).
class ScreenTable {
public:
    explicit ScreenTable(std::vector<std::string> order) : order_(std::move(order)) {}
    int position(const std::string& name) const;  // -1 when unknown
    const std::string* name(int position) const;  // nullptr when out of range
    size_t size() const { return order_.size(); }
    const std::vector<std::string>& names() const { return order_; }

private:
    std::vector<std::string> order_;
};

}  // namespace engine
