/*
 * Parses one serialised object from a byte buffer in a single forward pass and returns it, or an
 * error with the byte offset where reading failed. readWith() runs a Reader, whose run() takes the
 * header and then one top-level record after another; class and array records read their values,
 * which may hold further records, so these methods call each other recursively. Only values of the
 * root object are kept. Nested objects and arrays are walked to move the position on and to
 * register their ids. The methods share the position, the id tables and the collected texts, and a
 * fault leaves them by a Failure exception.
 */
#include "nrbf/reader.h"

#include <algorithm>
#include <deque>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "nrbf/encoding.h"
#include "nrbf/kinds.h"
#include "nrbf/limits.h"

namespace nrbf {

// Gives for example "negative array length -1 (at byte 40)".
std::string Error::describe() const {
    return message + " (at byte " + std::to_string(offset) + ")";
}

namespace {

// Thrown inside the reader only; read() turns it into an Error.
struct Failure {
    std::string message;
    // Counted from the start of the input, not from the record being read.
    std::size_t offset;
};

// Objects and arrays written inside member values nest; deeper streams are
// refused rather than read with an unbounded stack.
constexpr std::size_t kMaxNesting = 32;

using limits::textBudgetFor;

// The high half of the byte picks the first digit, the low half the second: 0x2A gives digits[2]
// and digits[10], "0x2A".
std::string hexByte(std::uint8_t code) {
    const char* digits = "0123456789ABCDEF";
    return std::string("0x") + digits[code >> 4] + digits[code & 0x0F];
}

// "record BinaryLibrary (0x0C)" or "unknown record type 0x42".
std::string describeRecord(std::uint8_t code) {
    // Codes 18 to 20 and those from 23 up have no name and fall through to the message for unknown
    // types.
    if (const char* name = recordTypeName(code)) {
        return std::string("record ") + name + " (" + hexByte(code) + ")";
    }
    return "unknown record type " + hexByte(code);
}

// "binary type Object (2)" or "unknown binary type 9".
std::string describeCode(const char* name, const char* what, std::uint8_t code) {
    if (name != nullptr) {
        return std::string(what) + " " + name + " (" + std::to_string(code) + ")";
    }
    return std::string("unknown ") + what + " " + std::to_string(code);
}

std::string primitiveName(std::uint8_t code) {
    return describeCode(primitiveTypeName(code), "primitive type", code);
}

bool isRecord(std::uint8_t code, RecordType type) { return code == static_cast<std::uint8_t>(type); }

// Relies on the five class record types having the adjacent codes 1 to 5.
bool isClassRecord(std::uint8_t code) {
    return code >= static_cast<std::uint8_t>(RecordType::ClassWithId) &&
           code <= static_cast<std::uint8_t>(RecordType::ClassWithMembersAndTypes);
}

bool isArrayRecord(std::uint8_t code) {
    return isRecord(code, RecordType::BinaryArray) || isRecord(code, RecordType::ArraySinglePrimitive) ||
           isRecord(code, RecordType::ArraySingleObject) || isRecord(code, RecordType::ArraySingleString);
}

constexpr auto kPrimitive = static_cast<std::uint8_t>(BinaryType::Primitive);
constexpr auto kString = static_cast<std::uint8_t>(BinaryType::String);
constexpr auto kObject = static_cast<std::uint8_t>(BinaryType::Object);

// A member as a class record describes it.
struct MemberType {
    std::string name;
    // Stays in place for a member whose type the stream leaves out and the target does not know;
    // its value is then read as a record.
    std::uint8_t binaryType = kObject;
    std::uint8_t primitive = 0;  // for Primitive and PrimitiveArray
};

// Outlives the record it came from, because a later ClassWithId record names an earlier object
// instead of repeating the members.
struct ClassLayout {
    std::string className;
    std::vector<MemberType> members;
};

// Where a value is, for messages: a member of a class record or an element of an array.
struct Where {
    // Not owned; it points at a name inside layouts_. When it is nullptr, the array and element
    // fields say where the value is.
    const std::string* member = nullptr;
    bool text = false;  // a text member of the root object
    std::int32_t array = 0;
    std::size_t element = 0;

    // Callers pass false where the message already speaks of a text or of nulls, which drops the
    // leading "text ".
    std::string describe(bool sayText = true) const {
        if (member != nullptr) {
            return std::string(text && sayText ? "text " : "") + "member '" + *member + "'";
        }
        return "element " + std::to_string(element) + " of array " + std::to_string(array);
    }
};

// What one value amounted to.
struct Found {
    enum class What : std::uint8_t { Text, Null, NullRun, Reference, Primitive, Object };
    What what = What::Null;
    std::size_t at = 0;       // where the value (or its record) starts
    std::size_t text = 0;     // Text: index into the reader's texts
    std::int32_t id = 0;      // Reference (not defined yet) and Object
    std::size_t count = 1;    // NullRun
    std::size_t countAt = 0;  // NullRun
    std::uint8_t primitive = 0;
    std::uint64_t bits = 0;   // Primitive: the value's bytes, little-endian, zero-filled
};

// Good for one run: the position only moves forward and run() moves the root out. The input and
// the target are kept as pointers, so both must outlive the reader.
class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size, const ClassDescription* target)
        : data_(data), size_(size), textBudget_(textBudgetFor(size)), target_(target) {}

    Object run() {
        rootId_ = header();
        for (;;) {
            // Kept before the type byte is consumed, so that errors and the id tables name the
            // start of the record.
            const std::size_t at = pos_;
            if (pos_ == size_) {
                fail(at, rootSeen_ ? "input ends without a MessageEnd record"
                                   : "input ends where a library record or the class record should be");
            }
            const std::uint8_t code = data_[pos_++];
            if (isRecord(code, RecordType::MessageEnd)) {
                // The root must have been seen first, so a stream of header and MessageEnd alone
                // is an error and not an empty object.
                if (!rootSeen_) {
                    unexpected(at, code, "a library record or the class record");
                }
                break;
            }
            if (isRecord(code, RecordType::BinaryLibrary)) {
                library(at);
            } else if (isRecord(code, RecordType::BinaryObjectString)) {
                stringRecord(at, true);
            } else if (isClassRecord(code)) {
                // The first class record at this level becomes the root. Later ones are read for
                // their ids and checks, and their values are dropped.
                classRecord(at, code, 0, !rootSeen_);
            } else if (isArrayRecord(code) && rootSeen_) {
                arrayRecord(at, code, 0, true);
            } else {
                unexpected(at, code, rootSeen_ ? "the MessageEnd record or a record of its own"
                                               : "a library record or the class record");
            }
        }
        // Each entry still here was referred to but never defined. The map has no useful order, so
        // the smallest offset is searched for, and the error names the earliest such reference.
        if (!forward_.empty()) {
            auto first = forward_.begin();
            for (auto it = forward_.begin(); it != forward_.end(); ++it) {
                if (it->second < first->second) first = it;
            }
            fail(first->second, "reference to id " + std::to_string(first->first) +
                                    ", which no record of the stream defines");
        }
        // A member is not moved by a plain return, hence the explicit move that avoids copying the
        // object.
        return std::move(root_);
    }

    // After a successful run this is one past the MessageEnd record. After a failure it is where
    // reading stopped, which can differ from the offset in the error.
    std::size_t position() const { return pos_; }

private:
    enum class Holder : std::uint8_t { Class, Array, String };

    // What an object id was given to, where that record starts, whether it is a
    // record of its own (not a member value) and, for strings, its text's index.
    struct Defined {
        Holder holder;
        std::size_t offset;
        // Has a meaning for strings only; classes and arrays store 0.
        std::size_t text;
        bool topLevel;
    };
    struct Library {
        std::size_t offset;
        std::size_t text;
    };

    const std::uint8_t* data_;
    std::size_t size_;
    // Never goes past size_: each advance is preceded by a check of the bytes left, and
    // remaining() depends on that to avoid a wrapped subtraction.
    std::size_t pos_ = 0;
    std::size_t textBudget_;
    const ClassDescription* target_;  // nullptr: the root keeps the stream's members

    std::int32_t rootId_ = 0;
    // Set in startRoot(), once the root's members are known and before its values are read.
    bool rootSeen_ = false;
    Object root_;
    ClassDescription streamShape_;  // the root's members when there is no target
    // The keys are views of the names in the target description, which stays alive for the whole
    // read.
    std::unordered_map<std::string_view, std::size_t> targetIndex_;

    // Kept apart from objects_, so a library and an object may have the same id.
    std::unordered_map<std::int32_t, Library> libraries_;  // ids of their own
    std::unordered_map<std::int32_t, Defined> objects_;
    std::unordered_map<std::int32_t, std::size_t> layoutOf_;  // object id -> index in layouts_
    std::deque<ClassLayout> layouts_;  // a deque: references stay valid as it grows
    // Referred to by index, as a growing vector may move its strings. A text replaced under the
    // same id stays here, so indices handed out before remain valid.
    std::vector<std::string> texts_;
    // Ids referred to before any record defined them, with the first such reference.
    std::unordered_map<std::int32_t, std::size_t> forward_;
    // Root text members waiting for a string record of their own that comes later.
    std::unordered_multimap<std::int32_t, std::size_t> waitingById_;
    std::vector<std::int32_t> waiting_;  // per root member: the id it waits for, or 0

    // The offset comes from the caller because the position has often moved past the faulty bytes.
    [[noreturn]] static void fail(std::size_t at, std::string message) {
        throw Failure{std::move(message), at};
    }

    [[noreturn]] static void unexpected(std::size_t at, std::uint8_t code,
                                        const std::string& expected) {
        fail(at, "found " + describeRecord(code) + " where " + expected + " should be");
    }

    std::size_t remaining() const { return size_ - pos_; }

    void need(std::size_t count, const char* what) const {
        // Compares with the bytes left rather than adding to the position, so a large count cannot
        // overflow.
        if (remaining() < count) {
            fail(pos_, std::string("input ends inside ") + what);
        }
    }

    // Same test as need(), but the description is built only on failure, which spares building a
    // string for each value.
    void needFor(std::size_t count, const Where& where) const {
        if (remaining() < count) {
            fail(pos_, "input ends inside the value of " + where.describe());
        }
    }

    std::uint8_t byte(const char* what) {
        need(1, what);
        return data_[pos_++];
    }

    std::int32_t int32(const char* what) {
        need(4, what);
        const std::int32_t value = encoding::loadInt32(data_ + pos_);
        pos_ += 4;
        return value;
    }

    // A count that the bytes left must be able to hold at `perItem` bytes each.
    std::size_t count(const char* what, std::size_t perItem) {
        const std::size_t at = pos_;
        const std::int32_t value = int32(what);
        if (value < 0) {
            fail(at, std::string("negative ") + what + " " + std::to_string(value));
        }
        // Division avoids an overflowing product: with 10 bytes left and 2 per item, 5 is taken
        // and 6 refused. Callers size containers by the result, so a false count must not get
        // through. A perItem of 0 skips the test, for arrays whose elements can be covered by a
        // short run of nulls.
        if (perItem != 0 && static_cast<std::size_t>(value) > remaining() / perItem) {
            fail(at, std::string(what) + " " + std::to_string(value) + " is more than the " +
                         std::to_string(remaining()) + " bytes left can hold");
        }
        return static_cast<std::size_t>(value);
    }

    // A length-prefixed UTF-8 text; `what` (and `where`, when given) name it in messages.
    std::string lengthPrefixed(const std::string& whatText, const Where* where = nullptr) {
        const std::size_t start = pos_;
        // A lambda, so the wording is put together only when a message needs it.
        const auto what = [&] { return where != nullptr ? whatText + " of " + where->describe(false) : whatText; };
        std::uint64_t length = 0;
        switch (encoding::loadLengthPrefix(data_, size_, pos_, length)) {
        case encoding::LengthPrefix::TooLong:
            fail(start, "the length prefix of " + what() + " is longer than " +
                            std::to_string(encoding::kMaxLengthPrefixBytes) + " bytes");
        case encoding::LengthPrefix::EndsInside:
            fail(start, "input ends inside the length prefix of " + what());
        case encoding::LengthPrefix::Read:
            break;
        }
        if (length > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
            fail(start, "the length " + std::to_string(length) + " of " + what() +
                            " is larger than the format allows");
        }
        // Tested before the string is built, so a false length causes neither a large allocation
        // nor a read past the input.
        if (length > remaining()) {
            fail(start, "the length " + std::to_string(length) + " of " + what() + " is more than the " +
                            std::to_string(remaining()) + " bytes left");
        }
        const std::size_t textStart = pos_;
        std::string text(reinterpret_cast<const char*>(data_ + pos_), static_cast<std::size_t>(length));
        pos_ += static_cast<std::size_t>(length);
        if (const auto bad = encoding::firstInvalidUtf8(text)) {
            // The check gives an offset within the text; adding textStart turns it into one within
            // the input.
            fail(textStart + *bad, what() + " is not valid UTF-8");
        }
        return text;
    }

    static std::string holderName(Holder holder) {
        switch (holder) {
        case Holder::Class: return "the class record";
        case Holder::Array: return "an array record";
        case Holder::String: return "a string record";
        }
        return "a record";
    }

    // The id must be in objects_ or libraries_, since the second lookup is used without a test.
    // Both callers make sure of that first.
    std::string describeDefined(std::int32_t id) const {
        if (const auto it = objects_.find(id); it != objects_.end()) {
            return holderName(it->second.holder) + " at byte " + std::to_string(it->second.offset);
        }
        const auto library = libraries_.find(id);
        return "the library record at byte " + std::to_string(library->second.offset);
    }

    // Charged when a text is copied into a root member, not when it is parsed. For an input of
    // 1,000 bytes the total is 16,777,216 + 64,000 = 16,841,216 bytes. The test comes before the
    // subtraction, so the unsigned budget cannot wrap.
    void spendText(std::size_t bytes, std::size_t at) {
        if (bytes > textBudget_) {
            fail(at, "the texts of this stream would take more than " +
                         std::to_string(textBudgetFor(size_)) + " bytes");
        }
        textBudget_ -= bytes;
    }

    std::int32_t header() {
        if (pos_ == size_) {
            fail(0, "input ends where the serialization header should be");
        }
        const std::uint8_t code = data_[pos_++];
        if (!isRecord(code, RecordType::SerializedStreamHeader)) {
            unexpected(0, code, "the serialization header");
        }
        const std::int32_t rootId = int32("the root id of the header");
        // Read to move past it; the value is not checked.
        int32("the header id");
        const std::size_t versionAt = pos_;
        const std::int32_t major = int32("the major version of the header");
        const std::int32_t minor = int32("the minor version of the header");
        // The platform's reader checks the major version only.
        if (major != 1) {
            fail(versionAt, "unsupported format version " + std::to_string(major) + "." +
                                std::to_string(minor) + " (only major version 1 is known)");
        }
        return rootId;
    }

    void library(std::size_t recordAt) {
        const std::size_t idAt = pos_;
        const std::int32_t id = int32("the id of a library record");
        // The entry takes the index the name is about to get. That holds because nothing is added
        // to texts_ between here and the push_back below.
        const auto [it, fresh] = libraries_.try_emplace(id, Library{recordAt, texts_.size()});
        if (!fresh) {
            fail(idAt, "id " + std::to_string(id) + " was already given to the library record at byte " +
                           std::to_string(it->second.offset));
        }
        texts_.push_back(lengthPrefixed("the library name"));
    }

    // A library id, which must name a library record before it; `subject` names the record holding it.
    const std::string& libraryName(const std::string& subject) {
        const std::size_t at = pos_;
        const std::int32_t id = int32("a library id");
        const auto library = libraries_.find(id);
        if (library == libraries_.end()) {
            fail(at, subject + " names library id " + std::to_string(id) +
                         ", which no earlier library record declares");
        }
        // The reference lasts until texts_ grows, so a caller that needs the name longer has to
        // copy it at once.
        return texts_[library->second.text];
    }

    // A class record or an array takes an id nothing else has. A reference that
    // came earlier may name it only when it is a record of its own.
    void defineObject(std::int32_t id, std::size_t idAt, std::size_t recordAt, Holder holder,
                      bool topLevel) {
        if (id == 0) {
            fail(idAt, "0 is not a valid id");
        }
        // Classes and arrays never replace an existing entry, unlike strings inside member values.
        const auto [it, fresh] = objects_.try_emplace(id, Defined{holder, recordAt, 0, topLevel});
        if (!fresh) {
            fail(idAt, "id " + std::to_string(id) + " was already given to " +
                           holderName(it->second.holder) + " at byte " + std::to_string(it->second.offset));
        }
        settleForward(id, idAt, topLevel, holder);
    }

    // Called whenever an id gets its record, to close references that came before it. For a string
    // of its own, the root members still waiting receive the text now. Example: root member 1
    // refers to id 9 before it exists, so waiting_[1] is 9; when string record 9 arrives,
    // values[1] gets its text and waiting_[1] returns to 0.
    void settleForward(std::int32_t id, std::size_t idAt, bool topLevel, Holder holder) {
        const auto forward = forward_.find(id);
        if (forward == forward_.end()) {
            return;
        }
        if (!topLevel) {
            // The record's type byte sits directly before its id, so idAt - 1 is where the record
            // starts.
            fail(forward->second, "reference to id " + std::to_string(id) +
                                      ", which no earlier record defines: the record of that id at byte " +
                                      std::to_string(idAt - 1) +
                                      " is a member value, and only a record of its own may follow a "
                                      "reference to it");
        }
        forward_.erase(forward);
        const auto [first, last] = waitingById_.equal_range(id);
        for (auto it = first; it != last; ++it) {
            const std::size_t member = it->second;
            if (waiting_[member] != id) {
                continue;  // a later value of that member replaced the reference
            }
            // Only root text members are ever put on the waiting list, so a class or an array
            // cannot satisfy them.
            if (holder != Holder::String) {
                fail(idAt, "text " + memberName(member) + " refers to id " + std::to_string(id) +
                               ", which is " + holderName(holder) + ", not a string");
            }
            waiting_[member] = 0;
            // stringRecord() has entered the id in objects_ before it calls this, so the lookup
            // succeeds.
            const std::string& text = texts_[objects_.at(id).text];
            // Charged per waiting member, as each gets a copy of its own.
            spendText(text.size(), idAt);
            root_.values[member] = textValue(text);
        }
        waitingById_.erase(first, last);
    }

    std::string memberName(std::size_t member) const {
        return "member '" + root_.description.members[member].name + "'";
    }

    // A string record; returns the index of its text.
    std::size_t stringRecord(std::size_t recordAt, bool topLevel, const Where* where = nullptr) {
        const std::size_t idAt = pos_;
        const std::int32_t id = int32("the object id of a string record");
        if (id == 0) {
            fail(idAt, "0 is not a valid id");
        }
        std::string text = where != nullptr ? lengthPrefixed("the text", where)
                                            : lengthPrefixed("the text of a string record");
        // Taken before the push, so it is the position the text ends up at.
        const std::size_t index = texts_.size();
        texts_.push_back(std::move(text));
        const auto [it, fresh] = objects_.try_emplace(id, Defined{Holder::String, recordAt, index, topLevel});
        if (!fresh) {
            // Like the platform's reader: a string inside member values may take the id
            // of an earlier string (later references then name the newer one); a record
            // of its own may not, and no string may take the id of an object.
            if (it->second.holder != Holder::String || topLevel) {
                fail(idAt, "id " + std::to_string(id) + " was already given to " +
                               holderName(it->second.holder) + " at byte " +
                               std::to_string(it->second.offset));
            }
            // Later references find the new text. Members filled from the older string keep
            // theirs, since they hold copies.
            it->second = Defined{Holder::String, recordAt, index, topLevel};
        }
        // Must come after objects_ is up to date, because the waiting members fetch their text
        // through it.
        settleForward(id, idAt, topLevel, Holder::String);
        return index;
    }

    // --- class records -------------------------------------------------------

    static bool memberTypesGiven(std::uint8_t code) {
        return isRecord(code, RecordType::ClassWithMembersAndTypes) ||
               isRecord(code, RecordType::SystemClassWithMembersAndTypes);
    }
    static bool hasLibrary(std::uint8_t code) {
        return isRecord(code, RecordType::ClassWithMembersAndTypes) ||
               isRecord(code, RecordType::ClassWithMembers);
    }

    void classRecord(std::size_t recordAt, std::uint8_t code, std::size_t depth, bool isRoot) {
        const std::size_t idAt = pos_;
        const std::int32_t objectId = int32("the object id of the class record");
        // The id is registered before the members are read, so a value inside the object can refer
        // back to the object itself. Depth 0 means a record of its own.
        defineObject(objectId, idAt, recordAt, Holder::Class, depth == 0);
        if (isRoot && objectId != rootId_) {
            fail(idAt, "the header names object " + std::to_string(rootId_) +
                           " as the root, but the class record is object " + std::to_string(objectId));
        }
        std::size_t layout = 0;
        if (isRecord(code, RecordType::ClassWithId)) {
            const std::size_t metaAt = pos_;
            const std::int32_t metadataId = int32("the metadata id of a ClassWithId record");
            const auto found = layoutOf_.find(metadataId);
            // A root record fails here too: no class record precedes it, so layoutOf_ is still
            // empty. The root therefore always brings its own member list.
            if (found == layoutOf_.end()) {
                fail(metaAt, "the ClassWithId record takes the members of object " +
                                 std::to_string(metadataId) + ", which no earlier class record is");
            }
            layout = found->second;
        } else {
            layout = classLayout(code, isRoot);
        }
        // Entered before the values are read, so that a nested ClassWithId record can take the
        // members of the object around it.
        layoutOf_.emplace(objectId, layout);
        members(layout, depth, isRoot);
    }

    // Reads the class name, members and (when the record has them) member types.
    std::size_t classLayout(std::uint8_t code, bool isRoot) {
        ClassLayout layout;
        const std::size_t nameAt = pos_;
        layout.className = lengthPrefixed("the class name");
        // Checked before the members are read, so a stream of another class is reported as that
        // and not as a fault in its members.
        if (isRoot && target_ != nullptr && layout.className != target_->className) {
            fail(nameAt, "the stream holds class '" + layout.className + "', expected '" +
                             target_->className + "'");
        }
        // Each member takes at least a one-byte name prefix (and a binary type byte
        // when types are given).
        const std::size_t members = count("member count", memberTypesGiven(code) ? 2 : 1);
        layout.members.resize(members);
        for (std::size_t i = 0; i < members; ++i) {
            // Members are numbered from 1 in this message, as the name is not known yet.
            layout.members[i].name = lengthPrefixed("the name of member " + std::to_string(i + 1));
        }
        // Without a target the root's own types decide the shape of the result, so they must be
        // ones that have a MemberKind.
        const bool checkStreamShape = isRoot && target_ == nullptr;
        if (memberTypesGiven(code)) {
            memberTypes(layout, checkStreamShape);
        } else {
            knownMemberTypes(layout, code);
        }
        if (hasLibrary(code)) {
            const std::string& library = libraryName("the class record");
            // Kept in root_ for the moment; startRoot() carries it over when it replaces that
            // object.
            if (isRoot) root_.description.libraryName = library;
        }
        if (isRoot) {
            // Has to run before the move below empties layout.
            startRoot(layout);
        }
        layouts_.push_back(std::move(layout));
        return layouts_.size() - 1;
    }

    // Takes the type codes in one pass and their additional infos in a second, because the stream
    // stores them as two runs. For types 0, 1, 0 the infos that follow are two primitive codes,
    // for the first and third member.
    void memberTypes(ClassLayout& layout, bool checkStreamShape) {
        const auto label = [&](std::size_t i) { return "member '" + layout.members[i].name + "'"; };
        for (std::size_t i = 0; i < layout.members.size(); ++i) {
            const std::size_t at = pos_;
            const std::uint8_t code = byte("the binary type of a member");
            const bool known = code <= static_cast<std::uint8_t>(BinaryType::PrimitiveArray);
            // Codes 0 to 7 are known. For a root without a target, only Primitive and String get
            // through, since the other types have no row in the kind table.
            if (!known || (checkStreamShape && code != kPrimitive && kindForBinaryType(code) == nullptr)) {
                fail(at, label(i) + " has " + describeCode(binaryTypeName(code), "binary type", code) +
                             ", which is not supported");
            }
            layout.members[i].binaryType = code;
        }
        // The additional infos follow in member order, for the binary types that have one.
        for (std::size_t i = 0; i < layout.members.size(); ++i) {
            MemberType& member = layout.members[i];
            const std::size_t at = pos_;
            switch (static_cast<BinaryType>(member.binaryType)) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray: {
                const std::uint8_t code = byte("the primitive type of a member");
                // For a root without a target the primitive must be Int32 or Boolean. Elsewhere it
                // is enough that the reader can tell how long a value is, so Char and Decimal pass
                // as well.
                const bool usable = member.binaryType == kPrimitive && checkStreamShape
                                        ? kindForPrimitiveType(code) != nullptr
                                        : primitiveWidth(code) != 0;
                if (!usable) {
                    fail(at, label(i) + " has " + primitiveName(code) + ", which is not supported");
                }
                member.primitive = code;
                break;
            }
            case BinaryType::SystemClass:
                // The name is read for its length and its UTF-8 check and then dropped.
                lengthPrefixed("the class name of " + label(i));
                break;
            case BinaryType::Class:
                lengthPrefixed("the class name of " + label(i));
                // Called for its check that the library was declared; the name it returns is not
                // needed.
                libraryName("the class of " + label(i));
                break;
            default:
                break;
            }
        }
    }

    // A record without member types: only the members of the class the caller
    // knows can be read. A member that class lacks is read as an object, as the
    // platform's reader does.
    void knownMemberTypes(ClassLayout& layout, std::uint8_t code) {
        // Nested objects come through here too and need the target's class name as well, since no
        // other member list is at hand.
        if (target_ == nullptr || layout.className != target_->className) {
            fail(pos_, describeRecord(code) + " for class '" + layout.className +
                           "' carries no member types, and the members of that class are not known here");
        }
        for (MemberType& member : layout.members) {
            const auto index = target_->indexOf(member.name);
            if (!index) {
                // Leaves binaryType at its default, Object.
                continue;
            }
            const KindInfo& info = kindInfo(target_->members[*index].kind);
            member.binaryType = static_cast<std::uint8_t>(info.binaryType);
            member.primitive = static_cast<std::uint8_t>(info.primitiveType);
        }
    }

    void startRoot(const ClassLayout& layout) {
        rootSeen_ = true;
        // Saved because both branches below assign a new object to root_, which would lose the
        // library name read from the stream.
        const std::string library = root_.description.libraryName;
        if (target_ == nullptr) {
            streamShape_.className = layout.className;
            for (const MemberType& member : layout.members) {
                const KindInfo* info = member.binaryType == kPrimitive ? kindForPrimitiveType(member.primitive)
                                                                       : kindForBinaryType(member.binaryType);
                // info is not null here: memberTypes() refused types without a kind, and a record
                // without types fails when there is no target.
                streamShape_.members.push_back({member.name, info->kind});
            }
            root_ = Object::withDefaults(std::move(streamShape_));
        } else {
            // Target members the stream does not mention keep these defaults: absent text, 0 or
            // false.
            root_ = Object::withDefaults(*target_);
            for (std::size_t i = 0; i < target_->members.size(); ++i) {
                targetIndex_.emplace(target_->members[i].name, i);
            }
        }
        root_.description.libraryName = library;
        waiting_.assign(root_.values.size(), 0);
    }

    // The root member that stream member `i` fills, or npos.
    std::size_t rootMember(const ClassLayout& layout, std::size_t i) const {
        // The root was built from the stream's own members, so the positions are the same.
        if (target_ == nullptr) {
            return i;
        }
        const auto it = targetIndex_.find(layout.members[i].name);
        // With target members A, B and stream members B, X, A the results are 1, npos, 0. The
        // value of X is still read, to reach the next one, but not stored.
        return it == targetIndex_.end() ? std::string::npos : it->second;
    }

    // Reads the values of one object in stream order. Each step takes one value, or a run of nulls
    // that covers several members at once. For nested objects the target is npos throughout, so
    // their values are parsed and dropped.
    void members(std::size_t layoutIndex, std::size_t depth, bool isRoot) {
        const std::size_t total = layouts_[layoutIndex].members.size();
        std::size_t i = 0;
        while (i < total) {
            // layouts_ may grow while values are read: look the layout up again each time.
            const MemberType& member = layouts_[layoutIndex].members[i];
            const std::size_t target = isRoot ? rootMember(layouts_[layoutIndex], i) : std::string::npos;
            Where where;
            where.member = &member.name;
            where.text = isRoot && target != std::string::npos &&
                         root_.description.members[target].kind == MemberKind::String;
            // Primitive values stand in the stream without a record type byte, so they must not go
            // through value().
            if (member.binaryType == kPrimitive) {
                Found found = primitive(member.primitive, where);
                if (target != std::string::npos) assign(target, found);
                ++i;
                continue;
            }
            const Found found = value(member.binaryType, depth, where);
            if (found.what != Found::What::NullRun) {
                if (target != std::string::npos) assign(target, found);
                ++i;
                continue;
            }
            const std::size_t left = total - i;
            // With 5 members and i at 2, three are left: a run of 3 is taken, a run of 4 refused.
            if (found.count > left) {
                fail(found.countAt, "a run of " + std::to_string(found.count) + " nulls starting at " +
                                        where.describe(false) + " goes past the last member");
            }
            for (std::size_t k = i; k < i + found.count; ++k) {
                const ClassLayout& layout = layouts_[layoutIndex];
                if (layout.members[k].binaryType == kPrimitive) {
                    // A run counts members one by one and cannot skip over a primitive, whose
                    // value has bytes of its own.
                    fail(found.countAt, "a run of " + std::to_string(found.count) + " nulls covers member '" +
                                            layout.members[k].name + "', which is not a text member");
                }
                const std::size_t covered = isRoot ? rootMember(layout, k) : std::string::npos;
                // Covered members are assigned one by one, so an Int32 or Boolean target that the
                // stream declares as an object still gets its error.
                if (covered != std::string::npos) assign(covered, found);
            }
            i += found.count;
        }
    }

    // --- values ----------------------------------------------------------------

    Found primitive(std::uint8_t code, const Where& where) {
        Found found;
        found.what = Found::What::Primitive;
        found.at = pos_;
        found.primitive = code;
        const std::size_t width = primitiveWidth(code);
        if (width == kVariableWidth) {
            if (static_cast<PrimitiveType>(code) == PrimitiveType::Decimal) {
                // Decimal and Char are read to get past them, and bits stays 0. assign() refuses
                // both types, so that 0 never reaches a member.
                lengthPrefixed("the Decimal value of " + where.describe());
            } else {
                charValue();
            }
            return found;
        }
        needFor(width, where);
        for (std::size_t k = 0; k < width; ++k) {
            // Builds the number from the lowest byte up: 2C 01 00 00 gives 0x2C + (0x01 << 8) =
            // 300. The cast comes before the shift because a shift of up to 56 bits needs the
            // wider type.
            found.bits |= static_cast<std::uint64_t>(data_[pos_ + k]) << (8 * k);
        }
        pos_ += width;
        return found;
    }

    // A Char value: one UTF-8 sequence.
    void charValue() {
        const std::size_t at = pos_;
        const std::uint8_t lead = byte("a Char value");
        // The lead byte gives the length: 0x41 is one byte, 0xC3 starts two, 0xE2 three, 0xF0
        // four. Bytes from 0x80 to 0xBF cannot start a character; they count as two and fail the
        // UTF-8 check.
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The lead byte is already consumed, so only the rest of the sequence is asked for.
        need(length - 1, "a Char value");
        const std::string_view sequence(reinterpret_cast<const char*>(data_ + at), length);
        if (encoding::firstInvalidUtf8(sequence)) {
            fail(at, "a Char value is not valid UTF-8");
        }
        pos_ = at + length;
    }

    // The record(s) giving a value of a member or element of a non-primitive binary type.
    Found value(std::uint8_t binaryType, std::size_t depth, const Where& where) {
        Found found;
        // Goes round again only after a library record, which is not a value itself.
        for (;;) {
            const std::size_t at = pos_;
            found.at = at;
            if (pos_ == size_) {
                fail(at, "input ends where the value of " + where.describe() + " should be");
            }
            const std::uint8_t code = data_[pos_++];
            switch (static_cast<RecordType>(code)) {
            case RecordType::BinaryObjectString:
                found.what = Found::What::Text;
                // false marks the string as part of a member value, so it may take over the id of
                // an earlier string but may not settle an earlier reference.
                found.text = stringRecord(at, false, &where);
                return found;
            case RecordType::ObjectNull:
                found.what = Found::What::Null;
                return found;
            case RecordType::ObjectNullMultiple256:
            case RecordType::ObjectNullMultiple: {
                found.what = Found::What::NullRun;
                found.countAt = pos_;
                // The short form holds 1 to 255 in one byte, the long form a signed 32-bit count.
                // The wider type takes both and keeps a negative count visible to the test below.
                const std::int64_t run = isRecord(code, RecordType::ObjectNullMultiple256)
                                             ? byte("the count of a run of nulls")
                                             : int32("the count of a run of nulls");
                // A run of 0 would leave the loops in members() and arrayRecord() at the same
                // position, so it is an error.
                if (run <= 0) {
                    fail(found.countAt, "a run of " + std::to_string(run) + " nulls starting at " +
                                            where.describe(false) + " covers no member");
                }
                found.count = static_cast<std::size_t>(run);
                return found;
            }
            case RecordType::MemberReference:
                reference(found);
                return found;
            default:
                break;
            }
            // A text, a null, a run of nulls or a reference was handled above; a member of type
            // String takes nothing else.
            if (binaryType == kString) {
                unexpected(at, code, "the value of " + where.describe());
            }
            if (isRecord(code, RecordType::BinaryLibrary)) {
                library(at);  // a library may come just before the object that needs it
                continue;
            }
            if (isRecord(code, RecordType::MemberPrimitiveTyped)) {
                const std::size_t typeAt = pos_;
                const std::uint8_t primitiveCode = byte("the primitive type of a typed value");
                if (primitiveWidth(primitiveCode) == 0) {
                    fail(typeAt, where.describe() + " has " + primitiveName(primitiveCode) +
                                     ", which is not supported");
                }
                found = primitive(primitiveCode, where);
                // primitive() returns a fresh Found that starts at the bare value, so the start of
                // the record is put back.
                found.at = at;
                return found;
            }
            if (isClassRecord(code) || isArrayRecord(code)) {
                // Top-level records have depth 0; a value at depth 32 is still read and one at 33
                // refused.
                if (depth + 1 > kMaxNesting) {
                    fail(at, "objects nest more than " + std::to_string(kMaxNesting) + " levels deep");
                }
                // found.id stays 0 for an object written in place, which lets assign() tell it
                // from a reference to an object.
                found.what = Found::What::Object;
                if (isClassRecord(code)) {
                    classRecord(at, code, depth + 1, false);
                } else {
                    arrayRecord(at, code, depth + 1, false);
                }
                return found;
            }
            unexpected(at, code, "the value of " + where.describe());
        }
    }

    void reference(Found& found) {
        const std::size_t idAt = pos_;
        const std::int32_t id = int32("the id of a member reference");
        found.at = idAt;
        found.id = id;
        // A known string counts as a text right away, so assign() does not see whether it came by
        // reference or in place.
        if (const auto target = objects_.find(id); target != objects_.end()) {
            if (target->second.holder == Holder::String) {
                found.what = Found::What::Text;
                found.text = target->second.text;
            } else {
                found.what = Found::What::Object;
            }
            return;
        }
        // Asked after objects_, so where an id names both an object and a library, the object is
        // meant.
        if (libraries_.count(id) != 0) {
            fail(idAt, "reference to id " + std::to_string(id) + ", which is " + describeDefined(id) +
                           ", not a string");
        }
        found.what = Found::What::Reference;
        // Keeps the offset of the first reference when the id is named again before its record
        // comes.
        forward_.try_emplace(id, idAt);
    }

    // Puts a value read from the stream into root member `member`.
    void assign(std::size_t member, const Found& found) {
        const Member& into = root_.description.members[member];
        // A new value ends an older wait of this member; without this, a string arriving later
        // would overwrite it.
        waiting_[member] = 0;
        Value& slot = root_.values[member];
        if (into.kind == MemberKind::String) {
            switch (found.what) {
            case Found::What::Text: {
                // Copied, not moved, because other references may still name this text.
                const std::string& text = texts_[found.text];
                spendText(text.size(), found.at);
                slot = textValue(text);
                return;
            }
            case Found::What::Null:
            case Found::What::NullRun:
                slot = absentText();
                return;
            case Found::What::Reference:
                // The slot is left as it is until the string record comes. If it never does, run()
                // fails on the open reference.
                waiting_[member] = found.id;
                waitingById_.emplace(found.id, member);
                return;
            case Found::What::Object:
                // Separates the two ways to an object: a reference, reported with the record it
                // names, and an object written in place.
                if (found.id != 0 && objects_.count(found.id) != 0) {
                    fail(found.at, "reference to id " + std::to_string(found.id) + ", which is " +
                                       describeDefined(found.id) + ", not a string");
                }
                fail(found.at, "text member '" + into.name + "' holds an object, not a text");
            case Found::What::Primitive:
                fail(found.at, "member '" + into.name + "' is stored as " + primitiveName(found.primitive) +
                                   ", but it is a text");
            }
        }
        if (found.what != Found::What::Primitive) {
            fail(found.at, "member '" + into.name + "' is " + kindName(into.kind) +
                               ", but the stream gives it " +
                               (found.what == Found::What::Object ? "an object"
                                : found.what == Found::What::Text ? "a text"
                                                                  : "no value"));
        }
        if (!isIntegerPrimitive(found.primitive)) {
            fail(found.at, "member '" + into.name + "' is stored as " + primitiveName(found.primitive) +
                               ", which does not convert to " + kindName(into.kind));
        }
        // The platform's reader copies the value's bytes into the field, as many as
        // the field holds: the low byte for a Boolean, the low four for an Int32.
        if (into.kind == MemberKind::Boolean) {
            // Looks at the low byte only, so an Int32 of 256 (bytes 00 01 00 00) is passed on as
            // 0.
            slot = boolValue(encoding::loadBoolean(static_cast<std::uint8_t>(found.bits)));
        } else {
            // Narrower types arrive zero-filled and wider ones lose their upper half: a Byte of
            // 200 gives 200, an Int64 of 4,294,967,298 (2 to the 32nd, plus 2) gives 2.
            slot = int32Value(static_cast<std::int32_t>(static_cast<std::uint32_t>(found.bits)));
        }
    }

    // --- arrays ------------------------------------------------------------------

    void arrayRecord(std::size_t recordAt, std::uint8_t code, std::size_t depth, bool topLevel) {
        const std::size_t idAt = pos_;
        const std::int32_t id = int32("the object id of an array record");
        // Registered before the elements are read, so an element can refer to the array that holds
        // it.
        defineObject(id, idAt, recordAt, Holder::Array, topLevel);
        std::uint8_t elementType = kObject;
        std::uint8_t primitiveCode = 0;
        std::size_t length = 0;
        switch (static_cast<RecordType>(code)) {
        case RecordType::ArraySinglePrimitive:
            // No comparison with the bytes left yet: it depends on the element size for
            // primitives, and elsewhere a few bytes of null run can stand for many elements.
            length = count("array length", 0);
            elementType = kPrimitive;
            primitiveCode = arrayPrimitive();
            break;
        case RecordType::ArraySingleObject:
            length = count("array length", 0);
            break;
        case RecordType::ArraySingleString:
            length = count("array length", 0);
            elementType = kString;
            break;
        default: {  // BinaryArray
            const std::size_t kindAt = pos_;
            const std::uint8_t arrayType = byte("the array type of a BinaryArray");
            if (arrayType > 5) {
                fail(kindAt, "unknown array type " + std::to_string(arrayType));
            }
            // Each dimension brings a 4-byte length, so the bytes left bound the rank and with it
            // the loop below.
            const std::size_t rank = count("array rank", 4);
            if (rank == 0) {
                // The rank follows the one-byte array type, hence kindAt + 1.
                fail(kindAt + 1, "an array of rank 0");
            }
            std::uint64_t product = 1;
            for (std::size_t k = 0; k < rank; ++k) {
                const std::size_t lengthAt = pos_;
                // Lengths 2 and 3 give 6 elements. Both factors are at most 2,147,483,647, so the
                // 64-bit product cannot overflow before it is tested.
                product *= count("array length", 0);
                if (product > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
                    fail(lengthAt, "array " + std::to_string(id) + " has more elements than the format allows");
                }
            }
            if (arrayType >= 3) {
                // The lower bounds are 4 bytes per dimension and are skipped, as element positions
                // are not kept.
                need(rank * 4, "the lower bounds of a BinaryArray");
                pos_ += rank * 4;
            }
            length = static_cast<std::size_t>(product);
            const std::size_t typeAt = pos_;
            elementType = byte("the element type of a BinaryArray");
            switch (static_cast<BinaryType>(elementType)) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                // For PrimitiveArray the code is checked and then unused: the elements are arrays
                // of their own, read as records below.
                primitiveCode = arrayPrimitive();
                break;
            case BinaryType::SystemClass:
                lengthPrefixed("the element class name of a BinaryArray");
                break;
            case BinaryType::Class:
                lengthPrefixed("the element class name of a BinaryArray");
                libraryName("the element class of an array");
                break;
            case BinaryType::String:
            case BinaryType::Object:
            case BinaryType::ObjectArray:
            case BinaryType::StringArray:
                break;
            default:
                fail(typeAt, "array " + std::to_string(id) + " has " +
                                 describeCode(binaryTypeName(elementType), "binary type", elementType) +
                                 ", which is not supported");
            }
            break;
        }
        }
        Where where;
        where.array = id;
        if (elementType == kPrimitive) {
            // The width is not 0, since arrayPrimitive() refuses such types, so the division below
            // is valid.
            const std::size_t width = primitiveWidth(primitiveCode);
            // Every element takes at least one byte.
            if (length > remaining() / (width == kVariableWidth ? 1 : width)) {
                fail(pos_, "array " + std::to_string(id) + " of " + std::to_string(length) +
                               " elements is more than the " + std::to_string(remaining()) + " bytes left");
            }
            if (width != kVariableWidth) {
                // The elements are not kept, so the whole block is passed in one step; the test
                // above makes sure it lies within the input.
                pos_ += length * width;
                return;
            }
            for (std::size_t k = 0; k < length; ++k) {
                where.element = k;
                // Char and Decimal differ in length from element to element, so each must be read
                // to find the next.
                primitive(primitiveCode, where);
            }
            return;
        }
        std::size_t k = 0;
        while (k < length) {
            where.element = k;
            // The result is needed only for the length of a null run. Strings and objects among
            // the elements have registered their ids by now, and that is what later references
            // need.
            const Found found = value(elementType, depth, where);
            if (found.what == Found::What::NullRun) {
                // In an array of 10 with k at 8, a run of 2 ends it exactly and a run of 3 is an
                // error.
                if (found.count > length - k) {
                    fail(found.countAt, "a run of " + std::to_string(found.count) + " nulls goes past the end of array " +
                                            std::to_string(id));
                }
                k += found.count;
            } else {
                ++k;
            }
        }
    }

    std::uint8_t arrayPrimitive() {
        const std::size_t at = pos_;
        const std::uint8_t code = byte("the primitive type of an array");
        // A width of 0 marks types without an inline value, such as Null and String; the variable
        // width is not 0 and passes.
        if (primitiveWidth(code) == 0) {
            fail(at, "an array has " + primitiveName(code) + ", which is not supported");
        }
        return code;
    }
};

ReadResult readWith(const std::uint8_t* data, std::size_t size, const ClassDescription* target) {
    ReadResult result;
    // A null pointer with size 0 goes on and gets the ordinary error for empty input.
    if (data == nullptr && size != 0) {
        result.error = {"no input buffer", 0};
        return result;
    }
    // Gives the reader a pointer that is not null for empty input. The byte is never read, as the
    // size is 0.
    static const std::uint8_t empty = 0;
    // Created outside the try block so that the handlers can still ask for its position.
    Reader reader(data != nullptr ? data : &empty, size, target);
    try {
        result.object = reader.run();
        // Has to follow run(), which moves the position.
        result.end = reader.position();
    } catch (const Failure& failure) {
        result.error = {failure.message, failure.offset};
    } catch (const std::bad_alloc&) {
        // A position is all there is to report here, as this exception carries no offset. Its
        // handler stands before the one for std::exception, its base class, which would otherwise
        // catch it.
        result.error = {"out of memory", reader.position()};
    } catch (const std::exception& e) {
        result.error = {e.what(), reader.position()};
    }
    return result;
}

}  // namespace

// Without a target, the members of the root must be texts, Int32 or Boolean.
ReadResult read(const std::uint8_t* data, std::size_t size) { return readWith(data, size, nullptr); }

ReadResult read(std::span<const std::uint8_t> bytes) { return read(bytes.data(), bytes.size()); }

// The target is borrowed for the length of the call. The result holds a copy of its description,
// with the library name taken from the stream.
ReadResult readAs(const std::uint8_t* data, std::size_t size, const ClassDescription& target) {
    return readWith(data, size, &target);
}

ReadResult readAs(std::span<const std::uint8_t> bytes, const ClassDescription& target) {
    return readAs(bytes.data(), bytes.size(), target);
}

}  // namespace nrbf
