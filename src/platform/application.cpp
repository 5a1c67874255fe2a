// The Qt application behind the platform layer.
#include <QApplication>
#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/qt_internal.h"
#include "platform/win.h"

namespace platform {

namespace {
// Made once by InitPlatform; EndPlatform destroys it while Qt's own globals
// still stand. A program that ends without EndPlatform lets it go unfreed:
// destroyed among the static objects, after Qt's globals, it would crash.
std::unique_ptr<QApplication> theApp;
int appArgc = 1;
char* appArgv[2] = {nullptr, nullptr};
std::string programFile;
QWidget* menuOwner = nullptr;  // goes with EndPlatform, else with the process
}  // namespace

namespace internal {
QWidget* MenuOwner() {
    if (!menuOwner) menuOwner = new QWidget;
    return menuOwner;
}
}  // namespace internal

void InitPlatform(int& argc, char** argv) {
    if (theApp) return;
    if (argc > 0 && argv && argv[0]) programFile = argv[0];
    // Client pixels must equal image pixels: plot areas, zoom boxes and
    // bitmap sizes are computed in pixels.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, true);
    static std::string argv0 = programFile.empty() ? std::string("morvane") : programFile;
    appArgv[0] = argv0.data();
    (void)argv;
    theApp = std::make_unique<QApplication>(appArgc, appArgv);
    // Runs after Qt's globals (made later) are gone and before theApp's
    // own destructor.
    std::atexit([] { static_cast<void>(theApp.release()); });
    QApplication::setQuitOnLastWindowClosed(false);
}

void EndPlatform() {
    delete menuOwner;
    menuOwner = nullptr;
    theApp.reset();
}

std::string ProgramFileName() {
    if (!programFile.empty() && theApp) {
        std::string path = QCoreApplication::applicationFilePath().toStdString();
        if (!path.empty()) return path;
    }
    return programFile;
}

void ExitProcess(int code) {
    std::fflush(nullptr);
    std::_Exit(code);
}

}  // namespace platform
