/*
 * Writes a screen as text meant for comparing two screens line by line. One pass lists the
 * components and then walks the node tree, giving each object a line with its settings, widgets,
 * component types and bindings; a separate walk writes the rectangles. Both walks build the same
 * paths from child index and name, so lines for one object can be matched and siblings of the same
 * name stay apart. Numbers and quoted texts go through shared helpers that keep differences
 * visible and quoted texts on one line.
 */
#include "runner/screen_dump.h"

#include <iomanip>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/screen.h"

namespace engine {

namespace {

// Nine significant digits tell every float apart.
std::string num(float v) {
    // A stream of its own keeps the precision from sticking to the output stream. The float 0.1
    // prints as 0.100000001, while 1 stays "1".
    std::ostringstream s;
    s << std::setprecision(9) << v;
    return s.str();
}

std::string vec(Vec2 v) { return num(v.x) + "," + num(v.y); }

// JSON quoting escapes quotes and line breaks, so a text can't break its line. Accented letters
// stay readable, and invalid UTF-8 is written as the replacement character where the default
// handler would throw.
std::string quoted(const std::string& text) { return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

// With no default case, a compiler can warn when a new kind has no name here; "?" is only for a
// value outside the enumeration.
const char* layoutKind(LayoutKind k) {
    switch (k) {
        case LayoutKind::Row: return "row";
        case LayoutKind::Column: return "column";
        case LayoutKind::Grid: return "grid";
    }
    return "?";
}

const char* alignName(Align a) {
    switch (a) {
        case Align::Left: return "left";
        case Align::Center: return "center";
        case Align::Right: return "right";
    }
    return "?";
}

const char* cellKind(CellKind k) {
    switch (k) {
        case CellKind::Swap: return "swap";
        case CellKind::DropOnly: return "drop";
        case CellKind::DragOnly: return "drag";
    }
    return "?";
}

// Texts are quoted so that the integer 5 and the text "5" look different. An argument that holds
// no value gives an empty string.
std::string argText(const OpArg& arg) {
    if (std::holds_alternative<int>(arg)) return std::to_string(std::get<int>(arg));
    if (std::holds_alternative<bool>(arg)) return std::get<bool>(arg) ? "true" : "false";
    if (std::holds_alternative<std::string>(arg)) return quoted(std::get<std::string>(arg));
    return "";
}

// The widgets of one object, each with all its settings.
void widgets(std::ostream& out, const Node& n) {
    if (n.label) {
        const Label& l = *n.label;
        out << " label{" << quoted(l.text) << " size=" << num(l.fontSize) << " color=" << formatColor(l.color)
            << " align=" << alignName(l.align) << " bold=" << l.bold << "}";
    }
    if (n.input) {
        const InputField& i = *n.input;
        out << " input{" << quoted(i.text) << " placeholder=" << quoted(i.placeholder) << " limit=" << i.charLimit
            << " size=" << num(i.fontSize) << " color=" << formatColor(i.textColor) << " focused=" << i.focused << "}";
    }
    if (n.button)
        out << " button{interactable=" << n.button->interactable << " fadeWhenLocked=" << n.button->fadeWhenLocked << "}";
    if (n.dropdown) {
        out << " dropdown{value=" << n.dropdown->value << " size=" << num(n.dropdown->fontSize) << " options=";
        // Each option is quoted before its semicolon, so a semicolon inside an option can't be
        // mistaken for the separator.
        for (const std::string& o : n.dropdown->options) out << quoted(o) << ";";
        out << "}";
    }
    if (n.scroll) out << " scroll{offset=" << num(n.scroll->offset) << " vertical=" << n.scroll->vertical << "}";
    if (n.image) out << " picture{" << quoted(n.image->picture) << " aspect=" << n.image->preserveAspect << "}";
    if (n.shape)
        out << " shape{radius=" << num(n.shape->radius) << " border=" << num(n.shape->border)
            << " borderColor=" << formatColor(n.shape->borderColor) << "}";
    if (n.animator) {
        out << " animator{" << quoted(n.animator->motion);
        for (auto& [k, v] : n.animator->params) out << " " << k << "=" << v;
        out << "}";
    }
    if (n.layout) {
        const Layout& L = *n.layout;
        out << " layout{" << layoutKind(L.kind) << " spacing=" << vec(L.spacing) << " padding=" << num(L.padding)
            << " cell=" << vec(L.cell) << " columns=" << L.columns << " center=" << L.center << "}";
    }
    if (n.sound) out << " sound{" << quoted(n.sound->clip.describe()) << " file=" << quoted(n.sound->clip.file) << "}";
    if (n.drag) out << " drag{enabled=" << n.drag->enabled << " kind=" << quoted(n.drag->kind) << "}";
    if (n.cell) out << " cell{" << cellKind(n.cell->kind) << " accepts=" << quoted(n.cell->accepts) << "}";
    if (n.collider)
        out << " collider{" << (n.collider->shape == Collider::Shape::Circle ? "circle" : "rect")
            << " radius=" << num(n.collider->radius) << " trigger=" << n.collider->trigger << "}";
    // A binding reads on.EVENT=OP(ARG)->TYPE@PATH. The brackets are left out when there is no
    // argument, which keeps that apart from an empty text, shown as (""). The arrow part appears
    // only with a target, and its path is empty when the target has no node.
    for (auto& [event, b] : n.bindings) {
        out << " on." << eventName(event) << "=" << b.op;
        if (!std::holds_alternative<std::monostate>(b.arg)) out << "(" << argText(b.arg) << ")";
        if (b.target) out << "->" << b.target->typeName() << "@" << (b.target->node() ? b.target->node()->path() : "");
    }
}

// The path is handed down instead of asked from the node: the third child Ok of the first child
// Menu of Root is "Root/0:Menu/2:Ok". A parent's line comes before those of its children.
void object(std::ostream& out, const Node& n, const std::string& path) {
    out << "object " << path << " active=" << n.activeSelf() << " ignoreLayout=" << n.ignoreLayout
        << " catch=" << n.catchesPointer << " anchor=" << vec(n.anchorMin) << ".." << vec(n.anchorMax)
        << " pivot=" << vec(n.pivot) << " pos=" << vec(n.position) << " size=" << vec(n.sizeDelta)
        << " scale=" << vec(n.scale) << " rotation=" << num(n.rotation) << " color=" << formatColor(n.color);
    widgets(out, n);
    // Only the type names appear here; what the design says about each component is on the
    // component lines of dumpScreen.
    for (const Component* c : n.components) out << " component=" << c->typeName();
    out << "\n";
    for (int i = 0; i < n.childCount(); ++i) {
        const Node& c = *n.child(i);
        object(out, c, path + "/" + std::to_string(i) + ":" + c.name());
    }
}

// Reads the rectangles as they are and runs no layout, so a caller that wants layouts counted must
// apply them first.
void place(std::ostream& out, const Node& n, const std::string& path) {
    const Rect r = n.worldRect();
    out << "place " << path << " " << num(r.x) << "," << num(r.y) << "," << num(r.w) << "," << num(r.h) << "\n";
    for (int i = 0; i < n.childCount(); ++i) {
        const Node& c = *n.child(i);
        place(out, c, path + "/" + std::to_string(i) + ":" + c.name());
    }
}

}  // namespace

void dumpScreen(std::ostream& out, Screen& screen) {
    out << "screen " << screen.name() << " " << screen.position() << "\n";
    for (const auto& c : screen.components()) {
        out << "component " << c->typeName() << " on " << (c->node() ? c->node()->path() : "") << " ";
        // A component without a design entry prints "null", so its line keeps the same shape.
        out << (c->designEntry() ? c->designEntry()->dump() : "null") << "\n";
    }
    object(out, screen.root(), screen.root().name());
}

void dumpPlaces(std::ostream& out, Screen& screen) { place(out, screen.root(), screen.root().name()); }

}  // namespace engine
