/*
 * Starts a program as a child process with chosen input, environment, user and limits, and
 * collects its output and status. RunProgram prepares the strings, pipes and files before the
 * fork, the child then sets itself up and calls execve, and the parent feeds and drains the pipes
 * in one poll loop before it waits for the exit. ProgramCopy comes in when a root test asks for
 * another user. Each pipe end must be closed on the side that does not use it, or the end of file
 * never arrives.
 */
#include "batch/testing/run_program.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "plot/module_api.h"

extern char** environ;

namespace korveline::batch::testing {

namespace {

namespace fs = std::filesystem;

// The program as another user can start it: a copy, with the drawing module that it
// loads from its own folder, in a folder of its own under the temporary folder. The build
// folder may lie where no other user may enter (a checkout in root's home, 0700). One
// copy serves the whole test program; it is removed when the test program ends.
class ProgramCopy {
public:
    ProgramCopy() = default;
    ProgramCopy(const ProgramCopy&) = delete;
    ProgramCopy& operator=(const ProgramCopy&) = delete;

    ~ProgramCopy() {
        if (!folder_.empty()) {
            // The overload with an error code keeps a failed removal from throwing out of a
            // destructor.
            std::error_code ignored;
            fs::remove_all(folder_, ignored);
        }
    }

    // The copy of `program`; empty when it cannot be made (the test has failed then).
    std::string Of(const std::string& program) {
        if (program == original_) {
            return copy_;
        }
        if (folder_.empty()) {
            std::string pattern = (fs::temp_directory_path() / "korveline-program-XXXXXX").string();
            // mkdtemp replaces the six X in place, so `pattern` holds the real folder name
            // afterwards.
            if (mkdtemp(pattern.data()) == nullptr) {
                ADD_FAILURE() << "mkdtemp: " << std::strerror(errno);
                return {};
            }
            folder_ = pattern;
            // mkdtemp gives the folder to its owner alone (0700); this opens it to 0755 so that
            // another user can enter and read.
            fs::permissions(folder_, fs::perms::owner_all | fs::perms::group_read
                                         | fs::perms::group_exec | fs::perms::others_read
                                         | fs::perms::others_exec);
        }
        const fs::path from(program);
        std::error_code error;
        for (const fs::path& name : {from.filename(), fs::path(plot::kPlotModuleName)}) {
            const fs::path source = from.parent_path() / name;
            // A name that is not there is skipped, so a build without the drawing module still
            // gets its program copied.
            if (fs::exists(source)) {
                fs::copy_file(source, folder_ / name, fs::copy_options::overwrite_existing, error);
                if (error) {
                    ADD_FAILURE() << "copying " << source << ": " << error.message();
                    return {};
                }
            }
        }
        // Recorded after the copying, so a failed attempt is not remembered and the next call
        // tries again.
        original_ = program;
        copy_ = (folder_ / from.filename()).string();
        return copy_;
    }

private:
    fs::path folder_;
    std::string original_;
    std::string copy_;
};

// Closes a descriptor once and forgets it.
void CloseFd(int& fd) {
    if (fd >= 0) {
        close(fd);
        fd = -1;
    }
}

}  // namespace

RunResult RunProgram(const std::string& program, const RunOptions& options) {
    RunResult result;
    // The child may end before it reads its input; the write must fail, not kill us.
    signal(SIGPIPE, SIG_IGN);

    std::vector<std::string> env_text;
    for (char** e = environ; *e != nullptr; ++e) {
        // Dropped here and added once below, so that the child does not find two LC_ALL entries.
        if (std::strncmp(*e, "LC_ALL=", 7) != 0) {
            env_text.emplace_back(*e);
        }
    }
    env_text.push_back("LC_ALL=" + options.locale);
    std::vector<char*> envp;
    // Pointers are taken once `env_text` is complete; a later push_back could move the strings and
    // leave them dangling. The arguments below follow the same order.
    for (std::string& e : env_text) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);

    std::string path = program;
    if (options.user && geteuid() == 0) {
        static ProgramCopy copy;
        path = copy.Of(program);
        if (path.empty()) {
            return result;
        }
    }
    // The child's argv[0] is `program` even when the file executed is the copy.
    std::vector<std::string> arg_text{program};
    arg_text.insert(arg_text.end(), options.args.begin(), options.args.end());
    std::vector<char*> argv;
    for (std::string& a : arg_text) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);

    int in_pipe[2];
    int out_pipe[2];
    int err_pipe[2];
    // Close-on-exec removes the child's original pipe ends at execve, while the dup2 copies on 0,
    // 1 and 2 stay open. Without it the child would hold the write end of its own input and never
    // see its end.
    if (pipe2(in_pipe, O_CLOEXEC) != 0 || pipe2(out_pipe, O_CLOEXEC) != 0
        || pipe2(err_pipe, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        return result;
    }
    int out_file = -1;
    if (!options.stdout_path.empty()) {
        // The file must exist already: it is neither created nor emptied. The parent opens it, so
        // the test's rights count, not those of the user the child becomes.
        out_file = open(options.stdout_path.c_str(), O_WRONLY | O_CLOEXEC);
        if (out_file < 0) {
            ADD_FAILURE() << options.stdout_path << ": " << std::strerror(errno);
            return result;
        }
    }

    const pid_t pid = fork();
    if (pid == 0) {
        // An ignored signal stays ignored across exec; the program gets the default a
        // shell gives it.
        signal(SIGPIPE, SIG_DFL);
        if (options.file_size_limit >= 0) {
            const auto limit = static_cast<rlim_t>(options.file_size_limit);
            const struct rlimit size_limit = {limit, limit};
            if (setrlimit(RLIMIT_FSIZE, &size_limit) != 0) {
                // _exit, not exit: the child must not run the test program's exit handlers or
                // flush its copied stdio buffers.
                _exit(125);
            }
        }
        // Groups go first and the user last, since giving up root takes away the right to change
        // groups. Setting real, effective and saved ids leaves no way back to root.
        if (options.user && geteuid() == 0
            && (setgroups(0, nullptr) != 0
                || setresgid(options.user->gid, options.user->gid, options.user->gid) != 0
                || setresuid(options.user->uid, options.user->uid, options.user->uid) != 0)) {
            _exit(124);
        }
        const int out_fd = out_file >= 0 ? out_file : out_pipe[1];
        // When merged, 2 duplicates the same descriptor as 1, so both share one pipe or one file
        // position and keep their order.
        if (dup2(in_pipe[0], 0) < 0 || dup2(out_fd, 1) < 0
            || dup2(options.merge_stderr ? out_fd : err_pipe[1], 2) < 0) {
            _exit(126);
        }
        execve(path.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    close(in_pipe[0]);
    close(out_pipe[1]);
    // With no reader left, a later write by the child raises SIGPIPE or fails with EPIPE.
    if (options.stdout_unread) {
        close(out_pipe[0]);
        out_pipe[0] = -1;
    }
    close(err_pipe[1]);
    CloseFd(out_file);
    if (pid < 0) {
        ADD_FAILURE() << "fork: " << std::strerror(errno);
        close(in_pipe[1]);
        CloseFd(out_pipe[0]);
        close(err_pipe[0]);
        return result;
    }

    int in_fd = in_pipe[1];
    int out_fd = out_pipe[0];
    int err_fd = err_pipe[0];
    // A blocking write of a large input would wait for the child while the child may be waiting
    // for its output to be read.
    fcntl(in_fd, F_SETFL, O_NONBLOCK);
    std::size_t written = 0;
    if (options.input.empty()) {
        CloseFd(in_fd);
    }
    // Feeds the input and drains both outputs together, so neither side can block.
    while (in_fd >= 0 || out_fd >= 0 || err_fd >= 0) {
        // poll skips negative descriptors and gives them no events, so closed streams can stay in
        // the array.
        pollfd fds[3] = {{in_fd, POLLOUT, 0}, {out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}};
        if (poll(fds, 3, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            ADD_FAILURE() << "poll: " << std::strerror(errno);
            break;
        }
        if (in_fd >= 0 && fds[0].revents != 0) {
            const ssize_t n =
                write(in_fd, options.input.data() + written, options.input.size() - written);
            if (n > 0) {
                written += static_cast<std::size_t>(n);
            }
            // A partial write goes on from `written` in the next round: after 65536 of 100000
            // bytes, 34464 remain. EAGAIN just waits; another error, such as EPIPE from a child
            // that has ended, gives up the rest of the input.
            if ((n < 0 && errno != EAGAIN) || written == options.input.size()) {
                CloseFd(in_fd);
            }
        }

        struct Sink {
            // A reference, so that CloseFd sets the outer descriptor to -1 and the loop can end.
            int& fd;
            short revents;
            std::string& text;
        };

        for (Sink sink :
             {Sink{out_fd, fds[1].revents, result.out}, Sink{err_fd, fds[2].revents, result.err}}) {
            // Any event leads to a read, a hang-up too: data still in the pipe comes first, then 0
            // marks the end.
            if (sink.fd < 0 || sink.revents == 0) {
                continue;
            }
            char buffer[65536];
            const ssize_t n = read(sink.fd, buffer, sizeof buffer);
            if (n > 0) {
                sink.text.append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                CloseFd(sink.fd);
            }
        }
    }
    int wait_status = 0;
    while (waitpid(pid, &wait_status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(wait_status)) {
        result.status = WEXITSTATUS(wait_status);
    } else if (WIFSIGNALED(wait_status)) {
        // SIGPIPE, number 13, gives 141, as a shell would report it.
        result.status = 128 + WTERMSIG(wait_status);
    }
    return result;
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        // "a\n\nb" gives "a", "" and "b"; "a\n" gives just "a", and an empty text gives no lines.
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

}  // namespace korveline::batch::testing
