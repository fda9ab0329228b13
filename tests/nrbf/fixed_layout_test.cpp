// The fixed-layout fast path: it writes the bytes the general writer writes, and it
// reads a stream only when readAs() reads that stream to the same values; every other
// stream (and every damaged one) gets a plain no, never a wrong value or a crash.
#include <gtest/gtest.h>

#include "learner_files.h"
#include "nrbf/nrbf.h"

namespace {

using nrbf::MemberKind;
using nrbf_test::Bytes;

// Views of an object's values, for the fast writer.
std::vector<nrbf::ValueView> viewsOf(const nrbf::Object& object) {
    // The views refer to text held by the object, so the object must outlive them. There is one
    // view per value, in member order.
    std::vector<nrbf::ValueView> views;
    for (const nrbf::Value& value : object.values) {
        nrbf::ValueView v;
        // An absent text and an empty one both have no characters. Only present tells them apart,
        // so it is set in either case.
        if (const auto* text = std::get_if<nrbf::Text>(&value)) {
            v.present = text->has_value();
            if (*text) v.text = **text;
        } else if (const auto* number = std::get_if<std::int32_t>(&value)) {
            v.number = *number;
        } else {
            v.number = std::get<bool>(value) ? 1 : 0;
        }
        views.push_back(v);
    }
    return views;
}

// The values the fast path read, as an object of `description`.
nrbf::Object objectOf(const nrbf::ClassDescription& description, const std::vector<nrbf::ValueView>& views,
                      std::string_view library) {
    nrbf::Object object;
    object.description = description;
    // The fast read returns the library name apart from the values. With small() the description
    // has an empty library name while the stream says "L", so without this line the comparison
    // with the object from readAs() would fail.
    object.description.libraryName = std::string(library);
    for (std::size_t i = 0; i < views.size(); ++i) {
        switch (description.members[i].kind) {
        case MemberKind::String:
            object.values.push_back(views[i].present ? nrbf::textValue(std::string(views[i].text))
                                                     : nrbf::absentText());
            break;
        case MemberKind::Int32: object.values.push_back(nrbf::int32Value(views[i].number)); break;
        // Any number but 0 counts as true, which covers streams whose Boolean byte is 2 or 0xFF.
        case MemberKind::Boolean: object.values.push_back(nrbf::boolValue(views[i].number != 0)); break;
        }
    }
    return object;
}

// Whether the fast path read `bytes`; when it did, it must agree with readAs().
bool fastReadAgrees(const nrbf::FixedLayout& layout, const nrbf::ClassDescription& description,
                    const std::vector<std::uint8_t>& bytes, const std::string& label) {
    std::vector<nrbf::ValueView> views(layout.memberCount());
    std::string_view library;
    if (!layout.read(bytes.data(), bytes.size(), views, library)) return false;
    const nrbf::ReadResult general = nrbf::readAs(bytes, description);
    EXPECT_TRUE(general.ok()) << label << ": the fast path read a stream readAs refuses: "
                              << general.error.describe();
    // A fatal assertion cannot be used in a function that returns a bool, so the check above lets
    // the code run on, and this test keeps a failed result from being dereferenced.
    if (general.ok()) {
        EXPECT_EQ(objectOf(description, views, library), *general.object) << label;
    }
    return true;
}

nrbf::ClassDescription learnerDescription() {
    return nrbf_test::learnerFromJson(nrbf_test::loadState("b_learner")).description;
}

TEST(FixedLayout, WritesWhatTheGeneralWriterWritesAndReadsItBack) {
    const nrbf::ClassDescription description = learnerDescription();
    const nrbf::FixedLayout layout(description);
    for (const std::string& name : nrbf_test::fixtureNames()) {
        nrbf::Object object = nrbf_test::learnerFromJson(nrbf_test::loadState(name));
        // The fast writer takes the library name as an argument and the general one takes it from
        // the description, so both must be given the same name for their bytes to match.
        object.description.libraryName = nrbf_test::kLearnerLibrary;
        std::vector<std::uint8_t> fast = {0xEE};  // appends after what is there
        ASSERT_TRUE(layout.write(nrbf_test::kLearnerLibrary, viewsOf(object), fast)) << name;
        const std::vector<std::uint8_t> general = nrbf::write(object);
        EXPECT_EQ(std::vector<std::uint8_t>(fast.begin() + 1, fast.end()), general) << name;
        EXPECT_TRUE(fastReadAgrees(layout, description, general, name)) << name;
        EXPECT_TRUE(fastReadAgrees(layout, description, nrbf_test::readBytes(nrbf_test::fixturePath(name, ".dat")),
                                   name + ".dat"))
            << name;
    }
}

// Either answer is accepted for a variant, so the returned value is not used; the test fails only
// through the checks inside fastReadAgrees().
TEST(FixedLayout, ReadsAVariantOnlyWhenReadAsAgrees) {
    const nrbf::ClassDescription description = learnerDescription();
    const nrbf::FixedLayout layout(description);
    for (const std::string& name : nrbf_test::variantNames()) {
        fastReadAgrees(layout, description, nrbf_test::readBytes(nrbf_test::variantPath(name, ".dat")), name);
    }
}

// Cut short anywhere, or with any one byte changed, the golden file is either read
// to what readAs() reads or left to readAs().
TEST(FixedLayout, DamagedStreamsAreLeftToTheGeneralReader) {
    const nrbf::ClassDescription description = learnerDescription();
    const nrbf::FixedLayout layout(description);
    const std::vector<std::uint8_t> good = nrbf_test::readBytes(nrbf_test::fixturePath("b_learner", ".dat"));
    // The cut stays below the full size, so each part lacks at least the last byte and the fast
    // path must refuse it.
    for (std::size_t cut = 0; cut < good.size(); ++cut) {
        const std::vector<std::uint8_t> part(good.begin(), good.begin() + std::ptrdiff_t(cut));
        EXPECT_FALSE(fastReadAgrees(layout, description, part, "cut at " + std::to_string(cut)));
    }
    for (std::size_t at = 0; at < good.size(); ++at) {
        // Several of these bytes have a meaning in the stream: in the cases further down 0x06
        // starts a string, 0x09 a reference, 0x0A a null, 0x0B the end and 0x0D a run of nulls.
        // 0x7F and 0x80 lie on either side of the limit for a length prefix of one byte.
        for (std::uint8_t replacement : {0x00, 0x01, 0x06, 0x09, 0x0A, 0x0B, 0x0D, 0x7F, 0x80, 0xFF}) {
            std::vector<std::uint8_t> bad = good;
            if (bad[at] == replacement) continue;
            bad[at] = replacement;
            // A changed byte can still leave a readable stream, such as another letter inside a
            // text, so neither answer is required here.
            fastReadAgrees(layout, description, bad, "byte " + std::to_string(at) + " = " + std::to_string(replacement));
        }
    }
}

// A small class: s1 (String), n (Int32), b (Boolean), s2 (String).
nrbf::ClassDescription small() {
    return {"C", "", {{"s1", MemberKind::String}, {"n", MemberKind::Int32},
                      {"b", MemberKind::Boolean}, {"s2", MemberKind::String}}};
}

// Header, library 2 "L", class record 1 of small() with its types, through its library id.
Bytes smallStart() {
    Bytes b;
    b.u8(0x00).i32(1).i32(-1).i32(1).i32(0).u8(0x0C).i32(2).text("L");
    b.u8(0x05).i32(1).text("C").i32(4).text("s1").text("n").text("b").text("s2");
    // One type byte per member comes first: 1 for the strings s1 and s2, 0 for the primitives n
    // and b. Only the primitives then add a byte each, 8 for Int32 and 1 for Boolean. The 2 is the
    // library's id, and the caller goes on with the four values.
    return b.raw({0x01, 0x00, 0x00, 0x01, 0x08, 0x01}).i32(2);
}

TEST(FixedLayout, ReadsOnlyTheFormItWritesAndLeavesTheRestToReadAs) {
    struct Case {
        const char* name;
        Bytes bytes;
        bool fast;  // whether the fast path reads it (readAs reads every one of them)
    };
    // Each case adds the values of s1, n, b and s2, and 0x0B ends the message. In the long prefix
    // 0x81, 0x80, 0x00 each byte gives its low seven bits, 1 + 0 + 0, so the length is 1 and the
    // text is "x".
    const Case cases[] = {
        {"strings, then a reference back", smallStart().u8(0x06).i32(3).text("x").i32(7).u8(1).u8(0x09).i32(3).u8(0x0B), true},
        {"nulls, a Boolean byte other than 1", smallStart().u8(0x0A).i32(-5).u8(2).u8(0x0A).u8(0x0B), true},
        {"bytes after MessageEnd", smallStart().u8(0x0A).i32(0).u8(0).u8(0x0A).u8(0x0B).u8(0x42), true},
        {"a length prefix in more bytes than it needs, Boolean 0xFF",
         smallStart().u8(0x06).i32(3).raw({0x81, 0x80, 0x00, 'x'}).i32(7).u8(0xFF).u8(0x0A).u8(0x0B), true},
        {"a string id out of sequence", smallStart().u8(0x06).i32(9).text("x").i32(7).u8(1).u8(0x0A).u8(0x0B), false},
        {"a reference to a string after the class record",
         smallStart().u8(0x09).i32(5).i32(7).u8(1).u8(0x0A).u8(0x06).i32(5).text("late").u8(0x0B), false},
        {"a run of nulls", smallStart().u8(0x0D).u8(1).i32(7).u8(1).u8(0x0A).u8(0x0B), false},
        {"a record of its own before MessageEnd",
         smallStart().u8(0x0A).i32(7).u8(1).u8(0x0A).u8(0x06).i32(8).text("own").u8(0x0B), false},
        {"another header id",
         [] {
             // Byte 0 is the record kind and bytes 1 to 4 hold the first number, so byte 5 is the
             // low byte of the second, which is -1 in smallStart(). readAs() accepts the changed
             // header and the fast path does not.
             Bytes b = smallStart().u8(0x0A).i32(7).u8(1).u8(0x0A).u8(0x0B);
             b.data[5] = 0x07;
             return b;
         }(),
         false},
    };
    const nrbf::FixedLayout layout(small());
    for (const Case& c : cases) {
        ASSERT_TRUE(nrbf::readAs(c.bytes.data, small()).ok()) << c.name;
        EXPECT_EQ(fastReadAgrees(layout, small(), c.bytes.data, c.name), c.fast) << c.name;
    }
}

// Texts whose length prefixes take one to four bytes, at each edge: both writers write the
// same stream and both readers read it back.
TEST(FixedLayout, WritesAndReadsLengthPrefixesOfEveryWidthAsTheGeneralPathDoes) {
    const nrbf::FixedLayout layout(small());
    // A prefix byte carries seven bits, so 127, 16383 and 2097151 are the longest texts for one,
    // two and three bytes. The last member is one character longer than the first, so at 127 a
    // single stream has prefixes of both widths, and the second text cannot become a reference to
    // the first.
    for (std::size_t length : {0u, 1u, 127u, 128u, 300u, 16383u, 16384u, 2097151u, 2097152u}) {
        SCOPED_TRACE(length);
        const std::string text(length, 'a');
        nrbf::Object object{small(), {nrbf::textValue(text), nrbf::int32Value(-1), nrbf::boolValue(true),
                                      nrbf::textValue(text + "b")}};
        object.description.libraryName = text;
        std::vector<std::uint8_t> fast;
        ASSERT_TRUE(layout.write(text, viewsOf(object), fast));
        const std::vector<std::uint8_t> general = nrbf::write(object);
        EXPECT_TRUE(fast == general) << "the fast writer's " << fast.size() << " bytes differ from the general one's "
                                     << general.size();
        nrbf_test::Bytes expected;
        // Built by hand up to the end of the library record, so the prefix is checked against
        // bytes that neither writer made. The size check must come before std::equal, which reads
        // that many bytes from general.
        expected.u8(0x00).i32(1).i32(-1).i32(1).i32(0).u8(0x0C).i32(2).text(text);
        ASSERT_GE(general.size(), expected.size());
        EXPECT_TRUE(std::equal(expected.data.begin(), expected.data.end(), general.begin())) << "the library's prefix";
        EXPECT_TRUE(fastReadAgrees(layout, small(), general, "length " + std::to_string(length)));
    }
}

TEST(FixedLayout, RefusesToWriteWhatIsNotUtf8AndLeavesTheBufferAsItWas) {
    const nrbf::FixedLayout layout(small());
    // 0xC3 opens a two-byte sequence, but 0x28 is not a continuation byte, so this is not valid
    // UTF-8.
    const std::string bad = "\xC3\x28";
    nrbf::ValueView text;
    text.present = true;
    text.text = "ok";
    nrbf::ValueView badText = text;
    badText.text = bad;
    std::vector<std::uint8_t> out = {1, 2, 3};
    EXPECT_FALSE(layout.write("L", std::vector<nrbf::ValueView>{badText, {}, {}, {}}, out));
    EXPECT_FALSE(layout.write(bad, std::vector<nrbf::ValueView>{text, {}, {}, {}}, out));
    EXPECT_FALSE(layout.write("L", std::vector<nrbf::ValueView>{text, {}, {}}, out));  // one value short
    // The three refusals share one buffer, so a single comparison shows that none of them left
    // bytes behind.
    EXPECT_EQ(out, (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_THROW(nrbf::FixedLayout({"C", "", {{bad, MemberKind::Int32}}}), std::invalid_argument);
}

}  // namespace
