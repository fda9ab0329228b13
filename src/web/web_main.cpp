// The browser program: the game's core on the page's services. The page (front.js)
// mounts the data folder on IndexedDB, loads the fonts, then calls marvindo_frame once
// per animation frame and forwards pointer, key and text events.
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "app/program.h"
#include "engine/node.h"
#include "render/draw_list.h"
#include "web/canvas_draw.h"
#include "web/web_audio.h"
#include "web/web_files.h"
#include "web/web_http.h"
#include "web/web_storage.h"

namespace {

constexpr const char* kDataDir = "/data/marvindo2";
constexpr const char* kDesignsDir = "/designs";

struct WebProgram {
    std::unique_ptr<app::Program> program;
    web::WebStorage* storage = nullptr;
    web::WebAudio* audio = nullptr;
    engine::DrawList list;
    engine::CanvasMapping map;
    const engine::Screen* prepared = nullptr;
    bool started = false;
    bool textInput = false;
};

WebProgram* web_program = nullptr;

engine::Engine* engineOf() { return web_program && web_program->program ? &web_program->program->engine() : nullptr; }

void queue(engine::InputEvent e) {
    if (engine::Engine* e2 = engineOf()) e2->input().queue(std::move(e));
}

// Settings the page passes as "NAME=VALUE" lines (from the address's query).
void applySettings(engine::Settings& settings, const std::string& lines) {
    size_t start = 0;
    while (start < lines.size()) {
        size_t end = lines.find('\n', start);
        if (end == std::string::npos) end = lines.size();
        std::string line = lines.substr(start, end - start);
        start = end + 1;
        if (line.empty()) continue;
        if (auto e = settings.applyAssignment(line)) std::fprintf(stderr, "marvindo: %s\n", e->c_str());
    }
}

}  // namespace

extern "C" {

// Builds the program; false (logged) when the designs cannot be read.
EMSCRIPTEN_KEEPALIVE int marvindo_start(const char* settingLines) {
    if (web_program) return 1;
    engine::Settings settings;
    settings.applyAssignment(std::string("data_dir=") + kDataDir);
    settings.applyAssignment(std::string("designs_dir=") + kDesignsDir);
    applySettings(settings, settingLines ? settingLines : "");
    auto state = std::make_unique<WebProgram>();
    app::Program::Services services;
    auto storage = std::make_unique<web::WebStorage>(settings.get("data_dir"));
    state->storage = storage.get();
    services.storage = std::move(storage);
    services.designStorage = std::make_unique<engine::PosixStorage>(settings.get("data_dir"));
    services.http = std::make_unique<web::FetchHttp>(settings);
    services.files = web::makeBrowserFileExchange();
    std::string error;
    state->program = app::Program::create(settings, std::move(services), error);
    if (!state->program) {
        std::fprintf(stderr, "marvindo: %s\n", error.c_str());
        return 0;
    }
    auto audio = std::make_unique<web::WebAudio>();
    state->audio = audio.get();
    state->program->engine().setAudioBackend(std::move(audio));
    web_program = state.release();
    return 1;
}

// One frame of `dt` seconds drawn into an output of `width` x `height` device pixels.
// Returns 1 when a name field wants text (the page then shows its text field over the
// rectangle marvindo_field_rect gives).
EMSCRIPTEN_KEEPALIVE int marvindo_frame(double dt, int width, int height) {
    engine::Engine* e = engineOf();
    if (!e) return 0;
    WebProgram& w = *web_program;
    w.map = engine::CanvasMapping::fit(width, height);
    if (!w.started) {
        w.started = true;
        e->open(0);
        e->applyPendingOpen();
        dt = 0;
    }
    e->frame(std::clamp(dt, 0.0, 0.1));
    if (engine::Screen* s = e->screen(); s && s != w.prepared) {
        w.prepared = s;
        s->root().forEach([&](engine::Node& n) {
            if (n.sound && !n.sound->clip.empty()) w.audio->prepare(n.sound->clip);
        });
    }
    if (engine::Node* shown = e->shownRoot()) engine::buildDrawList(*shown, &e->input(), e->time(), w.list);
    else w.list.clear();
    web::drawOnCanvas(w.list, width, height);
    w.storage->persistIfChanged();
    engine::Node* focus = e->input().focused();
    return focus && focus->input && focus->activeInHierarchy() ? 1 : 0;
}

// The focused field in output pixels: x, y, width, height (for the page's text field).
EMSCRIPTEN_KEEPALIVE float marvindo_field_rect(int part) {
    engine::Engine* e = engineOf();
    engine::Node* focus = e ? e->input().focused() : nullptr;
    if (!focus) return 0;
    engine::Rect r = focus->worldRect();
    engine::Vec2 p = web_program->map.toWindow({r.x, r.y});
    float s = web_program->map.scale;
    return part == 0 ? p.x : part == 1 ? p.y : part == 2 ? r.w * s : r.h * s;
}

// Pointer events in output pixels: 0 down, 1 move, 2 up; the same mapping as the window.
EMSCRIPTEN_KEEPALIVE void marvindo_pointer(int kind, float x, float y) {
    if (!web_program) return;
    engine::Vec2 at = web_program->map.toCanvas({x, y});
    using K = engine::InputEvent::Kind;
    K k = kind == 0 ? K::PointerDown : kind == 1 ? K::PointerMove : K::PointerUp;
    queue({k, at, {}, 0});
}

// A wheel turn of `pixels` (positive scrolls the content up) at a pointer in output pixels.
EMSCRIPTEN_KEEPALIVE void marvindo_wheel(float x, float y, float pixels) {
    if (!web_program) return;
    queue({engine::InputEvent::Kind::Wheel, web_program->map.toCanvas({x, y}), {}, pixels});
}

EMSCRIPTEN_KEEPALIVE void marvindo_text(const char* text) {
    if (text && *text) queue({engine::InputEvent::Kind::Text, {}, text, 0});
}

// 0 the back key, 1 erase the last letter, 2 submit the field.
EMSCRIPTEN_KEEPALIVE void marvindo_key(int key) {
    using K = engine::InputEvent::Kind;
    if (key == 0) queue({K::Back, {}, {}, 0});
    else if (key == 1) queue({K::Submit, {}, "\b", 0});
    else if (key == 2) queue({K::Submit, {}, "", 0});
}

// The open screen's name, for the page's tests.
EMSCRIPTEN_KEEPALIVE const char* marvindo_screen() {
    static std::string name;
    engine::Engine* e = engineOf();
    name = e && e->screen() ? e->screen()->name() : "";
    return name.c_str();
}

// For the page's tests: where the object at `path` (as the headless runner names it)
// shows, in output pixels (part 0 x, 1 y of its centre; -1 when there is none).
EMSCRIPTEN_KEEPALIVE float marvindo_locate(const char* path, int part) {
    engine::Engine* e = engineOf();
    if (!e || !e->screen() || !path) return -1;
    engine::Node* n = engine::findPath(e->screen()->root(), path);
    if (!n || !n->activeInHierarchy()) return -1;
    engine::Rect r = n->worldRect();
    engine::Vec2 c = web_program->map.toWindow({r.x + r.w / 2, r.y + r.h / 2});
    return part == 0 ? c.x : c.y;
}

// For the page's tests: opens the screen of that name, as the headless runner's "open" does.
EMSCRIPTEN_KEEPALIVE void marvindo_open(const char* name) {
    if (engine::Engine* e = engineOf(); e && name) e->open(std::string(name));
}

// For the page's tests: the files the open screen's clips play, one a line.
EMSCRIPTEN_KEEPALIVE const char* marvindo_sound_files() {
    static std::string files;
    files.clear();
    engine::Engine* e = engineOf();
    if (!e || !e->screen()) return "";
    e->screen()->root().forEach([&](engine::Node& n) {
        if (n.sound && !n.sound->clip.empty()) files += web::WebAudio::fileOf(n.sound->clip) + "\n";
    });
    return files.c_str();
}

// For the page's tests: the text the object at `path` shows ("" when there is none).
EMSCRIPTEN_KEEPALIVE const char* marvindo_label(const char* path) {
    static std::string text;
    engine::Engine* e = engineOf();
    engine::Node* n = e && e->screen() && path ? engine::findPath(e->screen()->root(), path) : nullptr;
    text = n ? n->text() : "";
    return text.c_str();
}

}  // extern "C"

int main() { return 0; }
