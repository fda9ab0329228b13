// The writer's layout on a small object, what it refuses to write, and the
// model helpers (defaults, lookup, shape check) and byte encodings.
#include <gtest/gtest.h>

#include "nrbf/encoding.h"
#include "nrbf/nrbf.h"
#include "learner_files.h"

namespace {

using nrbf::MemberKind;
using nrbf_test::Bytes;

TEST(Writer, LaysOutHeaderClassRecordAndValuesReferringOnlyBack) {
    // The texts repeat on purpose: "x" comes three times and "" twice, so the stream has to show
    // both first uses and back references. The absent text between them must take no object id.
    nrbf::Object object{
        {"Outer+Inner", "Lib", {{"t1", MemberKind::String}, {"n", MemberKind::Int32},
                                {"t2", MemberKind::String}, {"t3", MemberKind::String},
                                {"f", MemberKind::Boolean}, {"t4", MemberKind::String},
                                {"t5", MemberKind::String}, {"t6", MemberKind::String}}},
        {nrbf::textValue("x"), nrbf::int32Value(-2), nrbf::textValue("x"), nrbf::absentText(),
         nrbf::boolValue(true), nrbf::textValue(""), nrbf::textValue(""), nrbf::textValue("x")}};

    Bytes expected;
    // The header names 1 as the root object's id, and the class record below carries that same id.
    expected.u8(0x00).i32(1).i32(-1).i32(1).i32(0);
    // The library takes id 2. It has to come before the class record, which ends with that id,
    // since a reference may only point at something already written.
    expected.u8(0x0C).i32(2).text("Lib");
    expected.u8(0x05).i32(1).text("Outer+Inner").i32(8);
    for (const char* name : {"t1", "n", "t2", "t3", "f", "t4", "t5", "t6"}) {
        expected.text(name);
    }
    // One type byte per member comes first: 1 for a String, 0 for a primitive. The next group
    // covers only the primitives, in member order: 8 for n (Int32) and 1 for f (Boolean). Strings
    // add nothing there, so eight members give eight bytes and then two.
    expected.raw({1, 0, 1, 1, 0, 1, 1, 1}).raw({8, 1}).i32(2);
    // Ids 1 and 2 are taken by the object and the library, so texts count up from 3. Primitives
    // such as n are written as bare bytes with no record marker or id.
    expected.u8(0x06).i32(3).text("x");  // t1: first "x" gets id 3
    expected.i32(-2);                    // n
    expected.u8(0x09).i32(3);            // t2: back to "x"
    expected.u8(0x0A);                   // t3: absent
    expected.u8(0x01);                   // f
    expected.u8(0x06).i32(4).text("");   // t4: first "" gets id 4
    expected.u8(0x09).i32(4);            // t5: back to ""
    expected.u8(0x09).i32(3);            // t6: back to "x"
    expected.u8(0x0B);

    EXPECT_EQ(nrbf::write(object), expected.data);
}

TEST(Writer, EmptyClassIsAValidStream) {
    const nrbf::Object object{{"E", "L", {}}, {}};
    const auto result = nrbf::read(nrbf::write(object));
    // The object is dereferenced next, so a failed read has to end the test here and print its
    // reason.
    ASSERT_TRUE(result.ok()) << result.error.describe();
    EXPECT_EQ(*result.object, object);
}

TEST(Writer, RefusesObjectsThatDoNotFitTheirDescription) {
    const nrbf::ClassDescription description{"C", "L", {{"t", MemberKind::String}, {"n", MemberKind::Int32}}};
    // Each case breaks one rule and leaves the rest valid. The first gives one value for two
    // members. The last has a fitting value, so only the overlong bytes in the member name can
    // cause the refusal.
    const std::vector<std::pair<const char*, nrbf::Object>> cases = {
        {"too few values", {description, {nrbf::absentText()}}},
        {"int where a text belongs", {description, {nrbf::int32Value(1), nrbf::int32Value(1)}}},
        {"bool where an int belongs", {description, {nrbf::absentText(), nrbf::boolValue(true)}}},
        {"text that is not UTF-8", {description, {nrbf::textValue("\xFF"), nrbf::int32Value(1)}}},
        {"member name that is not UTF-8",
         {{"C", "L", {{"\xC0\x80", MemberKind::Int32}}}, {nrbf::int32Value(1)}}},
    };
    for (const auto& [name, object] : cases) {
        EXPECT_THROW(nrbf::write(object), std::invalid_argument) << name;
    }
}

TEST(Model, DefaultsAndLookupByName) {
    auto object = nrbf::Object::withDefaults(
        {"C", "L", {{"t", MemberKind::String}, {"n", MemberKind::Int32}, {"b", MemberKind::Boolean}}});
    // The size is asserted because values[1] is indexed further down.
    ASSERT_EQ(object.values.size(), 3u);
    EXPECT_EQ(*object.find("t"), nrbf::absentText());
    EXPECT_EQ(*object.find("n"), nrbf::int32Value(0));
    EXPECT_EQ(*object.find("b"), nrbf::boolValue(false));
    // An unknown name yields a null pointer, so callers must test the result before dereferencing
    // a name they are not sure of.
    EXPECT_EQ(object.find("missing"), nullptr);

    *object.find("n") = nrbf::int32Value(5);
    // The assignment made through find() shows up here, so the pointer leads into values itself
    // and not to a copy.
    EXPECT_EQ(object.values[1], nrbf::int32Value(5));
    // An absent text and an empty one are different values.
    EXPECT_NE(nrbf::textValue(""), nrbf::absentText());
}

TEST(Model, ShapeMismatchNamesTheFirstDifference) {
    const nrbf::ClassDescription expected{"C", "L", {{"a", MemberKind::String}, {"b", MemberKind::Int32}}};
    // Every call changes its own copy of expected, so each case differs from it in exactly one
    // place.
    auto with = [&](auto change) {
        auto description = expected;
        change(description);
        return description;
    };
    // An empty message stands for "no mismatch": a different library name alone still counts as
    // the same shape. Positions in messages count from 1, so members[1] is reported as "member 2".
    const std::vector<std::pair<nrbf::ClassDescription, std::string>> cases = {
        {with([](auto& d) { d.libraryName = "Other"; }), ""},
        {with([](auto& d) { d.className = "D"; }), "class 'D', expected 'C'"},
        {with([](auto& d) { d.members[1].name = "c"; }), "member 2 is 'c', expected 'b'"},
        {with([](auto& d) { d.members[1].kind = MemberKind::Boolean; }), "member 'b' is Boolean, expected Int32"},
        {with([](auto& d) { d.members.push_back({"z", MemberKind::String}); }), "3 members, expected 2"},
        {with([](auto& d) { d.members.pop_back(); }), "1 members, expected 2"},
    };
    for (const auto& [actual, message] : cases) {
        const auto mismatch = nrbf::shapeMismatch(actual, expected);
        if (message.empty()) {
            EXPECT_EQ(mismatch, std::nullopt);
        } else {
            ASSERT_TRUE(mismatch.has_value()) << message;
            // Only the fragment has to occur, which leaves the wording around it free to change.
            EXPECT_NE(mismatch->find(message), std::string::npos) << *mismatch;
        }
    }
}

TEST(Encoding, LengthPrefixUsesSevenBitGroups) {
    // The lengths sit on both sides of each size step. For 200, the low seven bits are 72 (0x48),
    // and the continuation bit makes that 0xC8; 200 >> 7 leaves 1 for the second byte. 16383 is
    // the largest length two bytes can hold.
    const std::vector<std::pair<std::size_t, std::vector<std::uint8_t>>> cases = {
        {0, {0x00}},          {127, {0x7F}},         {128, {0x80, 0x01}},
        {200, {0xC8, 0x01}},  {16383, {0xFF, 0x7F}}, {16384, {0x80, 0x80, 0x01}},
    };
    for (const auto& [length, prefix] : cases) {
        std::vector<std::uint8_t> out;
        nrbf::encoding::appendLengthPrefixed(out, std::string(length, 'a'));
        // This must stop the test on failure, as the next line builds a range of prefix.size()
        // bytes that would run past the end of a shorter output.
        ASSERT_EQ(out.size(), prefix.size() + length);
        EXPECT_EQ(std::vector<std::uint8_t>(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(prefix.size())), prefix)
            << length;
    }
}

TEST(Encoding, Utf8Validation) {
    // The expected number is the offset where the bad sequence starts, not the byte at which it is
    // found out: "x\xE2\x82" gives 1, although the text ends at 3. The text with a NUL needs an
    // explicit length, or the constructor would stop at "a".
    const std::vector<std::pair<std::string, std::optional<std::size_t>>> cases = {
        {"", std::nullopt},
        {std::string("a\0b", 3), std::nullopt},
        {"\xC3\xA7\xE2\x82\xAC\xF0\x9F\x98\x80", std::nullopt},  // ç € 😀
        {"\xF4\x8F\xBF\xBF", std::nullopt},                      // U+10FFFF
        {"ab\x80", 2},                                           // stray continuation byte
        {"\xC0\x80", 0},                                         // overlong NUL
        {"\xE0\x80\xAF", 0},                                     // overlong '/'
        {"\xED\xA0\x80", 0},                                     // surrogate U+D800
        {"\xF4\x90\x80\x80", 0},                                 // above U+10FFFF
        {"x\xE2\x82", 1},                                        // cut short
        {"\xE2\x28\xA1", 0},                                     // bad continuation
        {"\xFF", 0},
    };
    for (const auto& [text, bad] : cases) {
        EXPECT_EQ(nrbf::encoding::firstInvalidUtf8(text), bad) << testing::PrintToString(text);
    }
}

}  // namespace
