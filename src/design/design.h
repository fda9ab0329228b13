#pragma once
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/animation.h"
#include "engine/component.h"
#include "engine/designs.h"

namespace engine {

class Engine;
class Screen;
class Storage;

// The screen designs and shared templates, read from the designs folder:
// "NAME.json" per screen and "templates/*.json" with named templates. The engine builds its
// screens through it.
class DesignLibrary : public Designs {
public:
    // Reads every template file; returns an error naming the file when one is broken.
    // A file that the folder's index (templates/index.json) lists but the folder lacks is
    // kept as missing: the screens that use its templates cannot open, and say why.
    std::optional<std::string> loadFolder(const Storage& storage, const std::string& dir);
    const std::vector<std::string>& missingTemplateFiles() const { return missingTemplateFiles_; }
    // " (DIR/templates/common.json is missing)" for an error about a template not found;
    // empty when no listed file is missing.
    std::string missingTemplatesNote() const;
    void addTemplate(const std::string& name, nlohmann::json node, const std::string& file);
    void addScreen(const std::string& screen, nlohmann::json design, const std::string& file);

    bool hasScreen(const std::string& screen) const override;
    std::string fileOf(const std::string& screen) const override;
    std::unique_ptr<Screen> build(Engine& engine, const std::string& screen, int position,
                                  std::string& error) override;
    Node* copyObject(Screen& screen, const Node& original, Node& parent, int index = -1) override;
    // The names of every screen design and every template, in name order.
    std::vector<std::string> screenNames() const;
    std::vector<std::string> templateNames() const;
    // Reads the design of a screen on demand (cached); an error names the file.
    std::optional<std::string> screenDesign(const std::string& screen, const nlohmann::json*& design,
                                            std::string& file);
    const nlohmann::json* templ(const std::string& name) const;
    // The design's own templates (its "templates"), found before the shared ones while
    // it expands; null when it has none or has not been read.
    const nlohmann::json* screenTemplates(const std::string& screen) const;
    // A screen's design, checked, and its root object with templates and repeats
    // expanded. The expansion is kept, so opening the screen again only parses it; adding
    // a template or a design forgets what it may change. An error names the file.
    std::optional<std::string> expandedScreen(const std::string& screen, const nlohmann::json*& design,
                                              const nlohmann::json*& root, std::string& file);
    // Idle frames call this so that a first visit only parses: it keeps the expansion a
    // worker has finished, or reads the next screen not yet expanded and starts expanding
    // it on a worker (errors wait for its build). False when every screen is ready.
    bool prepareNext() override;
    const std::string& dir() const { return dir_; }
    // The motions that animators name (the "motions" sections of the template files).
    MotionLibrary& motions() override { return motions_; }

private:
    struct Entry {
        nlohmann::json json;
        std::string file;
        nlohmann::json expandedRoot;  // screens only; null until first built
        bool failed = false;          // prepareNext met an error here: left to the build
    };
    static const nlohmann::json* ownTemplates(const nlohmann::json& design);
    std::optional<std::string> checkOwnTemplates(const nlohmann::json& design) const;
    // The root of a screen's design (read already), checked and named, ready to expand.
    std::optional<std::string> rootToExpand(const std::string& screen, const nlohmann::json* design,
                                            const std::string& file, nlohmann::json& given);
    struct Prepared {
        std::string screen;
        uint64_t generation = 0;
        bool ok = false;
        nlohmann::json root;
    };
    std::string dir_;
    const Storage* storage_ = nullptr;
    std::vector<std::string> missingTemplateFiles_;
    std::map<std::string, Entry> templates_;
    std::map<std::string, Entry> screens_;
    MotionLibrary motions_;
    uint64_t generation_ = 0;  // templates or designs added
    std::future<Prepared> preparing_;  // last: a running expansion ends before the rest goes
};

// The list of the template files the designs rely on, in the templates folder.
inline constexpr const char* kTemplateIndex = "index.json";

// Reads the text of a design or template file as JSON (at most kMaxJsonDepth levels, no key
// given twice in one object); false with an error naming `file` otherwise.
bool parseDesignText(std::string_view text, const std::string& file, nlohmann::json& out, std::string& error);

// Builds a screen from its design: objects, widgets, components, field bindings, event
// bindings and control bindings. Every missing object, operation or template is an error that names
// the design file and the object path.
class ScreenBuilder {
public:
    ScreenBuilder(Engine& engine, DesignLibrary& designs, const ComponentRegistry& registry)
        : engine_(engine), designs_(designs), registry_(registry) {}

    std::unique_ptr<Screen> build(const std::string& name, int position, std::string& error);

private:
    Engine& engine_;
    DesignLibrary& designs_;
    const ComponentRegistry& registry_;
};

// Resolves the control bindings under `node` against the screen's components.
bool resolveBindings(Screen& screen, Node& node, const std::string& where, std::string& error);

// Copies a shared template under `parent` at run time, with the components its design
// names (created, given their fields, opened); nullptr (and a log line) on error.
Node* instantiateTemplate(Screen& screen, const std::string& templateName, Node& parent);

// Copies an object of the open screen under `parent` (at `index`, -1 for last) with its
// own copies of the components the design gave the original and its children; controls
// served by those components are served by the copies. nullptr (and a log line) on error.
Node* copyObject(Screen& screen, const Node& original, Node& parent, int index = -1);

// Parses one object (and its children) from design JSON, templates and repeats
// expanded; used for templates at run time too. `where` names the file for error messages.
std::unique_ptr<Node> parseNode(const nlohmann::json& j, const DesignLibrary& designs, const std::string& where,
                                const std::string& parentPath, std::string& error, int depth = 0);

}  // namespace engine
