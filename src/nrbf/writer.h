#pragma once
#include <cstdint>
#include <vector>

#include "nrbf/model.h"

namespace nrbf {

// Writes `object` as one complete stream: header (root object 1), library
// record 2, the class-with-members-and-types record for object 1, the member
// values in member order, and MessageEnd.
//
// Each text is written as a string record with the next free object id (3, 4,
// ...), except that a text equal to one already written in this stream becomes
// a reference back to that earlier record; an absent text is a null record.
//
// Throws std::invalid_argument when the values do not match the description
// (count or kinds) or a text or name is not valid UTF-8.
std::vector<std::uint8_t> write(const Object& object);

}  // namespace nrbf
