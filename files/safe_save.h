#pragma once

#include "files/file_port.h"
#include "files/write_bytes.h"

namespace korveline::files {

/// An open file of the port, closed when it goes out of scope on a failure path. Close()
/// is for the normal path, where the result of closing counts.
class OpenFile {
public:
    OpenFile(FilePort& port, FileRef file) : port_(port), file_(file) {}

    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    ~OpenFile() {
        if (file_ != kNoFile) {
            port_.Abandon(file_);
        }
    }

    FileRef Get() const { return file_; }

    void Close() {
        const FileRef file = file_;
        file_ = kNoFile;
        port_.CloseFile(file);
    }

private:
    FilePort& port_;
    FileRef file_;
};

/// Replaces the contents of the file `path` by what `produce` gives, so that neither its
/// previous contents nor anything else the file was is ever lost, on both platforms:
///
/// - A new file is written under a temporary name beside it (TemporaryName), flushed and
///   put in place whole.
/// - An existing file is replaced the same way when that keeps everything it is
///   (FilePort::Inspect, KeepAttributes): the temporary file is made private, written,
///   given what the file is, flushed and put in the file's place (FilePort::Replace).
///   Before that the file is untouched, and the temporary file removed on a failure.
/// - In place otherwise: a file with several hard links (which must all see the new
///   contents), a link the replace would not write through, a file whose owner or
///   permissions a replace would lose, a folder that takes no new file beside it, a
///   replace the system refuses. A copy of the previous contents is made first (a private
///   temporary file beside the file, or in the spare folder when none can be made beside
///   it) and flushed; then the file is emptied, written and flushed, and the copy
///   removed. When that write fails, the copy is put back and the failure reported; when
///   even that fails, the copy stays and the failure names it (SystemFailure::kept_copy).
///   A file whose contents cannot be read for the copy is not written.
/// - A device or pipe is written directly.
///
/// A target that may not be written, or a folder, fails untouched. Fails with
/// SystemFailure.
void SafeSave(const NativeName& path, const ProduceBytesFn& produce, FilePort& port);

}  // namespace korveline::files
