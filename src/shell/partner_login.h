#pragma once
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/component.h"

namespace record {
class FunctionsClass;
struct DataModel;
}  // namespace record

namespace shell {

// The partner-platform login: the learner types a platform user name, the partner
// e-mail suffix is appended, and the account service's partner check says whether the
// account exists; on success the e-mail becomes the learner's `email`.
class login_intro : public engine::Component {
public:
    // The reply record of the partner check: `name` carries the account's status, and is
    // empty when no account was found.
    struct MyClass {
        std::string name;
    };

    explicit login_intro(record::DataModel& learner) : learner_(learner) {}
    void opened() override;

    void GotoTelaInicial();
    void GotoTela2();
    void GotoArvel();
    void ValidaCampos();
    void GotoLogin();
    void ClosePop();

    engine::Node* loading = nullptr;
    engine::Node* popUp = nullptr;
    engine::Node* email = nullptr;  // the text input field of the user name
    std::string txt_email;

    // The partner check address: the account-service host and the check's path.
    static std::string checkAddress(const std::string& host);

private:
    friend void registerPartnerLogin(engine::ComponentRegistry&, record::DataModel&);
    engine::Routine checkAccount();
    void event(const std::string& name);
    void setLoading(bool shown);

    record::DataModel& learner_;
    engine::Node* grp_options = nullptr;
    engine::Node* tela_inicial = nullptr;
    record::FunctionsClass* Functions = nullptr;
    engine::Node* tela2 = nullptr;
    nlohmann::json MyArray;
    std::string AccountURL;
};

void registerPartnerLogin(engine::ComponentRegistry& registry, record::DataModel& learner);

}  // namespace shell
