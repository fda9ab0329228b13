// The branch directory of the login screen: state, city and branch lists filled from
// the branch feed, and the branch type that picks the variant of the name panel.
#include <algorithm>
#include <tuple>

#include "engine/engine.h"
#include "engine/http.h"
#include "engine/json_text.h"
#include "record/functions_class.h"
#include "shell/login.h"

namespace shell {

namespace {

// Zero-based places of state, city, branch and branch type in a feed row. A row needs at least
// nine items to hold all four.
constexpr size_t kItemUF = 5, kItemCidade = 6, kItemUnidade = 7, kItemTipo = 8;

void show(engine::Node* n, bool on) {
    if (n) n->setActive(on);
}

// The three lists must be drop-down lists; a design that gives other objects is logged.
bool isList(const engine::Component& self, engine::Node* n, engine::Log& log) {
    if (n && n->dropdown) return true;
    log.line("<tessel>the branch directory needs a drop-down list at '" + (n ? n->path() : std::string("?")) + "' (" +
             self.screen().name() + ")");
    return false;
}

// One character of a text for ordering: its letter without accent and case, its
// accent, and whether it was upper case.
struct SortChar {
    char32_t base, accent;
    bool upper;
};

// Turns UTF-8 into code points. The top bits of the lead byte tell how many bytes follow; -1 marks
// a byte that cannot start a sequence.
std::vector<char32_t> decode(const std::string& s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = (unsigned char)s[i];
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // A sequence that would run past the end is treated as a stray byte too, so the loop below
        // stays inside the text. With C3 as the last byte, i + 1 equals the size and C3 is kept
        // alone.
        if (extra < 0 || i + size_t(extra) >= s.size()) {
            out.push_back(c);  // a stray byte sorts as itself
            ++i;
            continue;
        }
        // The mask removes the length bits: 0x1F, 0x0F or 0x07 for one, two or three following
        // bytes. For é, bytes C3 A9, it leaves 3; shifted left by six and joined with 0x29 that
        // gives 0xE9.
        char32_t cp = extra == 0 ? c : char32_t(c & (0x3F >> extra));
        for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (char32_t((unsigned char)s[i + size_t(k)]) & 0x3F);
        out.push_back(cp);
        i += size_t(extra) + 1;
    }
    return out;
}

// Other characters, among them the signs 0xD7 and 0xF7, keep their own code as base and count as
// unaccented lower case. É (0xC9) gives base e, accent 0xE9 and upper true, so é differs from it
// in the last key alone.
SortChar sortChar(char32_t c) {
    if (c >= 'A' && c <= 'Z') return {c + 32, 0, true};
    if (c < 0xC0 || c > 0xFF || c == 0xD7 || c == 0xF7) return {c, 0, false};
    // Latin-1 letters: base letter of each, from U+00C0 (upper) and U+00E0 (lower).
    static const char kBase[] = "aaaaaaaceeeeiiiidnooooo/ouuuuyts";
    bool upper = c < 0xE0;
    char32_t offset = upper ? c - 0xC0 : c - 0xE0;
    char32_t base = char32_t(kBase[offset]);
    // ß lies in the upper-case half of the range though it is a small letter, and ÿ shares its
    // table place, 31. The general rule would make ß upper case and give ÿ the base s, so both are
    // answered first.
    if (c == 0xDF) return {U's', c, false};
    if (c == 0xFF) return {U'y', c, false};
    return {base, upper ? c + 0x20 : c, upper};
}

}  // namespace

// A host that brings its own scheme keeps it. Trailing slashes are dropped so that the path joins
// with exactly one.
std::string login::feedAddress(const std::string& host) {
    std::string base = host;
    if (base.find("://") == std::string::npos) base = "http://" + base;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + "/filiais-qz/dadosc/get2";
}

// A later level counts only when the earlier ones tie over the whole text: Sao and São tie on base
// letters, then accent 0 against 0xE3 puts Sao first. The closing byte comparison leaves no two
// different texts equal, so after a sort equal entries are neighbours, which fillList relies on.
bool login::collateLess(const std::string& a, const std::string& b) {
    std::vector<SortChar> x, y;
    for (char32_t c : decode(a)) x.push_back(sortChar(c));
    for (char32_t c : decode(b)) y.push_back(sortChar(c));
    auto level = [&](auto key) {
        std::vector<char32_t> kx, ky;
        for (auto& s : x) kx.push_back(key(s));
        for (auto& s : y) ky.push_back(key(s));
        return kx < ky ? -1 : ky < kx ? 1 : 0;
    };
    if (int r = level([](const SortChar& s) { return s.base; })) return r < 0;
    if (int r = level([](const SortChar& s) { return s.accent; })) return r < 0;
    if (int r = level([](const SortChar& s) { return char32_t(s.upper); })) return r < 0;
    return a < b;
}

// Checks the shape before reading, so an odd row gives an empty text instead of an exception. A
// number in that place also reads as empty, not as its digits.
std::string login::item(const nlohmann::json& row, size_t k) const {
    if (!row.is_array() || k >= row.size() || !row[k].is_string()) return {};
    return row[k].get<std::string>();
}

// Starts the request and returns at once; the lists are filled later by WaitForRequest. `url` is
// set in opened(), so a call with an empty address must come after it.
void login::GetData(std::string address) {
    if (address.empty()) address = url;
    engine::HttpClient* http = engine().http();
    if (!http) {
        log("WWW Error: this program has no HTTP client (" + address + ")");
        return;
    }
    startRoutine(WaitForRequest(http->get(address)));
}

// Looks once per frame whether the request is done. A failed check is logged and ends the routine
// before MyArray is touched, so rows of an earlier feed stay in use. The shared pointer is taken
// by value, so the coroutine's frame keeps the request alive between frames.
engine::Routine login::WaitForRequest(std::shared_ptr<engine::HttpRequest> request) {
    while (request && !request->done()) co_await engine::nextFrame();
    log("Espera o request...");
    if (!request) {
        log("WWW Error: the request could not be sent");
        co_return;
    }
    if (!request->error().empty()) {
        log("WWW Error: " + request->error());
        co_return;
    }
    if (request->status() < 200 || request->status() > 299) {
        log("WWW Error: HTTP status " + std::to_string(request->status()));
        co_return;
    }
    log("WWW Ok!: " + request->text());
    std::string why;
    nlohmann::json feed = engine::parseJsonText(request->text(), &why);
    if (!feed.is_array()) {
        if (!why.empty()) log("WWW Error: the branch feed: " + why);
        log("WWW Error: the branch feed is not a JSON array");
        co_return;
    }
    size_t odd = 0;
    for (const auto& row : feed)
        if (!row.is_array() || row.size() <= kItemTipo) ++odd;
    if (odd) log("<tessel>" + std::to_string(odd) + " branch rows lack some of items 5 to 8; they read as empty texts");
    // The rows must be in place before OrderUF, which reads them from MyArray.
    MyArray = std::move(feed);
    OrderUF();
    show(loading, false);
}

void login::OrderUF() {
    uf_array.clear();
    for (const auto& row : MyArray) uf_array.push_back(item(row, kItemUF));
    std::stable_sort(uf_array.begin(), uf_array.end(), collateLess);
    LoadUF();
}

void login::LoadUF() {
    if (!isList(*this, DDUF, engine().log())) return;
    // fillList appends, so without this a second feed would add its states after those of the
    // first.
    DDUF->dropdown->options.clear();
    fillList(DDUF, "Selecione uma UF", uf_array, "LoadCidades", nullptr);
}

void login::fillList(engine::Node* list, const std::string& placeholder, const std::vector<std::string>& entries,
                     const std::string& handler, const char* logPrefix) {
    auto& options = list->dropdown->options;
    options.push_back(placeholder);
    std::string previous;
    for (const std::string& entry : entries) {
        // Needs sorted entries, where duplicates are adjacent. `previous` starts empty and empty
        // texts sort first, so rows lacking the item add no option: "", "BA", "BA", "SP" gives BA
        // and SP.
        if (entry == previous) continue;
        options.push_back(entry);
        if (logPrefix) log(logPrefix + entry);
        previous = entry;
    }
    options.push_back(" ");
    list->dropdown->value = 1;
    list->dropdown->value = 0;
    // Bound at most once, so refilling a list leaves the handler it already has.
    if (!list->binding(engine::Event::Change)) list->bind(engine::Event::Change, this, handler);
}

// Stores the chosen state in UF, which LoadUnidades and FindTipo compare with later. If no row has
// that text, the city list holds just the placeholder and the blank.
void login::LoadCidades() {
    log("LOAD CIDADES <<<<<<<<");
    show(Grp_Cidades, true);
    if (!isList(*this, DDUF, engine().log()) || !isList(*this, DDCidade, engine().log())) return;
    UF = DDUF->text();
    log("UF = " + UF);
    DDCidade->dropdown->options.clear();
    cidade_array.clear();
    for (const auto& row : MyArray)
        if (item(row, kItemUF) == UF) cidade_array.push_back(item(row, kItemCidade));
    std::stable_sort(cidade_array.begin(), cidade_array.end(), collateLess);
    OrderCidades();
}

void login::OrderCidades() { fillList(DDCidade, "Selecione uma Cidade", cidade_array, "LoadUnidades", "Insere CIDADES ->>"); }

// Matches state and city together, so cities of the same name in two states keep their branches
// apart. The state is the one LoadCidades stored, not read again from its list.
void login::LoadUnidades() {
    show(Grp_Unidades, true);
    if (!isList(*this, DDCidade, engine().log()) || !isList(*this, DDUnidade, engine().log())) return;
    Cidade = DDCidade->text();
    log("Cidade = " + Cidade);
    unidade_array.clear();
    DDUnidade->dropdown->options.clear();
    for (const auto& row : MyArray)
        if (item(row, kItemUF) == UF && item(row, kItemCidade) == Cidade) unidade_array.push_back(item(row, kItemUnidade));
    std::stable_sort(unidade_array.begin(), unidade_array.end(), collateLess);
    OrderUnidades();
}

void login::OrderUnidades() { fillList(DDUnidade, "Selecione uma Unidade", unidade_array, "HabilitaOK", nullptr); }

void login::HabilitaOK() {
    Unidade = DDUnidade->text();
    show(OKButton, true);
}

// Uses the three texts stored by the list handlers, so they must have run before. The loop goes on
// after a match: with several matching rows, the type of the last one stands.
void login::FindTipo() {
    log("Vamos buscar o TIPO!");
    for (const auto& row : MyArray) {
        if (item(row, kItemUF) == UF && item(row, kItemCidade) == Cidade && item(row, kItemUnidade) == Unidade) {
            Filial = item(row, kItemTipo);
            log("ACHEI ==>" + Filial);
        }
    }
    // Type Filial opens variant 0; OVMA and Franquia open variant 1.
    if (Filial == "OVMA" || Filial == "Filial" || Filial == "Franquia") {
        show(tela_inicial, false);
        show(tela2, true);
        showVariant(Filial == "Filial" ? 0 : 1);
        return;
    }
    log("Erro ao encontrar sua filial");
    Functions->ShowMsg("Erro ao encontrar sua filial");
}

}  // namespace shell
