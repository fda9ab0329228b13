/*
 * Checks a typed partner user name with the account service and, on success, writes the e-mail
 * into the shared learner state. opened must run first because it builds the address that the
 * check posts to. ValidaCampos then shows the loading node, completes the e-mail and starts
 * checkAccount, a routine that waits for the reply frame by frame. Each ending, good or bad, hides
 * the loading node again, and the learner is changed only after a reply with a non-empty name.
 */
#include "shell/partner_login.h"

#include "engine/engine.h"
#include "engine/http.h"
#include "engine/json_text.h"
#include "record/data_model.h"
#include "record/functions_class.h"

namespace shell {

namespace {

// Characters as the learner sees them (UTF-16 units, as the service counts them).
size_t textLength(const std::string& s) {
    // Continuation bytes (10xxxxxx) are skipped, so a character is counted at its first byte. A
    // first byte of 0xF0 or more starts a four-byte character, which takes two UTF-16 units: "é"
    // counts 1 and an emoji such as 🐶 counts 2.
    size_t n = 0;
    for (unsigned char c : s) {
        if ((c & 0xC0) == 0x80) continue;
        n += c >= 0xF0 ? 2 : 1;
    }
    return n;
}

constexpr size_t kRefusalLength = 25;

}  // namespace

std::string login_intro::checkAddress(const std::string& host) {
    std::string base = host;
    // A host given with its own scheme keeps it; slashes at the end are dropped so that the path
    // below adds exactly one.
    if (base.find("://") == std::string::npos) base = "http://" + base;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + "/plume_app/tessel/check_arvel.php";
}

void login_intro::opened() {
    AccountURL = checkAddress(engine().settings().get("account_host"));
    GotoTelaInicial();
}

void login_intro::GotoTelaInicial() {
    if (tela_inicial) tela_inicial->setActive(true);
    if (tela2) tela2->setActive(false);
}

void login_intro::GotoTela2() {
    if (tela_inicial) tela_inicial->setActive(false);
    if (tela2) tela2->setActive(true);
}

void login_intro::GotoArvel() { ValidaCampos(); }

void login_intro::GotoLogin() { engine().open("login"); }

void login_intro::ClosePop() {
    if (popUp) popUp->setActive(false);
}

void login_intro::setLoading(bool shown) {
    if (loading) loading->setActive(shown);
}

void login_intro::event(const std::string& name) { engine().analytics().event(name, {{"email", txt_email}}); }

void login_intro::ValidaCampos() {
    setLoading(true);
    std::string typed = email ? email->text() : std::string();
    // Set before the call to event, which sends the current txt_email.
    txt_email = typed + engine().settings().get("partner_email_suffix");
    event("ValidaLoginARVEL");
    log("Vamos validar as campos! >" + txt_email + "< -->" + std::to_string(textLength(txt_email)));
    // The test is on the typed part, since the suffix alone can make txt_email non-empty. A
    // missing input field counts as nothing typed.
    if (typed.empty()) {
        setLoading(false);
        log("<tessel>You need to insert your email.");
        Functions->ShowMsg("You need to insert your email.");
        return;
    }
    startRoutine(checkAccount());
}

engine::Routine login_intro::checkAccount() {
    engine::HttpClient* http = engine().http();
    std::shared_ptr<engine::HttpRequest> request;
    // Without a client this text stays in place and leads to the same failure branch as a failed
    // request; with one, request->error() replaces it, and an empty error means success.
    std::string error = "this build has no HTTP client";
    if (http) {
        std::vector<std::pair<std::string, std::string>> form = {
            {"myform_hash", engine().settings().get("partner_form_key")},
            {"Email", txt_email},
        };
        request = http->postForm(AccountURL, form);
        while (!request->done()) co_await engine::nextFrame();
        auto status = request->headers().find("STATUS");
        if (status != request->headers().end()) log("STATUS >>" + status->second);
        error = request->error();
    }
    if (!error.empty()) {
        log("<tessel>the partner check failed: " + error);
        setLoading(false);
        Functions->ShowMsg("Erro de acesso ao sistema!");
        event("LoginErrorARVEL");
        co_return;
    }
    const std::string& reply = request->text();
    log("Test ok - " + reply + " Tam=" + std::to_string(textLength(reply)));
    // A refusal is known by its length alone, 25 UTF-16 units; a reply of another length goes on
    // to the JSON parser.
    if (textLength(reply) == kRefusalLength) {
        log("<tessel>Login Failed!");
        Functions->ShowMsg("Login Failed!");
    } else {
        std::string why;
        nlohmann::json parsed = engine::parseJsonText(reply, &why);
        // Valid JSON such as [1] parses but is no record, so it is turned away here too.
        if (parsed.is_discarded() || !parsed.is_object()) {
            // Neither the refusal nor an account record: the service answered something
            // else, which the learner sees as an access failure.
            if (!why.empty()) log("<tessel>the partner check reply: " + why);
            log("<tessel>the partner check reply is not a JSON object; nothing changed");
            setLoading(false);
            Functions->ShowMsg("Erro de acesso ao sistema!");
            event("LoginErrorARVEL");
            co_return;
        }
        MyClass record;
        // A missing name, or one that is not a string, as in {"name": null}, leaves record.name
        // empty and so counts as no account.
        if (auto it = parsed.find("name"); it != parsed.end() && it->is_string()) record.name = it->get<std::string>();
        log(reply);
        log(nlohmann::json{{"name", record.name}}.dump());
        log(std::to_string(textLength(record.name)) + " -> Recebi Status = " + record.name);
        if (record.name.empty()) {
            log("<tessel>Nenhum anterior...");
        } else {
            MyArray = std::move(parsed);
            event("LoginOK");
            if (!txt_email.empty()) learner_.email = txt_email;
            log("<tessel>SALVEI -> " + learner_.email.value_or(""));
            learner_.logado = true;
        }
    }
    setLoading(false);
}

// Each login_intro keeps a reference to learner, so learner must outlive the components made here.
void registerPartnerLogin(engine::ComponentRegistry& registry, record::DataModel& learner) {
    registry.define<login_intro>("login_intro", [&learner] { return std::make_unique<login_intro>(learner); })
        .op("GotoTelaInicial", &login_intro::GotoTelaInicial)
        .op("GotoTela2", &login_intro::GotoTela2)
        .op("GotoArvel", &login_intro::GotoArvel)
        .op("ValidaCampos", &login_intro::ValidaCampos)
        .op("GotoLogin", &login_intro::GotoLogin)
        .op("ClosePop", &login_intro::ClosePop)
        .object("loading", &login_intro::loading)
        .object("popUp", &login_intro::popUp)
        .object("grp_options", &login_intro::grp_options, false)
        .object("tela_inicial", &login_intro::tela_inicial)
        .object("tela2", &login_intro::tela2)
        .object("email", &login_intro::email)
        .ref("Functions", "FunctionsClass", &login_intro::Functions);
}

}  // namespace shell
