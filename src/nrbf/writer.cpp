/*
 * Turns an object into one NRBF byte stream that has a single class record as its root. The whole
 * object is checked before the first byte is produced, so bad input ends in an exception and the
 * encoding steps can rely on matching counts, kinds and UTF-8. Bytes are then appended strictly
 * front to back: header, library, class description, values, end marker. Records refer to each
 * other by object id, so the ids in the constants below must agree wherever they appear.
 */
#include "nrbf/writer.h"

#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

#include "nrbf/encoding.h"
#include "nrbf/kinds.h"

namespace nrbf {

namespace {

// Written in the header and again in the class record; the two must match, because the header
// names its root by this id.
constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kHeaderId = -1;
constexpr std::int32_t kLibraryId = 2;
// String ids start above the root's 1 and the library's 2, so no two records share an id.
constexpr std::int32_t kFirstStringId = 3;

void put(std::vector<std::uint8_t>& out, RecordType type) {
    out.push_back(static_cast<std::uint8_t>(type));
}

// `what` names the offending part in the exception message; the reported byte is an offset within
// `text`, not within the stream.
void requireUtf8(std::string_view text, const std::string& what) {
    if (const auto bad = encoding::firstInvalidUtf8(text)) {
        throw std::invalid_argument("nrbf: " + what + " is not valid UTF-8 (byte " +
                                    std::to_string(*bad) + ")");
    }
}

// Compares the counts first, since the loop below indexes `values` by member position.
void check(const Object& object) {
    const ClassDescription& description = object.description;
    if (object.values.size() != description.members.size()) {
        throw std::invalid_argument("nrbf: " + std::to_string(object.values.size()) +
                                    " values for " + std::to_string(description.members.size()) +
                                    " members of '" + description.className + "'");
    }
    // The format stores the member count as a signed 32-bit integer, so a larger count would not
    // survive the cast in write().
    if (description.members.size() >
        static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        throw std::invalid_argument("nrbf: too many members");
    }
    requireUtf8(description.className, "the class name");
    requireUtf8(description.libraryName, "the library name");
    for (std::size_t i = 0; i < description.members.size(); ++i) {
        const Member& member = description.members[i];
        const Value& value = object.values[i];
        requireUtf8(member.name, "a member name");
        if (!kindInfo(member.kind).holds(value)) {
            throw std::invalid_argument("nrbf: the value of member '" + member.name +
                                        "' is not of kind " + kindName(member.kind));
        }
        // Only a present text has bytes to check; an absent one is written as a null record, and
        // other kinds make get_if return null.
        if (const auto* text = std::get_if<Text>(&value); text != nullptr && text->has_value()) {
            requireUtf8(**text, "the text of member '" + member.name + "'");
        }
    }
}

}  // namespace

std::vector<std::uint8_t> write(const Object& object) {
    check(object);
    const ClassDescription& description = object.description;
    std::vector<std::uint8_t> out;

    put(out, RecordType::SerializedStreamHeader);
    encoding::appendInt32(out, kRootId);
    encoding::appendInt32(out, kHeaderId);
    encoding::appendInt32(out, 1);  // major version
    encoding::appendInt32(out, 0);  // minor version

    put(out, RecordType::BinaryLibrary);
    encoding::appendInt32(out, kLibraryId);
    encoding::appendLengthPrefixed(out, description.libraryName);

    put(out, RecordType::ClassWithMembersAndTypes);
    encoding::appendInt32(out, kRootId);
    encoding::appendLengthPrefixed(out, description.className);
    encoding::appendInt32(out, static_cast<std::int32_t>(description.members.size()));
    // The class record holds its member data as separate runs, hence three loops: all names, then
    // one type byte per member, then the extra type information.
    for (const Member& member : description.members) {
        encoding::appendLengthPrefixed(out, member.name);
    }
    for (const Member& member : description.members) {
        out.push_back(static_cast<std::uint8_t>(kindInfo(member.kind).binaryType));
    }
    // Only primitive members have an extra byte here. For members text, Int32, Boolean this run
    // holds two bytes, not three.
    for (const Member& member : description.members) {
        const KindInfo& info = kindInfo(member.kind);
        if (info.binaryType == BinaryType::Primitive) {
            out.push_back(static_cast<std::uint8_t>(info.primitiveType));
        }
    }
    // Closes the class record by pointing to the library record written above.
    encoding::appendInt32(out, kLibraryId);

    // Texts already written, by content, with the object id of their string record.
    // The keys view the object's own strings, which outlive this function's use of them.
    std::unordered_map<std::string_view, std::int32_t> written;
    // Advances only when a string record is written. Texts "a", "b", "a" give record 3, record 4
    // and a reference to 3, and a further new text gets 5.
    std::int32_t nextId = kFirstStringId;
    for (std::size_t i = 0; i < description.members.size(); ++i) {
        const KindInfo& info = kindInfo(description.members[i].kind);
        const Value& value = object.values[i];
        if (info.binaryType == BinaryType::Primitive) {
            // Primitive values stand in the stream without a record type byte. The buffer grows
            // first and data() is taken afterwards, because resize may move the storage.
            const std::size_t at = out.size();
            out.resize(at + info.inlineSize);
            info.encode(value, out.data() + at);
            continue;
        }
        // check() has already confirmed the kind, so std::get finds a Text here. An empty but
        // present text still gets a string record or a reference, not a null.
        const Text& text = std::get<Text>(value);
        if (!text) {
            put(out, RecordType::ObjectNull);
            continue;
        }
        if (const auto earlier = written.find(*text); earlier != written.end()) {
            put(out, RecordType::MemberReference);
            encoding::appendInt32(out, earlier->second);
            continue;
        }
        put(out, RecordType::BinaryObjectString);
        encoding::appendInt32(out, nextId);
        encoding::appendLengthPrefixed(out, *text);
        written.emplace(*text, nextId);
        ++nextId;
    }

    put(out, RecordType::MessageEnd);
    return out;
}

}  // namespace nrbf
