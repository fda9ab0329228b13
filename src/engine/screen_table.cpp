/*
 * Converts between screen names and positions by linear search and bounds-checked indexing; a
 * duplicated name resolves to its first position.
 */
#include "engine/screen_table.h"

namespace engine {

int ScreenTable::position(const std::string& name) const {
    for (size_t i = 0; i < order_.size(); ++i)
        if (order_[i] == name) return int(i);
    return -1;
}

const std::string* ScreenTable::name(int position) const {
    if (position < 0 || position >= int(order_.size())) return nullptr;
    return &order_[size_t(position)];
}

}  // namespace engine
