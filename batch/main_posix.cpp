// korveline-batch: the window's commands without a window.
#include <string_view>
#include <vector>

#include "batch/program.h"
#include "files/file_size_limit.h"
#include "numtext/format_settings.h"

int main(int argc, char** argv) {
    // Save reports a write past the file-size limit and recovers from it, as in the window.
    korveline::files::KeepRunningPastTheFileSizeLimit();
    // Start-up reads the regional settings once, as the window does.
    const korveline::numtext::TFormatSettings settings = korveline::numtext::ReadUserSettings();
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return korveline::batch::RunProgram(args, settings, stdout, stderr);
}
