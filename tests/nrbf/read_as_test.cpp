// Reading a stream into a class the caller knows: matching by name, defaults,
// skipping members of every kind, converting integer kinds, and the refusals.
#include <functional>

#include <gtest/gtest.h>

#include "nrbf/nrbf.h"
#include "learner_files.h"

namespace {

using nrbf::MemberKind;
using nrbf_test::Bytes;

// The class the caller knows: s1 (String), n (Int32), b (Boolean), s2 (String).
nrbf::ClassDescription known() {
    // The library name is empty because readAs() does not require it to match: the streams below
    // name "L" and are still accepted.
    return {"C", "",
            {{"s1", MemberKind::String}, {"n", MemberKind::Int32},
             {"b", MemberKind::Boolean}, {"s2", MemberKind::String}}};
}

nrbf::Object expect(nrbf::Text s1, std::int32_t n, bool flag, nrbf::Text s2) {
    nrbf::Object object{known(), {nrbf::textValue(std::move(s1)), nrbf::int32Value(n), nrbf::boolValue(flag),
                                  nrbf::textValue(std::move(s2))}};
    // The result reports the library named by the stream, not the empty one in known().
    object.description.libraryName = "L";
    return object;
}

// Header, library 2 "L", and the start of class record 1 up to its member names.
Bytes start(std::uint8_t record, std::int32_t members, const char* className = "C") {
    // Ends right after the member count. The caller goes on with that many names, then the type
    // tables if the record is 0x05, then the library id, then the values.
    Bytes b;
    b.u8(0x00).i32(1).i32(-1).i32(1).i32(0).u8(0x0C).i32(2).text("L");
    b.u8(record).i32(1).text(className).i32(members);
    return b;
}

// A nested Object member `depth` levels deep: class records inside class records.
Bytes nested(std::size_t depth) {
    // The root counts as a level, so nested(31) holds 32 objects inside one another and nested(40)
    // holds 41.
    Bytes b = start(0x05, 1);
    b.text("o").u8(0x02).i32(2);
    for (std::size_t k = 0; k < depth; ++k) {
        // Each level has one Object member "o", whose value is the class record written by the
        // next turn. Ids start at 10 to stay clear of root 1 and library 2.
        b.u8(0x05).i32(static_cast<std::int32_t>(10 + k)).text("D").i32(1).text("o").u8(0x02).i32(2);
    }
    // The innermost "o" is null, which ends the chain.
    b.u8(0x0A);
    return b.u8(0x0B);
}

// A row with an expected object must read to exactly that; a row without one must be refused with
// a message containing the given part.
struct Case {
    const char* name;
    std::function<Bytes()> build;
    std::optional<nrbf::Object> expected;  // nothing: refused
    const char* message = "";              // part of the refusal
};

TEST(ReadAs, FillsTheKnownClassFromStreamsOfOtherShapes) {
    const Case cases[] = {
        {"members in another order",
         [] {
             Bytes b = start(0x05, 4);
             // The second table has entries for the primitive members alone, in stream order: 01
             // (Boolean) for b, 08 (Int32) for n. The values follow the stream's order too, so
             // matching by position would mix them up.
             b.text("b").text("s2").text("n").text("s1").raw({0x00, 0x01, 0x00, 0x01}).raw({0x01, 0x08}).i32(2);
             b.u8(1).u8(0x06).i32(3).text("two").i32(-4).u8(0x06).i32(4).text("one");
             return b.u8(0x0B);
         },
         expect("one", -4, true, "two")},
        {"members missing take their defaults",
         [] { Bytes b = start(0x05, 1); b.text("s2").u8(0x01).i32(2).u8(0x06).i32(3).text("x"); return b.u8(0x0B); },
         expect(std::nullopt, 0, false, "x")},
        {"unknown members of every primitive kind are read past",
         [] {
             Bytes b = start(0x05, 9);
             b.text("i64").text("dbl").text("chr").text("dec").text("u16").text("f32").text("when").text("span").text("n");
             b.raw({0, 0, 0, 0, 0, 0, 0, 0, 0}).raw({0x09, 0x06, 0x03, 0x05, 0x0E, 0x0B, 0x0D, 0x0C, 0x08}).i32(2);
             // The widths differ by kind: a Char is one UTF-8 character, here the two bytes C3 A9,
             // and a Decimal is a length-prefixed text. A wrong width for one of them would shift
             // the bytes read for n, which comes last and must be 42.
             b.raw({1, 2, 3, 4, 5, 6, 7, 8}).raw({0, 0, 0, 0, 0, 0, 0xF8, 0x3F}).raw({0xC3, 0xA9}).text("1.5");
             b.raw({1, 2}).raw({0, 0, 0x80, 0x3F}).raw({1, 2, 3, 4, 5, 6, 7, 8}).raw({1, 2, 3, 4, 5, 6, 7, 8});
             b.i32(42);
             return b.u8(0x0B);
         },
         expect(std::nullopt, 42, false, std::nullopt)},
        {"unknown members holding objects, arrays and typed values are read past",
         [] {
             Bytes b = start(0x05, 6);
             b.text("obj").text("ints").text("grid").text("things").text("other").text("s1");
             // Six binary types, then the extra data for those that need it: 08 (Int32) for ints,
             // "Badge" with library 2 for other. The last 2 is the library of the class itself.
             b.raw({0x02, 0x07, 0x02, 0x05, 0x04, 0x01}).u8(0x08).text("Badge").i32(2).i32(2);
             b.u8(0x08).u8(0x09).raw({1, 0, 0, 0, 0, 0, 0, 0});              // obj: a typed Int64
             b.u8(0x09).i32(20);                                               // ints: an array after the values
             b.u8(0x07).i32(21).u8(0x02).i32(2).i32(3).i32(400).u8(0x01);      // grid: 3 x 400 texts, inline
             // A run of 1199 nulls and one text fill the 3 x 400 = 1200 elements. The run is
             // longer than one byte can count, hence the long form 0x0E.
             b.u8(0x0E).i32(1199).u8(0x06).i32(22).text("g");
             b.u8(0x10).i32(23).i32(2).u8(0x05).i32(24).text("D").i32(1).text("v").u8(0x00).u8(0x08).i32(2).i32(5);
             // Record 0x01 has no names or types of its own: object 25 borrows those of object 24,
             // so its value is the bare Int32 6.
             b.u8(0x01).i32(25).i32(24).i32(6);                                // things: an object and one sharing its members
             b.u8(0x05).i32(26).text("Badge").i32(0).i32(2);                   // other: an object of another class
             // A text met while reading past an unknown member must still be registered under its
             // id, or this reference would find nothing.
             b.u8(0x09).i32(22);                                               // s1: the text inside grid
             // Defines id 20, to which ints referred before the array appeared.
             b.u8(0x0F).i32(20).i32(2).u8(0x08).i32(7).i32(8);
             return b.u8(0x0B);
         },
         expect("g", 0, false, std::nullopt)},
        {"integer kinds convert by their low bytes, zero-filled",
         [] {
             Bytes b = start(0x05, 2);
             b.text("n").text("b").raw({0x00, 0x00}).raw({0x07, 0x08}).i32(2);
             // FF FF is filled up with zeros rather than sign-extended, giving 65535. 256 is
             // stored as 00 01 00 00, so its low byte is 0 and b is false.
             b.raw({0xFF, 0xFF}).i32(256);  // Int16 -1 into n, Int32 256 into b
             return b.u8(0x0B);
         },
         expect(std::nullopt, 65535, false, std::nullopt)},
        {"Int64 into Int32 keeps the low four bytes; Boolean from a non-zero low byte",
         [] {
             Bytes b = start(0x05, 2);
             b.text("n").text("b").raw({0x00, 0x00}).raw({0x09, 0x10}).i32(2);
             // The first eight bytes are one Int64, 0x00000001FFFFFFFD; its low half is -3 and the
             // high half is dropped. The second value is a UInt64 of 2, whose low byte makes b
             // true.
             b.i32(-3).i32(1).raw({2, 0, 0, 0, 0, 0, 0, 0});
             return b.u8(0x0B);
         },
         expect(std::nullopt, -3, true, std::nullopt)},
        {"a typed value of an Object member converts too",
         [] { Bytes b = start(0x05, 1); b.text("n").u8(0x02).i32(2).u8(0x08).u8(0x01).u8(1); return b.u8(0x0B); },
         expect(std::nullopt, 1, false, std::nullopt)},
        {"a record without member types is read with the known ones",
         [] {
             Bytes b = start(0x03, 3);
             // Record 0x03 goes from the names straight to the library id, so the widths of 77 and
             // of the Boolean byte come from known().
             b.text("n").text("s1").text("b").i32(2).i32(77).u8(0x06).i32(3).text("t").u8(1);
             return b.u8(0x0B);
         },
         expect("t", 77, true, std::nullopt)},
        {"a member named twice takes the later value",
         [] { Bytes b = start(0x05, 2); b.text("n").text("n").raw({0, 0}).raw({8, 8}).i32(2).i32(1).i32(2); return b.u8(0x0B); },
         expect(std::nullopt, 2, false, std::nullopt)},
        {"another class",
         [] { Bytes b = start(0x05, 0, "D"); b.i32(2); return b.u8(0x0B); }, std::nullopt,
         "the stream holds class 'D', expected 'C'"},
        {"a Double where an Int32 is known",
         [] { Bytes b = start(0x05, 1); b.text("n").u8(0).u8(0x06).i32(2).raw({0, 0, 0, 0, 0, 0, 0, 0}); return b.u8(0x0B); },
         std::nullopt, "member 'n' is stored as primitive type Double (6), which does not convert to Int32"},
        {"a text where an Int32 is known",
         [] { Bytes b = start(0x05, 1); b.text("n").u8(1).i32(2).u8(0x06).i32(3).text("5"); return b.u8(0x0B); },
         std::nullopt, "member 'n' is Int32, but the stream gives it a text"},
        {"a number where a text is known",
         [] { Bytes b = start(0x05, 1); b.text("s1").u8(0).u8(0x08).i32(2).i32(5); return b.u8(0x0B); },
         std::nullopt, "member 's1' is stored as primitive type Int32 (8), but it is a text"},
        {"a record without member types: a member the class lacks holds a record",
         [] { Bytes b = start(0x03, 2); b.text("z").text("n").i32(2).u8(0x06).i32(3).text("q").i32(9); return b.u8(0x0B); },
         expect(std::nullopt, 9, false, std::nullopt)},
        {"a record without member types: an inline value of a member the class lacks cannot be read",
         [] { Bytes b = start(0x03, 1); b.text("z").i32(2).u8(0x42); return b.u8(0x0B); },
         std::nullopt, "unknown record type 0x42 where the value of member 'z'"},
        {"objects nested deeper than the bound", [] { return nested(40); }, std::nullopt,
         "objects nest more than 32 levels deep"},
        {"an array of more elements than the format allows",
         [] {
             Bytes b = start(0x05, 1);
             // 0x10000 x 0x10000 is 2^32, which wraps to 0 in 32 bits; the count has to be checked
             // in a wider type or before multiplying.
             b.text("a").u8(0x02).i32(2).u8(0x07).i32(5).u8(0x02).i32(2).i32(0x10000).i32(0x10000).u8(0x02);
             return b.u8(0x0B);
         },
         std::nullopt, "more elements than the format allows"},
        {"a primitive array longer than the bytes left",
         [] { Bytes b = start(0x05, 1); b.text("a").u8(0x02).i32(2).u8(0x0F).i32(5).i32(1000).u8(0x08); return b.u8(0x0B); },
         std::nullopt, "array 5 of 1000 elements is more than the"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes stream = c.build();
        const auto result = nrbf::readAs(stream.data, known());
        if (!c.expected) {
            ASSERT_FALSE(result.ok());
            EXPECT_NE(result.error.message.find(c.message), std::string::npos) << result.error.describe();
            // An offset equal to the size is allowed, since input that ends too early fails at its
            // end.
            EXPECT_LE(result.error.offset, stream.size());
            continue;
        }
        ASSERT_TRUE(result.ok()) << result.error.describe();
        EXPECT_EQ(*result.object, *c.expected);
        // The end lies just past MessageEnd, so nothing was left over or read twice.
        EXPECT_EQ(result.end, stream.size());
    }
}

// Nesting within the bound reads; the reader does not recurse over the input's depth.
TEST(ReadAs, NestingUpToTheBoundReads) {
    const Bytes stream = nested(31);
    const auto result = nrbf::readAs(stream.data, known());
    ASSERT_TRUE(result.ok()) << result.error.describe();
    // The class has no member "o", so the whole chain is read past and all four members keep their
    // defaults.
    EXPECT_EQ(*result.object, expect(std::nullopt, 0, false, std::nullopt));
}

}  // namespace
