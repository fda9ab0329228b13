// libFuzzer target for the binary stream reader. Any input must either be
// refused with an error inside the input, or read to an object that the
// writer writes and the reader reads back unchanged; a second write must give
// the same bytes as the first. The same holds for reading into a known class,
// whose result must have exactly that class's members. The fixed-layout fast
// path must write the writer's bytes, and read a stream only to the values the
// general reader reads from it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "nrbf/nrbf.h"

namespace {

[[noreturn]] void mismatch(const char* what) {
    std::fprintf(stderr, "nrbf round trip failed: %s\n", what);
    std::abort();
}

// A few members of the learner record, of each kind, so that seeds read into it.
const nrbf::ClassDescription& knownClass() {
    static const nrbf::ClassDescription known{
        "FunctionsClass+PlayerData", "",
        {{"matricula", nrbf::MemberKind::String}, {"email", nrbf::MemberKind::String},
         {"planetas_visitados", nrbf::MemberKind::Int32}, {"m1_p1", nrbf::MemberKind::Boolean},
         {"localidade", nrbf::MemberKind::Int32}, {"my_photo", nrbf::MemberKind::String},
         {"cp_pontosU", nrbf::MemberKind::Int32}}};
    return known;
}

void checkKnownClass(const std::uint8_t* data, std::size_t size) {
    const nrbf::ReadResult result = nrbf::readAs(data, size, knownClass());
    if (!result.ok()) {
        if (result.error.offset > size) {
            mismatch("error offset beyond the input (known class)");
        }
        return;
    }
    if (result.end > size) {
        mismatch("end beyond the input (known class)");
    }
    if (result.object->description.members != knownClass().members ||
        result.object->values.size() != knownClass().members.size()) {
        mismatch("the object read into the known class has other members");
    }
    const std::vector<std::uint8_t> written = nrbf::write(*result.object);
    const nrbf::ReadResult again = nrbf::readAs(written, knownClass());
    if (!again.ok() || !(*again.object == *result.object)) {
        mismatch("the known-class object does not read back unchanged");
    }
}


// The whole learner record in stream order, for the fast path.
const nrbf::ClassDescription& learnerClass() {
    static const nrbf::ClassDescription learner = [] {
        using nrbf::MemberKind;
        nrbf::ClassDescription d{"FunctionsClass+PlayerData", "", {}};
        auto add = [&](const std::string& name, MemberKind kind) { d.members.push_back({name, kind}); };
        auto letters = [&](const std::string& stem, char last) {
            for (char c = 'A'; c <= last; ++c) add(stem + c, MemberKind::Int32);
        };
        add("matricula", MemberKind::String);
        add("email", MemberKind::String);
        add("planetas_visitados", MemberKind::Int32);
        for (int g = 1; g <= 4; ++g)
            for (int p = 1; p <= (g == 3 ? 6 : 5); ++p)
                add("m" + std::to_string(g) + "_p" + std::to_string(p), MemberKind::Boolean);
        add("localidade", MemberKind::Int32);
        for (int k = 1; k <= 4; ++k) add("ww_selo" + std::to_string(k), MemberKind::Boolean);
        add("my_photo", MemberKind::String);
        add("ultima_rotacao", MemberKind::Int32);
        add("PlayerCards_Array", MemberKind::String);
        add("games_feitas", MemberKind::Int32);
        add("games_total", MemberKind::Int32);
        letters("games_tempo", 'H');
        letters("games_pontos", 'H');
        add("ar_feitas", MemberKind::Int32);
        add("ar_total", MemberKind::Int32);
        letters("ar_tempo", 'C');
        add("cp_feitas", MemberKind::Int32);
        add("cp_total", MemberKind::Int32);
        letters("cp_tempo", 'U');
        letters("cp_pontos", 'U');
        return d;
    }();
    return learner;
}

std::vector<nrbf::ValueView> viewsOf(const nrbf::Object& object) {
    std::vector<nrbf::ValueView> views;
    for (const nrbf::Value& value : object.values) {
        nrbf::ValueView v;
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

// Whether the views the fast path read are the values of `object`.
bool sameValues(const std::vector<nrbf::ValueView>& views, std::string_view library, const nrbf::Object& object) {
    if (views.size() != object.values.size() || library != object.description.libraryName) return false;
    const std::vector<nrbf::ValueView> expected = viewsOf(object);
    for (std::size_t i = 0; i < views.size(); ++i) {
        if (views[i].present != expected[i].present || views[i].text != expected[i].text ||
            views[i].number != expected[i].number) {
            return false;
        }
    }
    return true;
}

// The fast path on the learner record: whatever it reads, readAs reads the same.
void checkFastLearner(const std::uint8_t* data, std::size_t size) {
    static const nrbf::FixedLayout layout(learnerClass());
    std::vector<nrbf::ValueView> views(layout.memberCount());
    std::string_view library;
    if (!layout.read(data, size, views, library)) return;
    const nrbf::ReadResult general = nrbf::readAs(data, size, learnerClass());
    if (!general.ok()) mismatch("the fast path read a learner stream that readAs refuses");
    if (!sameValues(views, library, *general.object)) mismatch("the fast path read other learner values");
}

// The fast path on the stream's own class: the writer's bytes, and the reader's values.
void checkFastOwnClass(const std::uint8_t* data, std::size_t size, const nrbf::Object& object,
                       const std::vector<std::uint8_t>& written) {
    const nrbf::FixedLayout layout(object.description);
    std::vector<std::uint8_t> fast;
    if (!layout.write(object.description.libraryName, viewsOf(object), fast) || fast != written) {
        mismatch("the fast path writes other bytes than the writer");
    }
    std::vector<nrbf::ValueView> views(layout.memberCount());
    std::string_view library;
    if (!layout.read(written.data(), written.size(), views, library) || !sameValues(views, library, object)) {
        mismatch("the fast path does not read what the writer wrote");
    }
    if (layout.read(data, size, views, library) && !sameValues(views, library, object)) {
        mismatch("the fast path reads the input to other values");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    checkKnownClass(data, size);
    checkFastLearner(data, size);
    const nrbf::ReadResult first = nrbf::read(data, size);
    if (!first.ok()) {
        if (first.error.offset > size) {
            mismatch("error offset beyond the input");
        }
        return 0;
    }
    if (first.end > size) {
        mismatch("end beyond the input");
    }
    const std::vector<std::uint8_t> written = nrbf::write(*first.object);
    checkFastOwnClass(data, size, *first.object, written);
    const nrbf::ReadResult second = nrbf::read(written);
    if (!second.ok()) {
        std::fprintf(stderr, "%s\n", second.error.describe().c_str());
        mismatch("the written stream does not read");
    }
    if (!(*second.object == *first.object)) {
        mismatch("the written stream reads to another object");
    }
    if (second.end != written.size()) {
        mismatch("the written stream does not end at its MessageEnd");
    }
    if (nrbf::write(*second.object) != written) {
        mismatch("writing the same object twice gives different bytes");
    }
    return 0;
}
