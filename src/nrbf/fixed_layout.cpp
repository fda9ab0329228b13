/*
 * Writes and reads the stream of one class by copying or comparing two byte blocks prepared in the
 * constructor, with the library name between them and the member values after them. write() checks
 * its input first, extends the output by an upper bound, fills it through a pointer and trims it.
 * read() walks the same order with a position and bounds checks, and gives views into the input.
 * Both count string record ids upwards from 3, and references are matched by those ids. Neither
 * changes the layout object.
 */
#include "nrbf/fixed_layout.h"

#include <cstring>
#include <limits>
#include <stdexcept>

#include "nrbf/encoding.h"
#include "nrbf/kinds.h"
#include "nrbf/limits.h"

namespace nrbf {

namespace {

// The ids write() gives: the root object, the header's id, the library, the first string.
constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kHeaderId = -1;
constexpr std::int32_t kLibraryId = 2;
constexpr std::int32_t kFirstStringId = 3;

constexpr auto code(RecordType type) { return static_cast<std::uint8_t>(type); }

// Names are checked once, at construction, so write() has to check only the library name and the
// texts.
void requireUtf8(std::string_view text) {
    if (encoding::firstInvalidUtf8(text)) {
        throw std::invalid_argument("nrbf: a name of the fixed layout is not valid UTF-8");
    }
}

// Reads a length prefix and the text after it within [data + pos, data + size) the
// way the reader does; false when the reader would refuse it.
bool loadText(const std::uint8_t* data, std::size_t size, std::size_t& pos, std::string_view& text) {
    std::uint64_t length = 0;
    if (encoding::loadLengthPrefix(data, size, pos, length) != encoding::LengthPrefix::Read) return false;
    // The length is compared with what is left after the prefix instead of being added to pos, so
    // a huge value cannot wrap around. With 10 bytes left, a length of 10 is taken and 11 is
    // refused.
    if (length > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()) || length > size - pos) {
        return false;
    }
    text = std::string_view(reinterpret_cast<const char*>(data + pos), static_cast<std::size_t>(length));
    pos += static_cast<std::size_t>(length);
    return !encoding::firstInvalidUtf8(text);
}

}  // namespace

// header_ stops right after the library id because the library name differs per stream;
// classRecord_ starts with the record that follows that name.
FixedLayout::FixedLayout(const ClassDescription& description) {
    requireUtf8(description.className);
    header_.push_back(code(RecordType::SerializedStreamHeader));
    encoding::appendInt32(header_, kRootId);
    encoding::appendInt32(header_, kHeaderId);
    encoding::appendInt32(header_, 1);  // major version
    encoding::appendInt32(header_, 0);  // minor version
    header_.push_back(code(RecordType::BinaryLibrary));
    encoding::appendInt32(header_, kLibraryId);

    classRecord_.push_back(code(RecordType::ClassWithMembersAndTypes));
    encoding::appendInt32(classRecord_, kRootId);
    encoding::appendLengthPrefixed(classRecord_, description.className);
    encoding::appendInt32(classRecord_, static_cast<std::int32_t>(description.members.size()));
    // Names, binary types and primitive types are separate runs in the class record, hence three
    // passes over the members. kinds_ keeps member order, by which write() and read() pair values
    // with kinds.
    for (const Member& member : description.members) {
        requireUtf8(member.name);
        encoding::appendLengthPrefixed(classRecord_, member.name);
        kinds_.push_back(member.kind);
    }
    for (const Member& member : description.members) {
        classRecord_.push_back(static_cast<std::uint8_t>(kindInfo(member.kind).binaryType));
    }
    for (const Member& member : description.members) {
        const KindInfo& info = kindInfo(member.kind);
        // Members String, Int32, Boolean give the type bytes 1, 0, 0 and then the primitive codes
        // 8 and 1; the String has no entry in this run. fixedValueBytes_ becomes 4 + 1 = 5.
        if (info.binaryType == BinaryType::Primitive) {
            classRecord_.push_back(static_cast<std::uint8_t>(info.primitiveType));
            fixedValueBytes_ += info.inlineSize;
        }
    }
    encoding::appendInt32(classRecord_, kLibraryId);
}

bool FixedLayout::write(std::string_view library, std::span<const ValueView> values,
                        std::vector<std::uint8_t>& out) const {
    // Refusals happen here and in the loop below, before out is touched, so a false return leaves
    // it unchanged.
    if (values.size() != kinds_.size() || encoding::firstInvalidUtf8(library) ||
        library.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        return false;
    }
    // The most the stream can take: every text as a string record of its own.
    std::size_t most = header_.size() + encoding::kMaxLengthPrefixBytes + library.size() + classRecord_.size() +
                       fixedValueBytes_ + 1;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (kinds_[i] != MemberKind::String) continue;
        const ValueView& value = values[i];
        if (value.present &&
            (value.text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()) ||
             encoding::firstInvalidUtf8(value.text))) {
            return false;
        }
        // Record type, id, length prefix and text. A null (1 byte) or a reference (5 bytes) takes
        // less, so the bound holds whichever form is written below.
        most += 1 + 4 + encoding::kMaxLengthPrefixBytes + value.text.size();
    }

    // Per member, the id of the string record written for it (0: none).
    thread_local std::vector<std::int32_t> ids;
    // The vector outlives the call, so the ids left from the previous object have to be cleared.
    ids.assign(values.size(), 0);

    const std::size_t start = out.size();
    out.resize(start + most);
    // Taken after the resize, which may move the buffer.
    std::uint8_t* p = out.data() + start;
    std::memcpy(p, header_.data(), header_.size());
    p += header_.size();
    p += encoding::storeLengthPrefix(p, library.size());
    std::memcpy(p, library.data(), library.size());
    p += library.size();
    std::memcpy(p, classRecord_.data(), classRecord_.size());
    p += classRecord_.size();

    std::int32_t nextId = kFirstStringId;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const ValueView& value = values[i];
        switch (kinds_[i]) {
        case MemberKind::Int32:
            encoding::storeInt32(p, value.number);
            p += 4;
            continue;
        case MemberKind::Boolean:
            *p++ = encoding::booleanByte(value.number != 0);
            continue;
        case MemberKind::String:
            break;
        }
        if (!value.present) {
            *p++ = code(RecordType::ObjectNull);
            continue;
        }
        // A text equal to one written before refers back to its record; the first
        // member with that text is the one that has the record.
        std::int32_t earlier = 0;
        // Members without a string record of their own have id 0 and are passed over. Texts "a",
        // "b", "a" give the ids 3, 4, 0, and the third member becomes a reference to 3.
        for (std::size_t j = 0; j < i && earlier == 0; ++j) {
            if (ids[j] != 0 && values[j].text == value.text) earlier = ids[j];
        }
        if (earlier != 0) {
            *p++ = code(RecordType::MemberReference);
            encoding::storeInt32(p, earlier);
            p += 4;
            continue;
        }
        *p++ = code(RecordType::BinaryObjectString);
        encoding::storeInt32(p, nextId);
        p += 4;
        ids[i] = nextId++;
        p += encoding::storeLengthPrefix(p, value.text.size());
        std::memcpy(p, value.text.data(), value.text.size());
        p += value.text.size();
    }
    *p++ = code(RecordType::MessageEnd);
    // Cuts off the unused tail of the upper bound.
    out.resize(static_cast<std::size_t>(p - out.data()));
    return true;
}

bool FixedLayout::read(const std::uint8_t* data, std::size_t size, std::span<ValueView> values,
                       std::string_view& library) const {
    if (data == nullptr || values.size() != kinds_.size() || size < header_.size() ||
        std::memcmp(data, header_.data(), header_.size()) != 0) {
        return false;
    }
    std::size_t pos = header_.size();
    if (!loadText(data, size, pos, library)) return false;
    // A byte-for-byte match settles the member count, names, types and ids at once, so the loop
    // below can go by kinds_ alone.
    if (size - pos < classRecord_.size() || std::memcmp(data + pos, classRecord_.data(), classRecord_.size()) != 0) {
        return false;
    }
    pos += classRecord_.size();

    // The reader's bound on the texts it hands out (a reference copies its text again).
    std::size_t budget = limits::textBudgetFor(size);
    std::int32_t nextId = kFirstStringId;
    for (std::size_t i = 0; i < values.size(); ++i) {
        ValueView& value = values[i];
        // Clears what the caller left in the slot: the exit for a null relies on present being
        // false, and the search below on recordId being 0 for members without a record.
        value = ValueView{};
        switch (kinds_[i]) {
        case MemberKind::Int32:
            if (size - pos < 4) return false;
            value.number = encoding::loadInt32(data + pos);
            pos += 4;
            continue;
        case MemberKind::Boolean:
            if (size - pos < 1) return false;
            value.number = encoding::loadBoolean(data[pos++]) ? 1 : 0;
            continue;
        case MemberKind::String:
            break;
        }
        if (size - pos < 1) return false;
        const std::uint8_t record = data[pos++];
        if (record == code(RecordType::ObjectNull)) continue;
        if (size - pos < 4) return false;
        const std::int32_t id = encoding::loadInt32(data + pos);
        pos += 4;
        if (record == code(RecordType::BinaryObjectString)) {
            // String records must be numbered 3, 4, 5 in stream order, as write() does it.
            if (id != nextId) return false;
            ++nextId;
            if (!loadText(data, size, pos, value.text)) return false;
            value.recordId = id;
        } else if (record == code(RecordType::MemberReference)) {
            // Only back to a string record of an earlier member.
            if (id < kFirstStringId || id >= nextId) return false;
            const ValueView* earlier = nullptr;
            for (std::size_t j = 0; j < i && earlier == nullptr; ++j) {
                // A member filled by a reference keeps recordId 0, so the search ends at the
                // member that carried the record.
                if (values[j].recordId == id) earlier = &values[j];
            }
            if (earlier == nullptr) return false;
            value.text = earlier->text;
        } else {
            return false;
        }
        // A text reached by reference counts again: three members sharing one 1,000-byte text use
        // 3,000 bytes of the budget.
        if (value.text.size() > budget) return false;
        budget -= value.text.size();
        value.present = true;
    }
    // Bytes after the MessageEnd record are not looked at.
    return pos < size && data[pos] == code(RecordType::MessageEnd);
}

}  // namespace nrbf
