#include "record/learner_file.h"

#include <cctype>
#include <type_traits>

#include "nrbf/nrbf.h"
#include "record/learner_fields.h"

namespace record {

namespace {

const char* const kClassName = "FunctionsClass+PlayerData";

nrbf::MemberKind kindOf(const Text&) { return nrbf::MemberKind::String; }
nrbf::MemberKind kindOf(const int32_t&) { return nrbf::MemberKind::Int32; }
nrbf::MemberKind kindOf(const bool&) { return nrbf::MemberKind::Boolean; }

// Runs f(name, field) for the 99 stored fields, in stream order.
template <class M, class F>
void forEachStoredField(M& learner, F&& f) {
    for (const std::string& member : fileMemberNames()) {
        forEachField(learner, [&](const char* name, auto& field) {
            if (member == name) f(member, field);
        });
    }
}

nrbf::ClassDescription description(const std::string& library) {
    nrbf::ClassDescription d;
    d.className = kClassName;
    d.libraryName = library;
    const DataModel defaults;
    forEachStoredField(defaults, [&](const std::string& name, const auto& field) {
        d.members.push_back({name, kindOf(field)});
    });
    return d;
}

}  // namespace

std::vector<uint8_t> encodeLearnerFile(const DataModel& learner, const std::string& library) {
    nrbf::Object object;
    object.description = description(library);
    forEachStoredField(learner, [&](const std::string&, const auto& field) {
        using T = std::decay_t<decltype(field)>;
        if constexpr (std::is_same_v<T, Text>) object.values.push_back(nrbf::textValue(field));
        else if constexpr (std::is_same_v<T, bool>) object.values.push_back(nrbf::boolValue(field));
        else object.values.push_back(nrbf::int32Value(field));
    });
    return nrbf::write(object);
}

std::optional<std::string> decodeLearnerFile(const std::vector<uint8_t>& bytes, DataModel& learner) {
    nrbf::ReadResult result = nrbf::read(bytes);
    if (!result.ok()) return result.error.describe();
    const nrbf::Object& object = *result.object;
    // Earlier versions may carry another library name; only the record's shape matters.
    if (auto mismatch = nrbf::shapeMismatch(object.description, description(object.description.libraryName)))
        return *mismatch;
    DataModel copy = learner;
    size_t k = 0;
    forEachStoredField(copy, [&](const std::string&, auto& field) {
        using T = std::decay_t<decltype(field)>;
        field = std::get<T>(object.values[k++]);
    });
    learner = std::move(copy);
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
