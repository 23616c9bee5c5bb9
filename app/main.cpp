#include <cstdio>
#include <cstring>

#include "app/application.h"
#include "app/uMain.h"

int main(int argc, char* argv[]) {
    // The one option: the version, for packages and support. Everything else about the
    // program comes from the window.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("korveline %s\n", KORVELINE_VERSION);
        return 0;
    }
    korveline::app::Application application(argc, argv);
    application.Initialize();
    application.CreateForm(korveline::app::Form1);
    return application.Run();
}
