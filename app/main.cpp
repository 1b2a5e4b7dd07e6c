// wagora: the interactive program of a station. Arguments are ignored.
#include <clocale>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include "app/app.h"
#include "common/paths.h"
#include "common/setup_record.h"
#include "tui/ncurses_backend.h"

int main() {
    buildPaths();
    loadSetup();
    std::unique_ptr<NcursesBackend> backend;
    try {
        backend = std::make_unique<NcursesBackend>();  // clears the screen; restores it at exit
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "wagora: %s\n", e.what());
        return 1;
    }
    // The terminal needs the user's character set; amounts keep the decimal point.
    std::setlocale(LC_NUMERIC, "C");
    auto* app = new TBettingApp(backend.get());
    app->run();
    delete app;
    return 0;
}
