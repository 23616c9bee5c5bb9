#include <cstdio>
#include <cstring>

#include "app/application.h"
#include "app/uMain.h"
#include "files/file_size_limit.h"

int main(int argc, char* argv[]) {
    // Past the file-size limit a write fails, which Save reports and recovers from,
    // instead of a signal ending the program halfway through a file.
    korveline::files::KeepRunningPastTheFileSizeLimit();
    // The options that need no window, and so no display.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        korveline::app::PrintOptionText("korveline " KORVELINE_VERSION "\n", stdout);
        return 0;
    }
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        korveline::app::PrintOptionText(korveline::app::kUsageText, stdout);
        return 0;
    }
    if (!korveline::app::DisplayMayExist(argc, argv)) {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(korveline::app::kNoDisplayMessage.size()),
                     korveline::app::kNoDisplayMessage.data());
        return 1;
    }
    korveline::app::Application application(argc, argv);
    application.Initialize();
    application.CreateForm(korveline::app::Form1);
    return application.Run();
}
