/*
 * Gives the stream tests their file bytes, expected states and hand-made streams. Names from two
 * fixed lists become paths under one folder; readBytes() loads a file raw, and loadState() parses
 * the matching JSON with its key order kept. learnerFromJson() turns that order into the member
 * order of an object, and jsonFromObject() goes the other way, so results can be compared in
 * either form. Bytes appends to its own buffer and returns itself, so chained calls must stand in
 * stream order.
 */
#include "learner_files.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace nrbf_test {

const char* const kLearnerClass = "FunctionsClass+PlayerData";
const char* const kLearnerLibrary = "Marvindo2, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference.
const std::vector<std::string>& fixtureNames() {
    static const std::vector<std::string> names = {
        "a_defaults", "b_learner", "c_unicode", "d_long", "e_all_null", "f_learner_distinct",
    };
    return names;
}

// The extension brings its own dot, as in ".dat" or ".read.json".
std::string fixturePath(const std::string& name, const std::string& extension) {
    return std::string(MARVINDO_FIXTURES_DIR) + "/learner-files/" + name + extension;
}

const std::vector<std::string>& variantNames() {
    static const std::vector<std::string> names = {
        "members_reordered",   "members_missing",     "members_extra",
        "bool_as_int32",       "int_as_int64",        "minor_version_1",
        "without_member_types", "duplicate_string_id", "string_after_class",
        "string_before_class", "text_holding_number", "reference_ahead_to_value",
    };
    return names;
}

std::string variantPath(const std::string& name, const std::string& extension) {
    return std::string(MARVINDO_FIXTURES_DIR) + "/learner-files/variants/" + name + extension;
}

// The answer is whether the marker file opens; its content is not looked at.
bool variantIsRefused(const std::string& name) {
    return static_cast<bool>(std::ifstream(variantPath(name, ".refused")));
}

// Unlike loadState(), this keeps keys that start with '_'.
nlohmann::ordered_json loadVariantState(const std::string& name) {
    std::ifstream in(variantPath(name, ".read.json"));
    if (!in) {
        throw std::runtime_error("cannot open the state of variant " + name);
    }
    return nlohmann::ordered_json::parse(in);
}

std::vector<std::uint8_t> readBytes(const std::string& path) {
    // Binary mode matters on platforms that translate line ends in text mode, which would change
    // the stream's bytes.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot open " + path);
    }
    // istreambuf_iterator hands over whitespace too, where istream_iterator would skip it.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open also leaves the stream in a failed state, so one check after the write covers
    // both.
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

nlohmann::ordered_json loadState(const std::string& name) {
    std::ifstream in(fixturePath(name, ".read.json"));
    if (!in) {
        throw std::runtime_error("cannot open the state of " + name);
    }
    const auto all = nlohmann::ordered_json::parse(in);
    // ordered_json keeps insertion order; a plain json object would sort the keys and so change
    // the member order learnerFromJson() derives from them.
    nlohmann::ordered_json state = nlohmann::ordered_json::object();
    for (const auto& [key, value] : all.items()) {
        if (key.empty() || key[0] != '_') {
            state[key] = value;
        }
    }
    return state;
}

nrbf::Object learnerFromJson(const nlohmann::ordered_json& state) {
    nrbf::Object object;
    object.description.className = kLearnerClass;
    object.description.libraryName = kLearnerLibrary;
    for (const auto& [key, value] : state.items()) {
        // JSON null carries no kind, so it is taken as a text member; an absent text is the one
        // value that can be null here.
        if (value.is_null()) {
            object.description.members.push_back({key, nrbf::MemberKind::String});
            object.values.push_back(nrbf::absentText());
        } else if (value.is_string()) {
            object.description.members.push_back({key, nrbf::MemberKind::String});
            object.values.push_back(nrbf::textValue(value.get<std::string>()));
        } else if (value.is_boolean()) {
            object.description.members.push_back({key, nrbf::MemberKind::Boolean});
            object.values.push_back(nrbf::boolValue(value.get<bool>()));
        } else if (value.is_number_integer()) {
            object.description.members.push_back({key, nrbf::MemberKind::Int32});
            object.values.push_back(nrbf::int32Value(value.get<std::int32_t>()));
        } else {
            // Reached by fractions, arrays and nested objects, which have no member kind.
            throw std::runtime_error("unexpected JSON value for " + key);
        }
    }
    return object;
}

nlohmann::ordered_json jsonFromObject(const nrbf::Object& object) {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (std::size_t i = 0; i < object.values.size(); ++i) {
        // Values and members run in parallel by index; at() throws if there are fewer members than
        // values.
        const std::string& name = object.description.members.at(i).name;
        const nrbf::Value& value = object.values[i];
        if (const auto* text = std::get_if<nrbf::Text>(&value)) {
            // The first star follows the pointer, the second opens the optional. A default-made
            // JSON value is null.
            json[name] = text->has_value() ? nlohmann::ordered_json(**text) : nlohmann::ordered_json();
        } else if (const auto* number = std::get_if<std::int32_t>(&value)) {
            json[name] = *number;
        } else {
            json[name] = std::get<bool>(value);
        }
    }
    return json;
}

Bytes& Bytes::u8(std::uint8_t value) {
    data.push_back(value);
    return *this;
}

Bytes& Bytes::i32(std::int32_t value) {
    // Shifting the unsigned form gives the two's complement bytes, low byte first: -7 becomes F9
    // FF FF FF.
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) {
        data.push_back(static_cast<std::uint8_t>(bits >> shift));
    }
    return *this;
}

Bytes& Bytes::text(std::string_view value) {
    auto length = static_cast<std::uint32_t>(value.size());
    // The length goes out in groups of seven bits, low group first, with the high bit set while
    // more follow: 200 becomes C8 01. It counts bytes, not characters. The loop body runs once
    // even for an empty text, which must still write a single 00.
    do {
        const auto group = static_cast<std::uint8_t>(length & 0x7F);
        length >>= 7;
        data.push_back(length != 0 ? static_cast<std::uint8_t>(group | 0x80) : group);
    } while (length != 0);
    data.insert(data.end(), value.begin(), value.end());
    return *this;
}

// Adds no prefix, so it suits type tables, values and deliberately malformed lengths.
Bytes& Bytes::raw(std::initializer_list<std::uint8_t> values) {
    data.insert(data.end(), values.begin(), values.end());
    return *this;
}

}  // namespace nrbf_test
