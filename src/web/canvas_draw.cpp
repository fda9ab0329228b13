/*
 * Turns a draw list into calls on the page, one frame at a time: begin with the fitted mapping,
 * then clips and items in list order, then end. Clip state lives on the page between items, so a
 * clip call goes out only when it changes. Items that would show nothing are dropped before they
 * cross into JavaScript.
 */
#include "web/canvas_draw.h"

#include <emscripten.h>

EM_JS(void, web_canvas_begin, (int width, int height, float scale, float offsetX, float offsetY), {
    Module.front.begin(width, height, scale, offsetX, offsetY);
});
EM_JS(void, web_canvas_clip, (int on, float x, float y, float w, float h), { Module.front.clip(on, x, y, w, h); });
// One item: `geometry` and `looks` point at float arrays (see drawOnCanvas), `words` at
// the picture or the text.
EM_JS(void, web_canvas_item, (int kind, const float* geometry, const float* looks, const char* words), {
    Module.front.item(kind, HEAPF32.subarray(geometry >> 2, (geometry >> 2) + 8),
                      HEAPF32.subarray(looks >> 2, (looks >> 2) + 17), UTF8ToString(words));
});
EM_JS(void, web_canvas_end, (), { Module.front.end(); });

namespace web {

void drawOnCanvas(const engine::DrawList& list, int width, int height) {
    engine::CanvasMapping map = engine::CanvasMapping::fit(width, height);
    web_canvas_begin(width, height, map.scale, map.offsetX, map.offsetY);
    bool clipped = false;
    engine::Rect clipNow;
    for (const engine::DrawItem& item : list.items) {
        // `clipNow` is compared only while the item has a clip; turning clipping on or off is
        // caught by the first test. Three items sharing one rectangle thus cost a single call.
        if (item.clip.has_value() != clipped ||
            (item.clip && (item.clip->x != clipNow.x || item.clip->y != clipNow.y || item.clip->w != clipNow.w ||
                           item.clip->h != clipNow.h))) {
            clipped = item.clip.has_value();
            if (clipped) clipNow = *item.clip;
            web_canvas_clip(clipped, clipNow.x, clipNow.y, clipNow.w, clipNow.h);
        }
        // Skipped only after the clip state was updated, so `clipped` and `clipNow` still match
        // what the page was last told.
        if (item.clip && (item.clip->w <= 0 || item.clip->h <= 0)) continue;
        if (item.fade <= 0 || item.rect.w <= 0 || item.rect.h <= 0) continue;
        // Order and length are a contract with web_canvas_item, which views 8 floats here and 17
        // in `looks`; adding a value means changing the count there too. Both arrays are on the
        // stack, so the page must read them before the call returns.
        const float geometry[8] = {item.rect.x, item.rect.y, item.rect.w, item.rect.h,
                                   item.zoom.x, item.zoom.y, item.rotate, item.fade};
        const float looks[17] = {float(item.color.r), float(item.color.g), float(item.color.b), float(item.color.a),
                                 item.radius, item.border, float(item.borderColor.r), float(item.borderColor.g),
                                 float(item.borderColor.b), float(item.borderColor.a), item.fontSize,
                                 float(item.bold), float(int(item.align)), float(item.singleLine),
                                 float(item.keepEnd), float(item.caret), float(item.preserveAspect)};
        const std::string& words = item.kind == engine::DrawItem::Kind::Text ? item.text : item.picture;
        web_canvas_item(int(item.kind), geometry, looks, words.c_str());
    }
    web_canvas_end();
}

}  // namespace web
