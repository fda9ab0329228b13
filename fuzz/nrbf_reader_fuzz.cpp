// libFuzzer target for the binary stream reader. Any input must either be
// refused with an error inside the input, or read to an object that the
// writer writes and the reader reads back unchanged; a second write must give
// the same bytes as the first. The same holds for reading into a known class,
// whose result must have exactly that class's members.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    checkKnownClass(data, size);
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
