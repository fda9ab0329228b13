#pragma once
#include <string>

namespace engine {

// Small UTF-8 helpers: texts are counted in characters (code points) where a learner sees them.
size_t utf8Length(const std::string& s);
std::string utf8Prefix(const std::string& s, size_t characters);
std::string utf8DropLast(const std::string& s);

}  // namespace engine
