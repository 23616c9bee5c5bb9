#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korveline::batch::testing {

/// How to start korveline-batch for one test. On Windows (run_program_windows.cpp) the
/// arguments are generalized UTF-8 handed on as UTF-16, and the child runs in the user
/// locale of the test itself: `locale`, `file_size_limit` and `user` are not applied
/// there.
struct RunOptions {
    std::string locale;             ///< LC_ALL for the child
    std::vector<std::string> args;  ///< the arguments after the program name
    std::string input;              ///< standard input, then end of file
    bool merge_stderr = false;      ///< standard error into the standard output pipe
    std::string stdout_path;        ///< when set, standard output goes to this file
    bool stdout_unread = false;     ///< standard output is a pipe that nobody reads
    long file_size_limit = -1;      ///< when not negative, the child's largest file in bytes

    /// A POSIX user and group to run as, by their numbers.
    struct User {
        std::uint32_t uid;
        std::uint32_t gid;
    };

    /// When set and the test runs as root, the child gives up root and runs as this user,
    /// with no further groups. Not applied on Windows, which has no such users.
    std::optional<User> user;
};

/// What the program did.
struct RunResult {
    std::string out;  ///< standard output (with merge_stderr: both, in order)
    std::string err;  ///< standard error
    int status = -1;  ///< the exit status; 128 + the signal when a signal ended it
};

/// Runs the built program `program` as a user would, with the test's environment plus
/// LC_ALL, and waits for it. Fails the running test (and gives status -1) when the
/// program cannot be started.
RunResult RunProgram(const std::string& program, const RunOptions& options);

/// Splits `text` into lines at each line feed; a final line feed ends the last line.
std::vector<std::string> SplitLines(const std::string& text);

}  // namespace korveline::batch::testing
