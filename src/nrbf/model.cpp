/*
 * Compares, searches and default-fills the object model, and puts the first difference between two
 * class shapes into words. The values of an Object lie parallel to description.members, so a
 * lookup by name goes through indexOf() to a position and then into values.
 */
#include "nrbf/model.h"

#include <algorithm>

#include "nrbf/kinds.h"

namespace nrbf {

bool operator==(const Member& a, const Member& b) { return a.name == b.name && a.kind == b.kind; }

bool operator==(const ClassDescription& a, const ClassDescription& b) {
    return a.className == b.className && a.libraryName == b.libraryName && a.members == b.members;
}

bool operator==(const Object& a, const Object& b) {
    // Values compare by alternative and then by content, so an absent text does not equal an empty
    // one.
    return a.description == b.description && a.values == b.values;
}

std::optional<std::size_t> ClassDescription::indexOf(std::string_view member) const {
    // The comparison is exact, case included, and the first of several equal names wins.
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (members[i].name == member) {
            return i;
        }
    }
    return std::nullopt;
}

Object Object::withDefaults(ClassDescription description) {
    Object object;
    object.values.reserve(description.members.size());
    for (const Member& member : description.members) {
        object.values.push_back(kindInfo(member.kind).makeDefault());
    }
    // Moved last, because the loop above still reads the members.
    object.description = std::move(description);
    return object;
}

const Value* Object::find(std::string_view member) const {
    const auto index = description.indexOf(member);
    // Both vectors are public and may differ in length; a member without a value gives nullptr.
    return index && *index < values.size() ? &values[*index] : nullptr;
}

Value* Object::find(std::string_view member) {
    const auto index = description.indexOf(member);
    return index && *index < values.size() ? &values[*index] : nullptr;
}

std::optional<std::string> shapeMismatch(const ClassDescription& actual,
                                         const ClassDescription& expected) {
    if (actual.className != expected.className) {
        return "the stream holds class '" + actual.className + "', expected '" +
               expected.className + "'";
    }
    // Pairs are compared before the counts, so the message names the first member that differs.
    // Members A, B against A, C, D report member 2, not the count.
    const std::size_t common = std::min(actual.members.size(), expected.members.size());
    for (std::size_t i = 0; i < common; ++i) {
        const Member& got = actual.members[i];
        const Member& want = expected.members[i];
        if (got.name != want.name) {
            return "member " + std::to_string(i + 1) + " is '" + got.name + "', expected '" +
                   want.name + "'";
        }
        if (got.kind != want.kind) {
            return "member '" + got.name + "' is " + kindName(got.kind) + ", expected " +
                   kindName(want.kind);
        }
    }
    if (actual.members.size() != expected.members.size()) {
        return "class '" + actual.className + "' has " + std::to_string(actual.members.size()) +
               " members, expected " + std::to_string(expected.members.size());
    }
    return std::nullopt;
}

}  // namespace nrbf
