/*
 * Fetches a learner's progress from the account service and copies it into the learner record.
 * LoadData_User sets the address and starts the LoadDataFromUser routine, which posts the form,
 * waits frame by frame and parses the reply. The counters are first read into a local Counters,
 * and learner_ is assigned only when all of them were readable. An unusable reply ends the routine
 * before the final Save, while a failed request still goes through it.
 */
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>

#include "engine/engine.h"
#include "engine/http.h"
#include "engine/json_text.h"
#include "record/functions_class.h"
#include "record/learner.h"

namespace record {

namespace {

// The download address: the account-service host (plain HTTP unless it names a
// scheme) and the load endpoint's path.
std::string accountAddress(const std::string& host) {
    // Trailing slashes are trimmed because the path below brings its own: "host//" and "host" give
    // the same address.
    std::string base = host;
    if (base.find("://") == std::string::npos) base = "http://" + base;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + "/plume_app/tessel/load_user2_mv.php";
}

// Characters as the learner sees them (UTF-16 units, as the service counts them).
size_t textLength(const std::string& s) {
    // Counting lead bytes is enough: "Não" is 4 bytes but counts 3, and an emoji of four bytes
    // counts 2.
    size_t n = 0;
    for (unsigned char c : s) {
        if ((c & 0xC0) == 0x80) continue;  // continuation byte
        n += c >= 0xF0 ? 2 : 1;            // four-byte sequences are two units
    }
    return n;
}

// A member's counter: a JSON string of decimal digits (an optional sign and surrounding
// blanks allowed) or a JSON integer, within 32 bits. Nothing for any other value.
std::optional<int32_t> decimal(const nlohmann::json& v) {
    if (v.is_number_integer()) {
        auto x = v.get<int64_t>();
        if (x < INT32_MIN || x > INT32_MAX) return std::nullopt;
        return int32_t(x);
    }
    // Floats, booleans, arrays and objects end here, so a JSON 1.0 is not accepted as 1.
    if (!v.is_string()) return std::nullopt;
    const std::string& s = v.get_ref<const std::string&>();
    // For " 42 " b is 1 and e is 2, so t becomes "42". A string of blanks only has no first
    // character to find and gives nothing.
    size_t b = s.find_first_not_of(" \t\r\n"), e = s.find_last_not_of(" \t\r\n");
    if (b == std::string::npos) return std::nullopt;
    std::string t = s.substr(b, e - b + 1);
    size_t digits = (t[0] == '-' || t[0] == '+') ? 1 : 0;
    // A sign with no digits after it is not a number.
    if (digits == t.size()) return std::nullopt;
    // strtoll would stop quietly at the first bad character and turn "12a" into 12, so the digits
    // are checked beforehand.
    for (size_t k = digits; k < t.size(); ++k)
        if (!std::isdigit(static_cast<unsigned char>(t[k]))) return std::nullopt;
    // strtoll sets errno on overflow but does not clear it on success; an old ERANGE would make a
    // good number look out of range.
    errno = 0;
    long long x = std::strtoll(t.c_str(), nullptr, 10);
    // Both tests are needed: 3000000000 fits a long long without ERANGE but not 32 bits.
    if (errno == ERANGE || x < INT32_MIN || x > INT32_MAX) return std::nullopt;
    return int32_t(x);
}

// The counters of one reply element, read and checked before anything is assigned.
struct Counters {
    int32_t games_feitas = 0, games_total = 0, ar_feitas = 0, ar_total = 0, cp_feitas = 0, cp_total = 0;
    int32_t gamesTempo[8] = {}, gamesPontos[8] = {}, arTempo[3] = {}, cpTempo[21] = {}, cpPontos[21] = {};
    bool cpTempoPresent[21] = {};
};

// Reads element 0; an error text names the first member that is not a counter.
std::optional<std::string> readCounters(const nlohmann::json& e, Counters& c) {
    std::optional<std::string> problem;
    // `required`: read without the "missing or null gives 0" rule.
    auto read = [&](const std::string& name, int32_t& out, bool required, bool* present = nullptr) {
        // Once a problem is found the remaining reads do nothing, so the error names the first bad
        // member in the order of the calls below.
        if (problem) return;
        auto it = e.find(name);
        // A null counts as missing, also for the required members, whose error then says "is
        // missing".
        if (it == e.end() || it->is_null()) {
            if (required) problem = "the member \"" + name + "\" is missing";
            out = 0;
            return;
        }
        auto v = decimal(*it);
        if (!v) {
            problem = "the member \"" + name + "\" is not a decimal number: " + it->dump();
            return;
        }
        out = *v;
        if (present) *present = true;
    };
    read("games_completude_feito", c.games_feitas, false);
    read("games_completude_total", c.games_total, false);
    // k runs from 0 to 7, giving the names games_tempo_a to games_tempo_h.
    for (int k = 0; k < 8; ++k) read(std::string("games_tempo_") + char('a' + k), c.gamesTempo[k], false);
    for (int k = 0; k < 8; ++k) read(std::string("games_pontos_") + char('a' + k), c.gamesPontos[k], false);
    // The AR and checkpoint completion counts must be there, or the whole reply is refused; the
    // games counts may be missing and then give 0.
    read("augmented-reality_completude_feito", c.ar_feitas, true);
    read("augmented-reality_completude_total", c.ar_total, true);
    for (int k = 0; k < 3; ++k) read(std::string("augmented-reality_tempo_") + char('a' + k), c.arTempo[k], false);
    read("checkpoints_completude_feito", c.cp_feitas, true);
    read("checkpoints_completude_total", c.cp_total, true);
    for (int k = 0; k < 21; ++k)
        read(std::string("checkpoints_tempo_") + char('a' + k), c.cpTempo[k], false, &c.cpTempoPresent[k]);
    for (int k = 0; k < 21; ++k) read(std::string("checkpoints_pontos_") + char('a' + k), c.cpPontos[k], false);
    return problem;
}

// The visit flag that checkpoint letter k (0 = a) sets: a-e group 1, f-j group 2,
// k-p group 3 (six flags), q-u group 4.
bool& visitFlag(DataModel& m, int k) {
    // The index is not checked, so k must be 0 to 20. For example, k = 15 (p) gives m3_p6 and k =
    // 16 (q) gives m4_p1.
    bool* flags[21] = {&m.m1_p1, &m.m1_p2, &m.m1_p3, &m.m1_p4, &m.m1_p5, &m.m2_p1, &m.m2_p2,
                       &m.m2_p3, &m.m2_p4, &m.m2_p5, &m.m3_p1, &m.m3_p2, &m.m3_p3, &m.m3_p4,
                       &m.m3_p5, &m.m3_p6, &m.m4_p1, &m.m4_p2, &m.m4_p3, &m.m4_p4, &m.m4_p5};
    return *flags[k];
}

// Used for log lines: a string comes without quotes, any other value as its JSON text, a missing
// member as "".
std::string memberText(const nlohmann::json& e, const std::string& name) {
    auto it = e.find(name);
    if (it == e.end()) return "";
    return it->is_string() ? it->get<std::string>() : it->dump();
}

}  // namespace

void FunctionsClass::LoadData_User() {
    // Set before the routine starts, because LoadDataFromUser reads the address from this field.
    AccountURL_Load = accountAddress(engine().settings().get("account_host"));
    // The screen's other controls stay usable while the request is pending.
    startRoutine(LoadDataFromUser());
}

engine::Routine FunctionsClass::LoadDataFromUser() {
    log("<tessel>Fazendo POST ->" + learner_.matricula.value_or(""));
    std::shared_ptr<engine::HttpRequest> request;
    std::string text, error;
    if (engine::HttpClient* http = engine().http()) {
        std::vector<std::pair<std::string, std::string>> form = {
            {"myform_hash", engine().settings().get("form_key")},
            {"app_id", "8"},
            {"matricula", learner_.matricula.value_or("")},
            {"email", learner_.email.value_or("")},
        };
        // The routine gives control back each frame until the request is done, and holds the
        // shared pointer so the request lives across those waits.
        request = http->postForm(AccountURL_Load, form);
        while (!request->done()) co_await engine::nextFrame();
        text = request->text();
        error = request->error();
    } else {
        // Handled like a failed request: the message is shown and Save still runs.
        error = "this build has no HTTP client";
    }
    log("RECEBI DO POST: " + text);
    log("ERRO DO POST: " + error);

    if (!error.empty()) {
        log("<tessel>the progress download failed: " + error);
        ShowMsg("Erro de acesso ao sistema!");
    } else {
        log("--- RELATORIO RECEBIDO! >> - " + text + " Tam=" + std::to_string(textLength(text)));
        std::string why;
        nlohmann::json reply = engine::parseJsonText(text, &why);
        if (reply.is_discarded() || !reply.is_array()) {
            if (!why.empty()) log("<tessel>the progress download reply: " + why);
            log("<tessel>the progress download reply is not a JSON array; nothing changed");
            co_return;
        }
        // ServerArray takes the new reply even if element 0 is refused below; it is learner_ that
        // then stays unchanged.
        ServerArray = std::move(reply);
        log("<tessel>Relatorio RECUPERADO: " + ServerArray.dump());
        log(std::to_string(ServerArray.size()));

        if (!ServerArray.empty()) {
            // A reply of four units, such as [{}], is taken to mean no data for this learner: it
            // is logged and the record keeps its values.
            if (textLength(text) == 4) {
                log("Não foram encontrados dados deste user no e-orvia");
            } else {
                const nlohmann::json& e = ServerArray[0];
                Counters c;
                std::optional<std::string> problem =
                    e.is_object() ? readCounters(e, c) : std::optional<std::string>("element 0 is not an object");
                if (problem) {
                    // Filling half of the learner state from a broken reply would lose
                    // progress: the reply is refused whole, like one that is not an array.
                    log("<tessel>the progress download reply is not usable (" + *problem + "); nothing changed");
                    co_return;
                }
                // No co_await lies between here and the last assignment, so other code run between
                // frames cannot see a half-copied record.
                DataModel& m = learner_;
                m.localidade = 0;
                m.logado = true;
                // These fields are not read from the reply. The two texts become present but
                // empty, which differs from absent.
                m.my_photo = std::string();
                m.ultima_rotacao = 0;
                m.PlayerCards_Array = std::string();
                m.games_feitas = c.games_feitas;
                m.games_total = c.games_total;
                // The letters stay within A to H, for which the slot functions give a field; a
                // letter outside the family would give nullptr.
                for (int k = 0; k < 8; ++k) {
                    *slotSeconds(m, Family::Game, char('A' + k)) = c.gamesTempo[k];
                    *slotPoints(m, Family::Game, char('A' + k)) = c.gamesPontos[k];
                }
                m.ar_feitas = c.ar_feitas;
                m.ar_total = c.ar_total;
                for (int k = 0; k < 3; ++k) *slotSeconds(m, Family::AugmentedReality, char('A' + k)) = c.arTempo[k];
                m.cp_feitas = c.cp_feitas;
                m.cp_total = c.cp_total;
                // Recounted from zero in the loop below. With a = 30, b = 0, f = 12 and no other
                // times, m1_p1 and m2_p1 are set and the count ends at 2.
                m.planetas_visitados = 0;
                log("<tessel>##### VAMOS AQUI #######");
                log("<tessel> ==>" + memberText(e, "checkpoints_tempo_a"));
                for (int k = 0; k < 21; ++k) {
                    *slotSeconds(m, Family::Checkpoint, char('A' + k)) = c.cpTempo[k];
                    if (c.cpTempoPresent[k] && c.cpTempo[k] > 0) {
                        visitFlag(m, k) = true;
                        ++m.planetas_visitados;
                    }
                    if (k == 0) log(std::string("Peguei o valor TRUE =>") + (m.m1_p1 ? "True" : "False"));
                }
                for (int k = 0; k < 21; ++k) *slotPoints(m, Family::Checkpoint, char('A' + k)) = c.cpPontos[k];
                // The total is logged as the reply wrote it, so a missing member shows as blank
                // although games_total is 0.
                log(">>>>>> RECEBI COMPLETUDE: " + std::to_string(m.games_feitas) + " / " +
                    memberText(e, "games_completude_total"));
            }
        }
    }
    // Reached after a copied reply, a failed request, an empty array and the four-unit reply; the
    // two refusals above have already returned.
    Save("menu");
}

}  // namespace record
