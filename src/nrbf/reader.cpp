#include "nrbf/reader.h"

#include <limits>
#include <new>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "nrbf/encoding.h"
#include "nrbf/kinds.h"

namespace nrbf {

std::string Error::describe() const {
    return message + " (at byte " + std::to_string(offset) + ")";
}

namespace {

// Thrown inside the reader only; read() turns it into an Error.
struct Failure {
    std::string message;
    std::size_t offset;
};

// A text that several members refer to is copied into each of them, so a
// small stream of references to one long string could expand enormously.
// The texts handed out may take at most this much in total.
constexpr std::size_t kTextBudgetFloor = std::size_t{16} << 20;
constexpr std::size_t kTextBudgetPerInputByte = 64;

std::size_t textBudgetFor(std::size_t inputSize) {
    constexpr std::size_t most = std::numeric_limits<std::size_t>::max();
    if (inputSize > (most - kTextBudgetFloor) / kTextBudgetPerInputByte) {
        return most;
    }
    return kTextBudgetFloor + inputSize * kTextBudgetPerInputByte;
}

std::string hexByte(std::uint8_t code) {
    const char* digits = "0123456789ABCDEF";
    return std::string("0x") + digits[code >> 4] + digits[code & 0x0F];
}

// "record BinaryLibrary (0x0C)" or "unknown record type 0x42".
std::string describeRecord(std::uint8_t code) {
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

bool isRecord(std::uint8_t code, RecordType type) { return code == static_cast<std::uint8_t>(type); }

class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size)
        : data_(data), size_(size), textBudget_(textBudgetFor(size)) {}

    Object run() {
        const std::int32_t rootId = header();
        for (;;) {
            const std::size_t at = pos_;
            const std::uint8_t code = recordByte(at, "a library record or the class record");
            if (isRecord(code, RecordType::BinaryLibrary)) {
                library(at);
            } else if (isRecord(code, RecordType::ClassWithMembersAndTypes)) {
                Object object;
                classRecord(at, rootId, object.description);
                values(object);
                messageEnd();
                return object;
            } else {
                unexpected(at, code, "a library record or the class record");
            }
        }
    }

    std::size_t position() const { return pos_; }

private:
    enum class Holder : std::uint8_t { Library, Class, String };

    // What an id was given to, where that record starts, and (for libraries
    // and strings) the index of its name or text in texts_.
    struct Defined {
        Holder holder;
        std::size_t offset;
        std::size_t text;
    };

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
    std::size_t textBudget_;
    std::unordered_map<std::int32_t, Defined> ids_;
    std::vector<std::string> texts_;

    [[noreturn]] static void fail(std::size_t at, std::string message) {
        throw Failure{std::move(message), at};
    }

    [[noreturn]] static void unexpected(std::size_t at, std::uint8_t code,
                                        const std::string& expected) {
        fail(at, "found " + describeRecord(code) + " where " + expected + " should be");
    }

    std::size_t remaining() const { return size_ - pos_; }

    void need(std::size_t count, const std::string& what) const {
        if (remaining() < count) {
            fail(pos_, "input ends inside " + what);
        }
    }

    std::uint8_t byte(const std::string& what) {
        need(1, what);
        return data_[pos_++];
    }

    std::int32_t int32(const std::string& what) {
        need(4, what);
        const std::int32_t value = encoding::loadInt32(data_ + pos_);
        pos_ += 4;
        return value;
    }

    std::uint8_t recordByte(std::size_t at, const std::string& expected) {
        if (pos_ == size_) {
            fail(at, "input ends where " + expected + " should be");
        }
        return data_[pos_++];
    }

    std::string lengthPrefixed(const std::string& what) {
        const std::size_t start = pos_;
        std::uint64_t length = 0;
        for (std::size_t i = 0;; ++i) {
            if (i == encoding::kMaxLengthPrefixBytes) {
                fail(start, "the length prefix of " + what + " is longer than " +
                                std::to_string(encoding::kMaxLengthPrefixBytes) + " bytes");
            }
            if (pos_ == size_) {
                fail(start, "input ends inside the length prefix of " + what);
            }
            const std::uint8_t group = data_[pos_++];
            length |= static_cast<std::uint64_t>(group & 0x7F) << (7 * i);
            if ((group & 0x80) == 0) {
                break;
            }
        }
        if (length > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
            fail(start, "the length " + std::to_string(length) + " of " + what +
                            " is larger than the format allows");
        }
        if (length > remaining()) {
            fail(start, "the length " + std::to_string(length) + " of " + what + " is more than the " +
                            std::to_string(remaining()) + " bytes left");
        }
        const std::size_t textStart = pos_;
        std::string text(reinterpret_cast<const char*>(data_ + pos_), static_cast<std::size_t>(length));
        pos_ += static_cast<std::size_t>(length);
        if (const auto bad = encoding::firstInvalidUtf8(text)) {
            fail(textStart + *bad, what + " is not valid UTF-8");
        }
        return text;
    }

    static std::string holderName(Holder holder) {
        switch (holder) {
        case Holder::Library: return "the library record";
        case Holder::Class: return "the class record";
        case Holder::String: return "a string record";
        }
        return "a record";
    }

    void define(std::int32_t id, std::size_t idAt, std::size_t recordAt, Holder holder,
                std::size_t text = 0) {
        if (id == 0) {
            fail(idAt, "0 is not a valid id");
        }
        const auto [it, fresh] = ids_.try_emplace(id, Defined{holder, recordAt, text});
        if (!fresh) {
            fail(idAt, "id " + std::to_string(id) + " was already given to " +
                           holderName(it->second.holder) + " at byte " +
                           std::to_string(it->second.offset));
        }
    }

    void spendText(std::size_t bytes, std::size_t at) {
        if (bytes > textBudget_) {
            fail(at, "the texts of this stream would take more than " +
                         std::to_string(textBudgetFor(size_)) + " bytes");
        }
        textBudget_ -= bytes;
    }

    std::int32_t header() {
        const std::uint8_t code = recordByte(0, "the serialization header");
        if (!isRecord(code, RecordType::SerializedStreamHeader)) {
            unexpected(0, code, "the serialization header");
        }
        const std::int32_t rootId = int32("the root id of the header");
        int32("the header id");
        const std::size_t versionAt = pos_;
        const std::int32_t major = int32("the major version of the header");
        const std::int32_t minor = int32("the minor version of the header");
        if (major != 1 || minor != 0) {
            fail(versionAt, "unsupported format version " + std::to_string(major) + "." +
                                std::to_string(minor) + " (only 1.0 is known)");
        }
        return rootId;
    }

    void library(std::size_t recordAt) {
        const std::size_t idAt = pos_;
        const std::int32_t id = int32("the id of a library record");
        define(id, idAt, recordAt, Holder::Library, texts_.size());
        texts_.push_back(lengthPrefixed("the library name"));
    }

    static std::string memberLabel(const ClassDescription& description, std::size_t index) {
        return "member '" + description.members[index].name + "'";
    }

    void classRecord(std::size_t recordAt, std::int32_t rootId, ClassDescription& description) {
        const std::size_t idAt = pos_;
        const std::int32_t objectId = int32("the object id of the class record");
        define(objectId, idAt, recordAt, Holder::Class);
        if (objectId != rootId) {
            fail(idAt, "the header names object " + std::to_string(rootId) +
                           " as the root, but the class record is object " +
                           std::to_string(objectId));
        }
        description.className = lengthPrefixed("the class name");

        const std::size_t countAt = pos_;
        const std::int32_t count = int32("the member count");
        if (count < 0) {
            fail(countAt, "negative member count " + std::to_string(count));
        }
        // Each member takes at least a one-byte name prefix and a binary type byte.
        if (static_cast<std::size_t>(count) > remaining() / 2) {
            fail(countAt, "member count " + std::to_string(count) + " is more than the " +
                              std::to_string(remaining()) + " bytes left can hold");
        }
        const auto members = static_cast<std::size_t>(count);
        description.members.resize(members);
        for (std::size_t i = 0; i < members; ++i) {
            description.members[i].name = lengthPrefixed("the name of member " + std::to_string(i + 1));
        }

        std::vector<bool> primitive(members, false);
        for (std::size_t i = 0; i < members; ++i) {
            const std::size_t at = pos_;
            const std::uint8_t code = byte("the binary type of " + memberLabel(description, i));
            if (code == static_cast<std::uint8_t>(BinaryType::Primitive)) {
                primitive[i] = true;
                continue;
            }
            const KindInfo* info = kindForBinaryType(code);
            if (info == nullptr) {
                fail(at, memberLabel(description, i) + " has " +
                             describeCode(binaryTypeName(code), "binary type", code) +
                             ", which is not supported");
            }
            description.members[i].kind = info->kind;
        }

        // The additional infos follow in member order; only primitive members have one here.
        for (std::size_t i = 0; i < members; ++i) {
            if (!primitive[i]) {
                continue;
            }
            const std::size_t at = pos_;
            const std::uint8_t code = byte("the primitive type of " + memberLabel(description, i));
            const KindInfo* info = kindForPrimitiveType(code);
            if (info == nullptr) {
                fail(at, memberLabel(description, i) + " has " +
                             describeCode(primitiveTypeName(code), "primitive type", code) +
                             ", which is not supported");
            }
            description.members[i].kind = info->kind;
        }

        const std::size_t libraryAt = pos_;
        const std::int32_t libraryId = int32("the library id of the class record");
        const auto library = ids_.find(libraryId);
        if (library == ids_.end() || library->second.holder != Holder::Library) {
            fail(libraryAt, "the class record names library id " + std::to_string(libraryId) +
                                ", which no earlier library record declares");
        }
        description.libraryName = texts_[library->second.text];
    }

    void values(Object& object) {
        const ClassDescription& description = object.description;
        object.values.reserve(description.members.size());
        std::size_t i = 0;
        while (i < description.members.size()) {
            const KindInfo& info = kindInfo(description.members[i].kind);
            if (info.binaryType == BinaryType::Primitive) {
                need(info.inlineSize, "the value of " + memberLabel(description, i));
                object.values.push_back(info.decode(data_ + pos_));
                pos_ += info.inlineSize;
                ++i;
            } else {
                i += readText(object, i);
            }
        }
    }

    // Reads the record(s) giving text member `index` its value; returns how
    // many members the record covered (more than one for a run of nulls).
    std::size_t readText(Object& object, std::size_t index) {
        const ClassDescription& description = object.description;
        const std::string expected = "the value of text " + memberLabel(description, index);
        const std::size_t at = pos_;
        const std::uint8_t code = recordByte(at, expected);
        switch (static_cast<RecordType>(code)) {
        case RecordType::BinaryObjectString: {
            const std::size_t idAt = pos_;
            const std::int32_t id = int32("the object id of a string record");
            define(id, idAt, at, Holder::String, texts_.size());
            std::string text = lengthPrefixed("the text of " + memberLabel(description, index));
            spendText(text.size(), at);
            texts_.push_back(text);
            object.values.push_back(textValue(std::move(text)));
            return 1;
        }
        case RecordType::ObjectNull:
            object.values.push_back(absentText());
            return 1;
        case RecordType::MemberReference: {
            const std::size_t idAt = pos_;
            const std::int32_t id = int32("the id of a member reference");
            const auto target = ids_.find(id);
            if (target == ids_.end()) {
                fail(idAt, "reference to id " + std::to_string(id) +
                               ", which no earlier record defines");
            }
            if (target->second.holder != Holder::String) {
                fail(idAt, "reference to id " + std::to_string(id) + ", which is " +
                               holderName(target->second.holder) + " at byte " +
                               std::to_string(target->second.offset) + ", not a string");
            }
            const std::string& text = texts_[target->second.text];
            spendText(text.size(), at);
            object.values.push_back(textValue(text));
            return 1;
        }
        case RecordType::ObjectNullMultiple256:
        case RecordType::ObjectNullMultiple: {
            const std::size_t countAt = pos_;
            const std::int64_t count = isRecord(code, RecordType::ObjectNullMultiple256)
                                           ? byte("the count of a run of nulls")
                                           : int32("the count of a run of nulls");
            const std::size_t left = description.members.size() - index;
            if (count <= 0 || static_cast<std::uint64_t>(count) > left) {
                fail(countAt, "a run of " + std::to_string(count) + " nulls starting at " +
                                  memberLabel(description, index) +
                                  (count <= 0 ? " covers no member" : " goes past the last member"));
            }
            const auto run = static_cast<std::size_t>(count);
            for (std::size_t k = index; k < index + run; ++k) {
                if (kindInfo(description.members[k].kind).binaryType == BinaryType::Primitive) {
                    fail(countAt, "a run of " + std::to_string(count) + " nulls covers " +
                                      memberLabel(description, k) + ", which is not a text member");
                }
                object.values.push_back(absentText());
            }
            return run;
        }
        default:
            unexpected(at, code, expected);
        }
    }

    void messageEnd() {
        const std::size_t at = pos_;
        if (pos_ == size_) {
            fail(at, "input ends without a MessageEnd record");
        }
        const std::uint8_t code = data_[pos_++];
        if (!isRecord(code, RecordType::MessageEnd)) {
            unexpected(at, code, "the MessageEnd record after the last member");
        }
    }
};

}  // namespace

ReadResult read(const std::uint8_t* data, std::size_t size) {
    ReadResult result;
    if (data == nullptr && size != 0) {
        result.error = {"no input buffer", 0};
        return result;
    }
    static const std::uint8_t empty = 0;
    Reader reader(data != nullptr ? data : &empty, size);
    try {
        result.object = reader.run();
        result.end = reader.position();
    } catch (const Failure& failure) {
        result.error = {failure.message, failure.offset};
    } catch (const std::bad_alloc&) {
        result.error = {"out of memory", reader.position()};
    } catch (const std::exception& e) {
        result.error = {e.what(), reader.position()};
    }
    return result;
}

ReadResult read(std::span<const std::uint8_t> bytes) { return read(bytes.data(), bytes.size()); }

}  // namespace nrbf
