// The reader on hand-made streams: the forms of a value it accepts, and the
// malformed streams it refuses, each with the offset of the offending bytes.
#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include "nrbf/nrbf.h"
#include "learner_files.h"

namespace {

using nrbf::MemberKind;
using nrbf_test::Bytes;

// Header (root object 1).
Bytes header(std::int32_t rootId = 1, std::int32_t major = 1) {
    // Takes 17 bytes: the record type and four Int32 values. The major version therefore starts at
    // offset 9 and the next record at 17, which the refusal cases count on.
    Bytes b;
    b.u8(0x00).i32(rootId).i32(-1).i32(major).i32(0);
    return b;
}

// Class record of object 1, "C" in library `libraryId`, with members
// s1 (String), n (Int32), b (Boolean), s2 (String).
void classRecord(Bytes& b, std::int32_t libraryId = 2) {
    // Appends to what is already there, so a case can put other records in front. The object id
    // starts one byte into the record and the library id is its last four bytes; expected offsets
    // below are worked out from both.
    b.u8(0x05).i32(1).text("C").i32(4).text("s1").text("n").text("b").text("s2");
    b.raw({0x01, 0x00, 0x00, 0x01});  // binary types: String, Primitive, Primitive, String
    b.raw({0x08, 0x01});              // primitive types: Int32, Boolean
    b.i32(libraryId);
}

// Everything up to the values: header, library 2 "L", the class record.
Bytes prefix() {
    // The next byte appended is the first byte of the value of s1.
    Bytes b = header();
    b.u8(0x0C).i32(2).text("L");
    classRecord(b);
    return b;
}

nrbf::ClassDescription smallClass() {
    // The library is part of the comparison, so an accepted stream must also resolve its library
    // id to "L".
    return {"C", "L",
            {{"s1", MemberKind::String}, {"n", MemberKind::Int32},
             {"b", MemberKind::Boolean}, {"s2", MemberKind::String}}};
}

nrbf::Object smallObject(nrbf::Text s1, std::int32_t n, bool flag, nrbf::Text s2) {
    return {smallClass(),
            {nrbf::textValue(std::move(s1)), nrbf::int32Value(n), nrbf::boolValue(flag),
             nrbf::textValue(std::move(s2))}};
}

// Each stream must be read whole and give exactly the expected object.
struct Accepted {
    const char* name;
    std::function<Bytes()> build;
    nrbf::Object expected;
};

TEST(Reader, AcceptsEveryFormOfAValue) {
    const Accepted cases[] = {
        {"string records and inline values",
         [] { Bytes b = prefix(); b.u8(0x06).i32(3).text("x").i32(-7).u8(1).u8(0x06).i32(4).text(""); return b.u8(0x0B); },
         smallObject("x", -7, true, "")},
        {"reference back to an earlier string",
         [] { Bytes b = prefix(); b.u8(0x06).i32(3).text("same").i32(0).u8(0).u8(0x09).i32(3); return b.u8(0x0B); },
         smallObject("same", 0, false, "same")},
        {"null records",
         [] { Bytes b = prefix(); b.u8(0x0A).i32(1).u8(0).u8(0x0A); return b.u8(0x0B); },
         smallObject(std::nullopt, 1, false, std::nullopt)},
        {"runs of one null, short and long form",
         [] { Bytes b = prefix(); b.raw({0x0D, 1}).i32(1).u8(0).u8(0x0E).i32(1); return b.u8(0x0B); },
         smallObject(std::nullopt, 1, false, std::nullopt)},
        {"any non-zero boolean byte is true",
         [] { Bytes b = prefix(); b.u8(0x0A).i32(2).u8(0x02).u8(0x0A); return b.u8(0x0B); },
         smallObject(std::nullopt, 2, true, std::nullopt)},
        {"length prefix in a longer form than needed",
         [] { Bytes b = prefix(); b.u8(0x06).i32(3).raw({0x81, 0x00, 'y'}).i32(0).u8(0).u8(0x0A); return b.u8(0x0B); },
         smallObject("y", 0, false, std::nullopt)},
        {"ids need not be in order",
         [] { Bytes b = prefix(); b.u8(0x06).i32(40).text("p").i32(0).u8(0).u8(0x06).i32(-5).text("q"); return b.u8(0x0B); },
         smallObject("p", 0, false, "q")},
        {"a string inside the values may take the id of an earlier string; later references name the newer",
         [] {
             Bytes b = header();
             // The first record with id 3 stands on its own ahead of the class; the second is the
             // value of s1 and takes the id over. The value of s2 shows which text a later
             // reference gets. Two strings of their own with one id are refused further down.
             b.u8(0x0C).i32(2).text("L").u8(0x06).i32(3).text("old");
             classRecord(b);
             b.u8(0x06).i32(3).text("new").i32(0).u8(0).u8(0x09).i32(3);
             return b.u8(0x0B);
         },
         smallObject("new", 0, false, "new")},
        {"string record of its own before the class record",
         [] {
             Bytes b = header();
             // The text is no member's value here; it matters only because s1 refers to id 9.
             b.u8(0x0C).i32(2).text("L").u8(0x06).i32(9).text("early");
             classRecord(b);
             b.u8(0x09).i32(9).i32(0).u8(0).u8(0x0A);
             return b.u8(0x0B);
         },
         smallObject("early", 0, false, std::nullopt)},
        {"reference to a string record of its own after the values",
         [] { Bytes b = prefix(); b.u8(0x09).i32(9).i32(0).u8(0).u8(0x09).i32(9).u8(0x06).i32(9).text("late"); return b.u8(0x0B); },
         smallObject("late", 0, false, "late")},
        {"minor version 1",
         [] { Bytes b; b.u8(0x00).i32(1).i32(-1).i32(1).i32(1).u8(0x0C).i32(2).text("L"); classRecord(b); b.u8(0x0A).i32(0).u8(0).u8(0x0A); return b.u8(0x0B); },
         smallObject(std::nullopt, 0, false, std::nullopt)},
        {"a library id may equal an object id",
         [] { Bytes b = prefix(); b.u8(0x06).i32(2).text("two").i32(0).u8(0).u8(0x0A); return b.u8(0x0B); },
         smallObject("two", 0, false, std::nullopt)},
        {"several libraries before the class record",
         [] {
             Bytes b = header();
             // The class names library 2, so the result must say "L" and not "Other": the name is
             // found by id, not taken from the first library record.
             b.u8(0x0C).i32(7).text("Other").u8(0x0C).i32(2).text("L");
             classRecord(b, 2);
             b.u8(0x0A).i32(0).u8(0).u8(0x0A);
             return b.u8(0x0B);
         },
         smallObject(std::nullopt, 0, false, std::nullopt)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes stream = c.build();
        const auto result = nrbf::read(stream.data);
        ASSERT_TRUE(result.ok()) << result.error.describe();
        EXPECT_EQ(*result.object, c.expected);
        // Each stream ends with its MessageEnd byte, so the reported end must be the full size.
        EXPECT_EQ(result.end, stream.size());
    }
}

// One run of nulls may cover several adjacent text members.
TEST(Reader, RunOfNullsCoversAdjacentTextMembers) {
    // Not const, because two bytes are changed in place below.
    auto data = nrbf_test::readBytes(nrbf_test::fixturePath("e_all_null", ".dat"));
    const auto golden = nrbf::read(data);
    ASSERT_TRUE(golden.ok());
    // The values of matricula and email (the first two members) are the two
    // null records right after the class record's library id.
    const std::vector<std::uint8_t> library = {0x02, 0x00, 0x00, 0x00, 0x0A, 0x0A};
    // The search starts well past the 17-byte header, so the small numbers at the front of the
    // stream cannot be matched by chance.
    const auto at = std::search(data.begin() + 0x50, data.end(), library.begin(), library.end());
    // Without a match the writes below would go past the end of the buffer.
    ASSERT_NE(at, data.end());
    // Two null records of one byte each become one run record of two bytes, 0D 02. The size stays
    // the same and the later bytes do not move, so the rest of the file still reads as before.
    at[4] = 0x0D;
    at[5] = 0x02;

    const auto result = nrbf::read(data);
    ASSERT_TRUE(result.ok()) << result.error.describe();
    EXPECT_EQ(*result.object, *golden.object);
}

struct Refused {
    const char* name;
    // Builds the stream and returns the offset the error must name.
    std::function<std::size_t(Bytes&)> build;
    // Matched as a substring, so the wording around it may change without breaking the case.
    const char* message;  // part of the expected message
};

TEST(Reader, RefusesMalformedStreams) {
    const Refused cases[] = {
        {"empty input", [](Bytes&) { return std::size_t{0}; }, "input ends where the serialization header"},
        {"no header first",
         [](Bytes& b) { b.u8(0x05).i32(1); return std::size_t{0}; }, "found record ClassWithMembersAndTypes (0x05)"},
        {"unknown format version",
         [](Bytes& b) { b = header(1, 2); return std::size_t{9}; }, "format version 2.0"},
        {"unknown record type after the header",
         [](Bytes& b) { b = header(); b.u8(0x42); return std::size_t{17}; }, "unknown record type 0x42"},
        {"class record of an undeclared library",
         [](Bytes& b) {
             b = header();
             b.u8(0x0C).i32(2).text("L");
             classRecord(b, 9);
             // The error names the library id, the last four bytes of the class record, not the
             // start of the record.
             return b.size() - 4;
         },
         "library id 9"},
        {"root id that is not the class record",
         [](Bytes& b) {
             b = header(5);
             b.u8(0x0C).i32(2).text("L");
             // Skips the record type byte, so the offset is that of the class's own id, 1, which
             // differs from root 5.
             const std::size_t at = b.size() + 1;
             classRecord(b);
             return at;
         },
         "names object 5 as the root"},
        {"member count larger than the input could hold",
         [](Bytes& b) {
             b = header();
             b.u8(0x0C).i32(2).text("L").u8(0x05).i32(1).text("C");
             const std::size_t at = b.size();
             // Just 9 bytes follow the count, while each member name needs at least its length
             // byte, so the count can be refused before anything is sized by it.
             b.i32(0x7FFFFFFF).text("s1").u8(0x01).i32(2).u8(0x0B);
             return at;
         },
         "member count 2147483647"},
        {"negative member count",
         [](Bytes& b) {
             b = header();
             b.u8(0x0C).i32(2).text("L").u8(0x05).i32(1).text("C");
             const std::size_t at = b.size();
             // Read as unsigned, these bytes would be 4294967295 members; the sign has to be
             // checked first.
             b.i32(-1).i32(2).u8(0x0B);
             return at;
         },
         "negative member count"},
        {"unsupported binary type",
         [](Bytes& b) {
             b = header();
             b.u8(0x0C).i32(2).text("L").u8(0x05).i32(1).text("C").i32(1).text("o");
             // The offset is that of the entry in the type table, so the refusal comes before the
             // value. readAs() reads past such a member; read() does not.
             const std::size_t at = b.size();
             b.u8(0x02).i32(2).u8(0x0A).u8(0x0B);
             return at;
         },
         "binary type Object (2)"},
        {"unsupported primitive type",
         [](Bytes& b) {
             b = header();
             b.u8(0x0C).i32(2).text("L").u8(0x05).i32(1).text("C").i32(1).text("d").u8(0x00);
             // The byte before this one says that the member is primitive; the error lies in the
             // code that says which primitive.
             const std::size_t at = b.size();
             b.u8(0x06).i32(2).raw({0, 0, 0, 0, 0, 0, 0, 0}).u8(0x0B);
             return at;
         },
         "primitive type Double (6)"},
        {"unknown primitive type",
         [](Bytes& b) {
             b = header();
             b.u8(0x0C).i32(2).text("L").u8(0x05).i32(1).text("C").i32(1).text("d").u8(0x00);
             const std::size_t at = b.size();
             // Without a known type the width of the value is unknown, so reading cannot go on
             // past this code.
             b.u8(0x04).i32(2).u8(0).u8(0x0B);
             return at;
         },
         "unknown primitive type 4"},
        {"unknown record type for a value",
         [](Bytes& b) { b = prefix(); const auto at = b.size(); b.u8(0x42); return at; },
         "unknown record type 0x42 where the value of text member 's1'"},
        {"class record where a value should be",
         [](Bytes& b) { b = prefix(); const auto at = b.size(); classRecord(b); return at; },
         "found record ClassWithMembersAndTypes (0x05) where the value of text member 's1'"},
        {"forward reference",
         [](Bytes& b) {
             b = prefix();
             const auto at = b.size() + 1;
             // Id 4 is defined by the value of s2, a later member of the same object, and that
             // does not count. A string record of its own after the values does, as the accepted
             // cases show.
             b.u8(0x09).i32(4).i32(0).u8(0).u8(0x06).i32(4).text("later").u8(0x0B);
             return at;
         },
         "reference to id 4, which no earlier record defines"},
        {"reference to the class object",
         [](Bytes& b) { b = prefix(); const auto at = b.size() + 1; b.u8(0x09).i32(1); return at; },
         "which is the class record"},
        {"reference to the library",
         [](Bytes& b) { b = prefix(); const auto at = b.size() + 1; b.u8(0x09).i32(2); return at; },
         "which is the library record"},
        {"string with the id of an array",
         [](Bytes& b) {
             b = prefix();
             // The first four values complete the object. Then come an Int32 array with id 5 and
             // one element, 9, and after it a string that claims the same id.
             b.u8(0x0A).i32(0).u8(0).u8(0x0A).raw({0x0F}).i32(5).i32(1).u8(0x08).i32(9);
             const auto at = b.size() + 1;
             b.u8(0x06).i32(5).text("x");
             return at;
         },
         "id 5 was already given to an array record"},
        {"two strings of their own with one id",
         [](Bytes& b) {
             b = header();
             b.u8(0x0C).i32(2).text("L").u8(0x06).i32(3).text("x");
             // Points at the id of the second string, the one that repeats.
             const auto at = b.size() + 1;
             b.u8(0x06).i32(3).text("y");
             return at;
         },
         "id 3 was already given to a string record"},
        {"reference that no record ever defines",
         [](Bytes& b) {
             b = prefix();
             // The stream is known to lack id 7 only once MessageEnd is reached, yet the error
             // must lead back to the reference in s1, one byte into its record.
             const auto at = b.size() + 1;
             b.u8(0x09).i32(7).i32(0).u8(0).u8(0x0A).u8(0x0B);
             return at;
         },
         "reference to id 7, which no record of the stream defines"},
        {"text member referring ahead to a class record",
         [](Bytes& b) {
             b = prefix();
             b.u8(0x09).i32(7).i32(0).u8(0).u8(0x0A);
             // Here the error is placed at the record that has the wrong kind, not at the
             // reference to it. The message still names s1, so the reader has to remember who was
             // waiting for id 7.
             const auto at = b.size() + 1;
             b.u8(0x05).i32(7).text("D").i32(0).i32(2).u8(0x0B);
             return at;
         },
         "text member 's1' refers to id 7, which is the class record, not a string"},
        {"record without member types for a class the reader does not know",
         [](Bytes& b) {
             b = header();
             b.u8(0x0C).i32(2).text("L").u8(0x03).i32(1).text("C").i32(1).text("s1");
             // This is where the type table would begin; in a 0x03 record the library id stands
             // there instead. read() is given no description to take the kinds from, whereas
             // readAs() accepts such a record.
             const auto at = b.size();
             b.i32(2).u8(0x0A).u8(0x0B);
             return at;
         },
         "carries no member types"},
        {"array as the root object",
         [](Bytes& b) { b = header(); b.u8(0x0C).i32(2).text("L"); const auto at = b.size(); b.u8(0x11).i32(1).i32(0).u8(0x0B); return at; },
         "found record ArraySingleString (0x11) where a library record or the class record"},
        {"string with the id of the class object",
         [](Bytes& b) { b = prefix(); const auto at = b.size() + 1; b.u8(0x06).i32(1).text("x"); return at; },
         "id 1 was already given to the class record"},
        {"two libraries with one id",
         [](Bytes& b) { b = header(); b.u8(0x0C).i32(2).text("L").u8(0x0C).i32(2).text("M"); return std::size_t{17 + 7 + 1}; },
         "id 2 was already given to the library record"},
        {"string length beyond the input",
         [](Bytes& b) {
             b = prefix();
             // Five bytes on is the length prefix, after the record type and the four-byte id.
             const auto at = b.size() + 5;
             // Four groups of seven set bits and a final 7 give 0x7FFFFFFF, the largest Int32. The
             // form is valid, so this must fail against the 2 bytes left and not as a bad prefix.
             b.u8(0x06).i32(3).raw({0xFF, 0xFF, 0xFF, 0xFF, 0x07}).raw({'a', 'b'});
             return at;
         },
         "the length 2147483647 of the text of member 's1' is more than the 2 bytes left"},
        {"length larger than any int32",
         [](Bytes& b) {
             b = prefix();
             const auto at = b.size() + 5;
             // With 0F in the fifth byte the length would be 0xFFFFFFFF, which as an Int32 would
             // turn into -1.
             b.u8(0x06).i32(3).raw({0xFF, 0xFF, 0xFF, 0xFF, 0x0F});
             return at;
         },
         "larger than the format allows"},
        {"length prefix of 6 bytes",
         [](Bytes& b) {
             b = prefix();
             const auto at = b.size() + 5;
             // The value would be 0, but the fifth byte still announces another. Padding is
             // accepted within five bytes, as with 81 00 for 1 above, and no further.
             b.u8(0x06).i32(3).raw({0x80, 0x80, 0x80, 0x80, 0x80, 0x00});
             return at;
         },
         "longer than 5 bytes"},
        {"text that is not UTF-8",
         [](Bytes& b) {
             b = prefix();
             // Record type, id, length byte and the "a" make 7 bytes, so the offset is that of C3
             // itself. C3 needs a continuation byte from 80 to BF after it, and "(" is 28.
             const auto at = b.size() + 7;
             b.u8(0x06).i32(3).text("a\xC3(");
             return at;
         },
         "not valid UTF-8"},
        {"run of nulls over a primitive member",
         [](Bytes& b) { b = prefix(); const auto at = b.size() + 1; b.raw({0x0D, 2}); return at; },
         "covers member 'n', which is not a text member"},
        {"run of nulls past the last member",
         [](Bytes& b) {
             b = prefix();
             // These are the values of s1, n and b, so s2 is the one member left.
             b.u8(0x0A).i32(0).u8(0);
             // Points at the count, after the record type byte; the run of 2 has room for 1.
             const auto at = b.size() + 1;
             b.u8(0x0E).i32(2);
             return at;
         },
         "a run of 2 nulls starting at member 's2' goes past the last member"},
        {"run of zero nulls",
         [](Bytes& b) { b = prefix(); const auto at = b.size() + 1; b.raw({0x0D, 0}); return at; },
         "a run of 0 nulls starting at member 's1' covers no member"},
        {"inline value cut short",
         [](Bytes& b) { b = prefix(); b.u8(0x0A); const auto at = b.size(); b.raw({1, 2}); return at; },
         "input ends inside the value of member 'n'"},
        {"missing MessageEnd",
         [](Bytes& b) { b = prefix(); b.u8(0x0A).i32(0).u8(0).u8(0x0A); return b.size(); },
         "without a MessageEnd record"},
        {"another record instead of MessageEnd",
         [](Bytes& b) {
             b = prefix();
             b.u8(0x0A).i32(0).u8(0).u8(0x0A);
             const auto at = b.size();
             // The four values are complete, so the extra null record belongs to no member, even
             // though a proper MessageEnd comes right after it.
             b.u8(0x0A).u8(0x0B);
             return at;
         },
         "found record ObjectNull (0x0A) where the MessageEnd record"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes stream;
        // The builder fills the stream and returns the offset, so the expected position comes from
        // the same code that placed the bytes.
        const std::size_t offset = c.build(stream);
        const auto result = nrbf::read(stream.data);
        ASSERT_FALSE(result.ok());
        // The position must be exact, not merely inside the stream.
        EXPECT_EQ(result.error.offset, offset) << result.error.describe();
        EXPECT_NE(result.error.message.find(c.message), std::string::npos) << result.error.describe();
    }
}

// A few thousand bytes of references to one long text must not turn into
// gigabytes of copies.
TEST(Reader, RefusesStreamsWhoseReferencesExpandWithoutBound) {
    // Written out, 5000 members of 10000 bytes make 50,000,000 bytes of text, from a stream of
    // about 69,000 bytes.
    constexpr std::int32_t members = 5000;
    const std::string longText(10000, 'z');
    Bytes b = header();
    b.u8(0x0C).i32(2).text("L").u8(0x05).i32(1).text("C").i32(members);
    for (std::int32_t i = 0; i < members; ++i) {
        b.text("m" + std::to_string(i));
    }
    for (std::int32_t i = 0; i < members; ++i) {
        // 0x01 marks a String member. With no primitive members the second type table is empty, so
        // the library id follows directly.
        b.u8(0x01);
    }
    b.i32(2).u8(0x06).i32(3).text(longText);
    // Starts at 1 because the first member holds the text itself. Each further member costs five
    // bytes here and stands for 10000.
    for (std::int32_t i = 1; i < members; ++i) {
        b.u8(0x09).i32(3);
    }
    b.u8(0x0B);

    const auto result = nrbf::read(b.data);
    ASSERT_FALSE(result.ok());
    // Checks the reason as well, since a slip in building the stream would also make it fail, but
    // with another message.
    EXPECT_NE(result.error.message.find("would take more than"), std::string::npos)
        << result.error.describe();
}

TEST(Reader, NullBufferWithASizeIsAnError) {
    // The size claims 10 bytes that do not exist; the call must report an error instead of reading
    // through the pointer.
    EXPECT_FALSE(nrbf::read(nullptr, 10).ok());
    // With size 0 this is plain empty input, which fails at offset 0 like the first refusal case.
    EXPECT_EQ(nrbf::read(nullptr, 0).error.offset, 0u);
}

}  // namespace
