/*
 * Carries learner files between the program and the browser page. Exports are handed over as
 * bytes; for imports, askForFiles opens the picker and a later take() copies what the page has
 * gathered, then empties its list.
 */
#include "web/web_files.h"

#include <emscripten.h>

#include <cstdlib>
#include <string>

// The page's side (front.js): a download of bytes under a name, the file picker, and the
// picked files one by one (name, size, and the bytes when not over the limit).
EM_JS(void, web_files_offer, (const char* name, const uint8_t* bytes, int length), {
    Module.front.offerFile(UTF8ToString(name), HEAPU8.slice(bytes, bytes + length));
});
EM_JS(void, web_files_pick, (double limit), { Module.front.pickFiles(limit); });
EM_JS(int, web_files_picked, (), { return Module.front.pickedFiles().length; });
// The name is copied into malloc'ed memory, with one byte more for the end mark; the caller must
// free it.
EM_JS(char*, web_files_name, (int k), {
    const text = Module.front.pickedFiles()[k].name;
    const n = lengthBytesUTF8(text) + 1;
    const p = _malloc(n);
    stringToUTF8(text, p, n);
    return p;
});
EM_JS(double, web_files_size, (int k), { return Module.front.pickedFiles()[k].size; });
// The caller frees the block stored in `out`. The extra byte keeps the allocation from being
// zero-sized for an empty file, and `out >> 2` turns a byte address into an index of 4-byte words.
EM_JS(int, web_files_bytes, (int k, uint8_t** out), {
    const bytes = Module.front.pickedFiles()[k].bytes;
    const p = _malloc(bytes.length + 1);
    HEAPU8.set(bytes, p);
    HEAPU32[out >> 2] = p;
    return bytes.length;
});
EM_JS(void, web_files_clear, (), { Module.front.pickedFiles().length = 0; });

namespace web {

namespace {

class BrowserFileExchange : public shell::FileExchange {
public:
    std::string where() const override {
        return "Exportar vai para os downloads do navegador · Exports go to the browser's downloads";
    }

    // The page copies the bytes with slice, so the vector need not outlive the call. No outcome
    // comes back, so the result is true and the error text stays untouched.
    bool offer(const std::string& name, const std::vector<uint8_t>& bytes, std::string&) override {
        web_files_offer(name.c_str(), bytes.data(), int(bytes.size()));
        return true;
    }

    void askForFiles(uint64_t limit) override { web_files_pick(double(limit)); }

    std::vector<Incoming> take() override {
        std::vector<Incoming> out;
        const int count = web_files_picked();
        for (int k = 0; k < count; ++k) {
            Incoming in;
            char* name = web_files_name(k);
            in.name = name ? name : "";
            std::free(name);
            // The size is the page's own figure, not the length of `bytes`, so a file over the
            // limit can be told from an empty one.
            in.size = uint64_t(web_files_size(k));
            uint8_t* bytes = nullptr;
            const int length = web_files_bytes(k, &bytes);
            in.bytes.assign(bytes, bytes + length);
            std::free(bytes);
            out.push_back(std::move(in));
        }
        // Cleared only after the loop, since each index refers to the page's list; a second take()
        // then does not return the same files.
        if (count > 0) web_files_clear();
        return out;
    }
};

}  // namespace

std::unique_ptr<shell::FileExchange> makeBrowserFileExchange() { return std::make_unique<BrowserFileExchange>(); }

}  // namespace web
