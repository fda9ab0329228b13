// libFuzzer target for the binary stream reader. Any input must either be
// refused with an error inside the input, or read to an object that the
// writer writes and the reader reads back unchanged; a second write must give
// the same bytes as the first.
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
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
