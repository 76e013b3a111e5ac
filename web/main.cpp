// varnel-web: the design studio, served to a browser on this machine. The
// page and its charting library are read once at the start and served from
// memory; requests are designed in memory: no request reads or writes a file.

#include <httplib.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "web/analysis_jobs.h"
#include "web/design_service.h"
#include "web/listen_address.h"

namespace {

using varnel::web::ListenAddress;

struct StaticFile {
    std::string contentType;
    std::string bytes;
};

std::optional<std::string> readWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The page's files by their address; nothing else is served.
std::variant<std::map<std::string, StaticFile>, std::string> loadPage(const std::filesystem::path& pageDir,
                                                                     const std::filesystem::path& chartJs) {
    const std::pair<const char*, const char*> files[] = {
        {"index.html", "text/html; charset=utf-8"},
        {"studio.js", "text/javascript; charset=utf-8"},
        {"studio.css", "text/css; charset=utf-8"}};
    std::map<std::string, StaticFile> page;
    for (const auto& [name, type] : files) {
        auto bytes = readWhole(pageDir / name);
        if (!bytes) return (pageDir / name).string() + ": cannot be read; give the page's folder with --page";
        page["/" + std::string(name)] = {type, std::move(*bytes)};
    }
    page["/"] = page["/index.html"];
    auto chart = readWhole(chartJs);
    if (!chart) return chartJs.string() + ": cannot be read; install libjs-chart.js";
    page["/chart.js"] = {"text/javascript; charset=utf-8", std::move(*chart)};
    return page;
}

void sendJson(httplib::Response& response, int status, const nlohmann::ordered_json& body) {
    response.status = status;
    response.set_content(body.dump(), "application/json");
}

std::filesystem::path defaultPageDir(const char* program) {
    std::error_code error;
    const auto self = std::filesystem::canonical("/proc/self/exe", error);
    const auto installed = (error ? std::filesystem::path(program) : self).parent_path() / VARNEL_PAGE_FROM_PROGRAMS;
    if (std::filesystem::exists(installed / "index.html", error)) return installed;
    return VARNEL_PAGE_SOURCE_DIR;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"varnel-web: the VARNEL design studio, served to a browser on this machine."};
    std::string listen = std::string(varnel::web::kDefaultHost) + ":" + std::to_string(varnel::web::kDefaultPort);
    std::string pageDir;
    app.add_option("--listen", listen, "HOST:PORT to listen on (default " + listen +
                                           "); any address but the loopback one lets other machines in");
    app.add_option("--page", pageDir, "the folder of the page (default: the installed one)");
    app.footer("Exit status: 0 stopped, 1 cannot serve, 2 bad usage.\nSee varnel-web(1).");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        if (error.get_exit_code() == 0) return app.exit(error);
        std::fprintf(stderr, "varnel-web: %s\n", error.what());
        return 2;
    }
    const auto parsed = varnel::web::parseListenAddress(listen);
    if (const auto* problem = std::get_if<std::string>(&parsed)) {
        std::fprintf(stderr, "varnel-web: %s\n", problem->c_str());
        return 2;
    }
    const ListenAddress address = std::get<ListenAddress>(parsed);
    if (!address.loopback())
        std::fprintf(stderr,
                     "varnel-web: warning: listening on %s, not the loopback address: other machines can reach the "
                     "studio\n",
                     address.host.c_str());
    auto loaded = loadPage(pageDir.empty() ? defaultPageDir(argv[0]) : std::filesystem::path(pageDir),
                           "/usr/share/javascript/chart.js/chart.min.js");
    if (const auto* problem = std::get_if<std::string>(&loaded)) {
        std::fprintf(stderr, "varnel-web: %s\n", problem->c_str());
        return 1;
    }
    const auto page = std::get<0>(std::move(loaded));
    const auto hosts = address.hostHeaders();

    httplib::Server server;
    // Every client its own thread while it is connected; idle connections
    // are closed soon, so that many clients do not wait for one another.
    server.new_task_queue = [] { return new httplib::ThreadPool(64); };
    server.set_keep_alive_timeout(2);
    server.set_keep_alive_max_count(10000);
    server.set_read_timeout(5, 0);
    server.set_write_timeout(5, 0);
    server.set_payload_max_length(varnel::web::kLargestBodyBytes);
    server.set_default_headers({{"X-Content-Type-Options", "nosniff"},
                                {"Content-Security-Policy",
                                 "default-src 'self'; img-src 'self' data: blob:; style-src 'self' 'unsafe-inline'"},
                                {"Cache-Control", "no-store"}});
    server.set_pre_routing_handler([&](const httplib::Request& request, httplib::Response& response) {
        const std::string host = request.get_header_value("Host");
        if (std::find(hosts.begin(), hosts.end(), host) == hosts.end()) {
            sendJson(response, 403, {{"error", "this studio answers only for " + hosts.front() + ", not another host"}});
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    for (const auto& [path, file] : page)
        server.Get(path, [&file = file](const httplib::Request&, httplib::Response& response) {
            response.set_content(file.bytes, file.contentType);
        });
    for (const bool withReport : {false, true})
        server.Post(withReport ? "/api/analysis" : "/api/design",
                    [withReport](const httplib::Request& request, httplib::Response& response) {
                        const auto answer = varnel::web::designAnswer(request.body, withReport);
                        sendJson(response, answer.status, answer.body);
                    });
    server.Post("/api/touchstone", [](const httplib::Request& request, httplib::Response& response) {
        const auto answer = varnel::web::touchstoneAnswer(request.body);
        sendJson(response, answer.status, answer.body);
    });
    // A yield run as a job: started, its progress asked, its answer taken or given up.
    varnel::web::AnalysisJobs jobs;
    server.Post("/api/jobs", [&jobs](const httplib::Request& request, httplib::Response& response) {
        auto started = jobs.start(request.body);
        if (const auto* refused = std::get_if<varnel::web::Answer>(&started))
            return sendJson(response, refused->status, refused->body);
        sendJson(response, 202, {{"job", std::get<std::string>(started)}});
    });
    server.Get(R"(/api/jobs/([0-9a-f]{24}))", [&jobs](const httplib::Request& request, httplib::Response& response) {
        const auto answer = jobs.poll(request.matches[1]);
        if (!answer) return sendJson(response, 404, {{"error", "no such job; its answer was taken"}});
        sendJson(response, answer->status, answer->body);
    });
    server.Delete(R"(/api/jobs/([0-9a-f]{24}))", [&jobs](const httplib::Request& request, httplib::Response& response) {
        if (!jobs.cancel(request.matches[1])) return sendJson(response, 404, {{"error", "no such job"}});
        sendJson(response, 200, {{"cancelled", true}});
    });
    server.set_error_handler([](const httplib::Request&, httplib::Response& response) {
        if (!response.body.empty()) return;  // the handler's own answer
        const char* reason = response.status == 404   ? "no such page"
                             : response.status == 413 ? "the request is larger than 256 KiB"
                                                      : "the request was refused";
        sendJson(response, response.status, {{"error", reason}});
    });
    server.set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
        sendJson(response, 500, {{"error", "the request failed inside the studio"}});
    });
    if (!server.bind_to_port(address.host, address.port)) {
        std::fprintf(stderr, "varnel-web: cannot listen on %s:%d (in use, or not this machine's address)\n",
                     address.host.c_str(), address.port);
        return 1;
    }
    std::printf("VARNEL studio: http://%s:%d/\n", address.host.find(':') != std::string::npos
                                                        ? ("[" + address.host + "]").c_str()
                                                        : address.host.c_str(),
                address.port);
    std::fflush(stdout);
    return server.listen_after_bind() ? 0 : 1;
}
