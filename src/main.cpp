/*
 * Starts the program: it parses the command line, checks the folders, creates a backend and then
 * runs either a script or the window loop. Setup failures are logged and end with code 2, and help
 * ends with 0; otherwise the code comes from the script or the loop. Folders are checked before
 * the backend is created, so a wrong path is reported first.
 */
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include "driver/app_session.h"
#include "driver/command_line.h"
#include "driver/script_runner.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/base/log.h"
#include "platform/system/file_utils.h"
#ifdef VELMORA_HAVE_SDL
#include "platform/backend/sdl/sdl_backend.h"
#endif

namespace {

// Headless is tested first, so it works with or without SDL in the build. A null result means
// failure, and main then prints the error text.
std::unique_ptr<stage::Backend> makeBackend(const CommandLine& cl, std::string& error) {
    if (cl.headless) {
        return std::make_unique<stage::HeadlessBackend>(
            stage::Size(float(cl.width), float(cl.height)));
    }
#ifdef VELMORA_HAVE_SDL
    stage::SdlOptions o;
    o.width = cl.width;
    o.height = cl.height;
    o.offscreen = cl.offscreen;
    return stage::createSdlBackend(o, error);
#else
    error = "velmora: this build has no window backend; run with --headless";
    return nullptr;
#endif
}

int runScript(const CommandLine& cl, std::unique_ptr<stage::Backend> backend,
              stage::PlatformOptions options) {
    std::ifstream file;
    if (!cl.script.empty()) {
        // Passing an error code keeps is_directory from throwing when the path cannot be examined.
        std::error_code ec;
        // A directory opens like a file and reads as empty: it would run nothing and pass.
        if (!std::filesystem::is_directory(cl.script, ec)) {
            file.open(cl.script);
        }
        // A directory was never opened, so it ends here with the same message as a missing file.
        if (!file.is_open() || !file) {
            stage::logLine("velmora: cannot read script '" + cl.script + "'");
            return 2;
        }
    }
    // Without a script name the commands are read from standard input.
    std::istream& in = cl.script.empty() ? std::cin : file;
    std::string error;
    // Declared before the runner that uses it, and so destroyed after it.
    AppSession session(std::move(backend), std::move(options));
    ScriptRunner runner(session);
    int code = runner.run(in, error, stage::logStream());
    if (code != 0) {
        stage::logLine(error);
    }
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    CommandLine cl;
    std::string error;
    // The first entry of argv is the program's name, so parsing starts at the second.
    if (!CommandLine::parse(std::vector<std::string>(argv + 1, argv + argc), cl, error)) {
        stage::logLine(error);
        return 2;
    }
    if (cl.help) {
        std::cout << CommandLine::usage() << "\n";
        return 0;
    }
    if (cl.resources.empty()) {
        cl.resources = VELMORA_DEFAULT_RESOURCES;
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(cl.resources, ec)) {
        stage::logLine("velmora: resource folder '" + cl.resources +
                       "' not found (build it, or pass --resources DIR)");
        return 2;
    }
    if (!stage::FileUtils::createDirectories(cl.data)) {
        stage::logLine("velmora: cannot create the data folder '" + cl.data + "'");
        return 2;
    }
    auto backend = makeBackend(cl, error);
    if (!backend) {
        stage::logLine(error);
        return 2;
    }
    stage::PlatformOptions options{cl.resources, cl.data, cl.clock};
    // A headless run takes this path even without a script, since it has no window loop to enter.
    if (cl.headless || !cl.script.empty()) {
        // A negative clock is replaced by the real time for scripted and headless runs; the window
        // path below passes it on unchanged.
        if (cl.clock < 0) {
            options.clockStart = stage::Platform::realSeconds();
        }
        return runScript(cl, std::move(backend), std::move(options));
    }
#ifdef VELMORA_HAVE_SDL
    // Takes over the backend and must exist before the app launches; being declared first, it also
    // outlives the app.
    stage::Platform platform(std::move(backend), std::move(options));
    AppDelegate app;
    app.initGLContextAttrs();
    app.applicationDidFinishLaunching();
    // The platform waits for a first-start copy before it goes.
    return stage::runSdlLoop(platform, app);
#else
    return 2;
#endif
}
