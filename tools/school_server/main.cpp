// school_server: plays the school's services on 127.0.0.1 from a JSON data file, for
// trying the game against them. Stop it with Ctrl-C.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "school_server/school_server.h"

namespace {
// A signal handler may write a flag of this type, while printing or stopping the server there
// would not be allowed. The handler therefore only sets it, and main() does the rest.
volatile std::sig_atomic_t quit = 0;
void onSignal(int) { quit = 1; }
}  // namespace

int main(int argc, char** argv) {
    std::string file;
    int port = 8080;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // An option counts only with a value after it, so a trailing "--port" ends in the usage
        // text and exit code 2.
        if ((a == "--data" || a == "--port") && i + 1 < argc) {
            std::string v = argv[++i];
            if (a == "--data") file = v;
            else port = std::atoi(v.c_str());
        } else {
            std::fprintf(stderr,
                         "usage: school_server --data FILE [--port N]\n"
                         "Serves the progress download, the partner check and the branch feed on\n"
                         "127.0.0.1 (port 8080 unless given; 0 takes a free one).\n");
            return a == "--help" ? 0 : 2;
        }
    }
    if (file.empty()) {
        std::fprintf(stderr, "school_server: --data FILE is needed (see --help)\n");
        return 2;
    }
    std::ifstream in(file);
    if (!in) {
        std::fprintf(stderr, "school_server: cannot read %s\n", file.c_str());
        return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    // The false turns exceptions off: bad text gives a discarded value, tested next, instead of
    // ending the program.
    nlohmann::json data = nlohmann::json::parse(text.str(), nullptr, false);
    if (data.is_discarded()) {
        std::fprintf(stderr, "school_server: %s is not valid JSON\n", file.c_str());
        return 2;
    }
    if (auto problem = school::SchoolServer::check(data)) {
        std::fprintf(stderr, "school_server: %s: %s\n", file.c_str(), problem->c_str());
        return 2;
    }
    school::SchoolServer server(data);
    // Bad arguments or data exit with 2, a port that cannot be taken with 1.
    int bound = server.start(port);
    if (bound < 0) {
        std::fprintf(stderr, "school_server: cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    // Prints the port really bound, which differs from the one asked for when that was 0.
    std::printf("school_server: serving %s on http://127.0.0.1:%d\n", file.c_str(), bound);
    // Output to a pipe or file is buffered, and the process now sleeps, so a script waiting for
    // this line would not see it without the flush.
    std::fflush(stdout);
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    while (!quit) pause();
    server.stop();
    return 0;
}
