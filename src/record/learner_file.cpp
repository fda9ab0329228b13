#include "record/learner_file.h"

#include <algorithm>
#include <cctype>
#include <type_traits>

#include "nrbf/nrbf.h"
#include "record/learner_fields.h"

namespace record {

namespace {

const char* const kClassName = "FunctionsClass+PlayerData";
const DataModel kDefaults;
// How many text, integer and boolean fields the learner state declares.
const size_t kFieldCount = [] {
    size_t n = 0;
    forEachField(kDefaults, [&](const char*, const auto&) { ++n; });
    return n;
}();

nrbf::MemberKind kindOf(const Text&) { return nrbf::MemberKind::String; }
nrbf::MemberKind kindOf(const int32_t&) { return nrbf::MemberKind::Int32; }
nrbf::MemberKind kindOf(const bool&) { return nrbf::MemberKind::Boolean; }

// For each stored member in stream order, the position of its field in the learner
// state's declared order (computed once: the two orders differ).
const std::vector<size_t>& fieldOrdinals() {
    static const std::vector<size_t> ordinals = [] {
        std::vector<std::string> declared;
        forEachField(kDefaults, [&](const char* name, const auto&) { declared.push_back(name); });
        std::vector<size_t> result;
        for (const std::string& member : fileMemberNames())
            result.push_back(size_t(std::find(declared.begin(), declared.end(), member) - declared.begin()));
        return result;
    }();
    return ordinals;
}

const nrbf::ClassDescription& description(const std::string& library) {
    static thread_local nrbf::ClassDescription d;
    if (d.members.empty()) {
        d.className = kClassName;
        std::vector<nrbf::MemberKind> kinds;
        forEachField(kDefaults, [&](const char*, const auto& field) { kinds.push_back(kindOf(field)); });
        for (size_t k = 0; k < fileMemberNames().size(); ++k) d.members.push_back({fileMemberNames()[k], kinds[fieldOrdinals()[k]]});
    }
    d.libraryName = library;
    return d;
}

// The precomputed parts of our own stream (the library name is each stream's own).
const nrbf::FixedLayout& layout() {
    static const nrbf::FixedLayout fixed(description(""));
    return fixed;
}

constexpr size_t kNotStored = size_t(-1);

// For each field in declared order, its member's position in the stream, or kNotStored.
const std::vector<size_t>& streamIndexOfField() {
    static const std::vector<size_t> index = [] {
        std::vector<size_t> result(kFieldCount, kNotStored);
        for (size_t k = 0; k < fieldOrdinals().size(); ++k) result[fieldOrdinals()[k]] = k;
        return result;
    }();
    return index;
}

nrbf::ValueView viewOf(const Text& t) {
    nrbf::ValueView v;
    v.present = t.has_value();
    if (t) v.text = *t;
    return v;
}
nrbf::ValueView viewOf(int32_t n) { return {false, {}, n, 0}; }
nrbf::ValueView viewOf(bool b) { return {false, {}, b ? 1 : 0, 0}; }

// Copies a value read by the fast path; a text reuses the field's own buffer.
void assign(Text& field, const nrbf::ValueView& v) {
    if (!v.present) field.reset();
    else if (field) field->assign(v.text);
    else field.emplace(v.text);
}
void assign(int32_t& field, const nrbf::ValueView& v) { field = v.number; }
void assign(bool& field, const nrbf::ValueView& v) { field = v.number != 0; }

}  // namespace

std::vector<uint8_t> encodeLearnerFile(const DataModel& learner, const std::string& library) {
    // The usual case: our own layout, written from precomputed parts into one buffer.
    thread_local std::vector<nrbf::ValueView> inStream;
    inStream.assign(fieldOrdinals().size(), nrbf::ValueView{});
    size_t ordinal = 0;
    forEachField(learner, [&](const char*, const auto& field) {
        const size_t k = streamIndexOfField()[ordinal++];
        if (k != kNotStored) inStream[k] = viewOf(field);
    });
    std::vector<uint8_t> out;
    if (layout().write(library, inStream, out)) return out;

    // A text or the library name that is not valid UTF-8: the general writer says which.
    std::vector<nrbf::Value> declared;
    forEachField(learner, [&](const char*, const auto& field) {
        using T = std::decay_t<decltype(field)>;
        if constexpr (std::is_same_v<T, Text>) declared.push_back(nrbf::textValue(field));
        else if constexpr (std::is_same_v<T, bool>) declared.push_back(nrbf::boolValue(field));
        else declared.push_back(nrbf::int32Value(field));
    });
    nrbf::Object object;
    object.description = description(library);
    for (size_t ordinal : fieldOrdinals()) object.values.push_back(std::move(declared[ordinal]));
    return nrbf::write(object);
}

std::optional<std::string> decodeLearnerFile(const std::vector<uint8_t>& bytes, DataModel& learner) {
    // A file this version wrote has exactly our layout: read its values straight into
    // the fields. Anything else takes the general path below.
    thread_local std::vector<nrbf::ValueView> inStream;
    inStream.resize(fieldOrdinals().size());
    std::string_view streamLibrary;
    if (layout().read(bytes.data(), bytes.size(), inStream, streamLibrary)) {
        size_t ordinal = 0;
        forEachField(learner, [&](const char*, auto& field) {
            const size_t k = streamIndexOfField()[ordinal++];
            if (k != kNotStored) assign(field, inStream[k]);
        });
        return std::nullopt;
    }

    // Read into the record as this version declares it: files of other versions load
    // by member name, members they lack take their defaults, and the library name
    // (which earlier versions may spell differently) is not compared.
    nrbf::ReadResult result = nrbf::readAs(bytes, description(""));
    if (!result.ok()) return result.error.describe();
    const nrbf::Object& object = *result.object;
    // Member k goes to the field at fieldOrdinals()[k]; the object has this version's
    // members and kinds, so every std::get below matches.
    std::vector<const nrbf::Value*> byField(kFieldCount, nullptr);
    for (size_t k = 0; k < fieldOrdinals().size(); ++k) byField[fieldOrdinals()[k]] = &object.values[k];
    size_t ordinal = 0;
    forEachField(learner, [&](const char*, auto& field) {
        using T = std::decay_t<decltype(field)>;
        if (byField[ordinal]) field = std::get<T>(*byField[ordinal]);
        ++ordinal;
    });
    return std::nullopt;
}

namespace {

bool isEscapeCode(const std::string& s, size_t at) {
    if (at + 2 > s.size()) return false;
    std::string code = s.substr(at, 2);
    for (auto& c : code) c = char(std::toupper(static_cast<unsigned char>(c)));
    return code == "2F" || code == "5C" || code == "00" || code == "2E" || code == "25";
}

}  // namespace

std::string fileNamePart(const std::string& id) {
    std::string out;
    for (size_t k = 0; k < id.size(); ++k) {
        char c = id[k];
        bool inDotRun = c == '.' && ((k > 0 && id[k - 1] == '.') || (k + 1 < id.size() && id[k + 1] == '.'));
        if (c == '/') out += "%2F";
        else if (c == '\\') out += "%5C";
        else if (c == '\0') out += "%00";
        else if (inDotRun) out += "%2E";
        else if (c == '%' && isEscapeCode(id, k + 1)) out += "%25";
        else out += c;
    }
    return out;
}

std::string idFromFileNamePart(const std::string& part) {
    std::string out;
    for (size_t k = 0; k < part.size(); ++k) {
        if (part[k] == '%' && isEscapeCode(part, k + 1)) {
            out += char(std::stoi(part.substr(k + 1, 2), nullptr, 16));
            k += 2;
        } else {
            out += part[k];
        }
    }
    return out;
}

}  // namespace record
