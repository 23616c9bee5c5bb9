// korveline-batch: the window's commands without a window.
#include <csignal>
#include <string_view>
#include <vector>

#include "batch/program.h"
#include "numtext/format_settings.h"

int main(int argc, char** argv) {
    // Past the file-size limit a write fails with EFBIG, which Save reports and recovers
    // from, instead of the signal ending the program halfway through a file.
    std::signal(SIGXFSZ, SIG_IGN);
    // Start-up reads the regional settings once, as the window does.
    const korveline::numtext::TFormatSettings settings = korveline::numtext::ReadUserSettings();
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return korveline::batch::RunProgram(args, settings, stdout, stderr);
}
