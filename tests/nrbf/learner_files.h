#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "nrbf/model.h"

// Shared by the stream tests and the Mono cross-check: the golden learner
// files, their states as JSON, and a builder for hand-made streams.
namespace nrbf_test {

extern const char* const kLearnerClass;    // "FunctionsClass+PlayerData"
extern const char* const kLearnerLibrary;  // "Marvindo2, Version=0.0.0.0, ..."

// The learner files in the fixtures folder, without extension.
const std::vector<std::string>& fixtureNames();

std::string fixturePath(const std::string& name, const std::string& extension);

// The variants of b_learner's record (other member orders, sets and kinds, other
// record kinds, strings elsewhere) in learner-files/variants, without extension.
// Each has NAME.read.json, the state the platform's reader reads from it, or
// NAME.refused when that reader refuses it.
const std::vector<std::string>& variantNames();
std::string variantPath(const std::string& name, const std::string& extension);
bool variantIsRefused(const std::string& name);
nlohmann::ordered_json loadVariantState(const std::string& name);
std::vector<std::uint8_t> readBytes(const std::string& path);
void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

// NAME.read.json in its own key order, without the annotation keys (those
// starting with '_'), so that it is exactly the members in stream order.
nlohmann::ordered_json loadState(const std::string& name);

// A learner object whose members are the keys of `state` in order: null or a
// string is a text member, an integer an Int32 member, true/false a Boolean.
nrbf::Object learnerFromJson(const nlohmann::ordered_json& state);

// The members of `object` as JSON, null for an absent text.
nlohmann::ordered_json jsonFromObject(const nrbf::Object& object);

// Little-endian bytes for streams assembled by hand.
struct Bytes {
    std::vector<std::uint8_t> data;

    Bytes& u8(std::uint8_t value);
    Bytes& i32(std::int32_t value);
    Bytes& text(std::string_view value);  // length prefix, then the bytes
    Bytes& raw(std::initializer_list<std::uint8_t> values);
    std::size_t size() const { return data.size(); }
};

}  // namespace nrbf_test
