#include "files/safe_save.h"

#include <memory>

#include "files/file_error.h"
#include "files/file_name.h"
#include "files/temporary_file.h"

namespace korveline::files {

namespace {

constexpr std::size_t kCopyBufferSize = std::size_t{64} * 1024;

void WriteAllOf(FilePort& port, FileRef file, const ProduceBytesFn& produce) {
    produce([&](std::string_view bytes) { port.WriteAll(file, bytes); });
}

void CopyAll(FilePort& port, FileRef from, FileRef to) {
    const std::unique_ptr<char[]> buffer(new char[kCopyBufferSize]);
    for (;;) {
        const std::size_t got = port.ReadSome(from, buffer.get(), kCopyBufferSize);
        if (got == 0) {
            return;
        }
        port.WriteAll(to, std::string_view(buffer.get(), got));
    }
}

// A private, flushed copy of the contents of `target`: beside it, or in the spare folder
// when its folder takes no new files.
void CopyPreviousContents(FilePort& port, const SaveTarget& target, TemporaryFile& copy) {
    OpenFile old_file(port, port.OpenToCopy(target.path));
    int error = 0;
    FileRef file = copy.Create(FolderPrefix(target.path), target, error);
    if (file == kNoFile && port.FolderRefuses(error)) {
        const NativeName spare = port.SpareFolder();
        if (!spare.empty()) {
            file = copy.Create(spare, target, error);
        }
    }
    if (file == kNoFile) {
        Fail(error);
    }
    OpenFile copy_file(port, file);
    CopyAll(port, old_file.Get(), file);
    port.FlushFile(file);
    copy_file.Close();
}

// Puts the copy back into `path`; false when that fails too.
bool PutBack(FilePort& port, const NativeName& copy, const NativeName& path) {
    try {
        OpenFile from(port, port.OpenToCopy(copy));
        OpenFile to(port, port.OpenToRewrite(path));
        CopyAll(port, from.Get(), to.Get());
        port.FlushFile(to.Get());
        to.Close();
        return true;
    } catch (const SystemFailure&) {
        return false;
    }
}

void WriteInPlace(const SaveTarget& target, const ProduceBytesFn& produce, FilePort& port) {
    TemporaryFile copy(port);
    CopyPreviousContents(port, target, copy);
    bool emptied = false;
    try {
        OpenFile file(port, port.OpenToRewrite(target.path));
        emptied = true;
        WriteAllOf(port, file.Get(), produce);
        port.FlushFile(file.Get());
        file.Close();
    } catch (const SystemFailure& failure) {
        if (!emptied || PutBack(port, copy.Path(), target.path)) {
            throw;  // the file holds its previous contents; the copy goes
        }
        const std::u16string kept = ProgramFileName(copy.Path());
        copy.Release();
        throw SystemFailure{failure.error, kept};
    }
}

void WriteDirectly(const NativeName& path, const ProduceBytesFn& produce, FilePort& port) {
    OpenFile file(port, port.OpenToRewrite(path));
    WriteAllOf(port, file.Get(), produce);
    port.FlushFile(file.Get());
    file.Close();
}

// The road by replacing; false when only writing in place keeps everything (nothing of
// the target has changed then, and the temporary file is gone).
bool ReplaceByTemporary(const SaveTarget& target, const ProduceBytesFn& produce, FilePort& port) {
    const bool exists = target.kind != TargetKind::kMissing;
    TemporaryFile temporary(port);
    int error = 0;
    const FileRef file = temporary.Create(FolderPrefix(target.path), target, error);
    if (file == kNoFile) {
        if (exists) {
            return false;  // no file beside it: the file itself can still be written
        }
        Fail(error);
    }
    {
        OpenFile handle(port, file);
        WriteAllOf(port, file, produce);
        // Only after the writing: a write clears the set-id bits (a saver without the right
        // to keep them) and the file's capabilities (anyone), so given before, they would go.
        if (exists && !port.KeepAttributes(file, target)) {
            return false;
        }
        port.FlushFile(file);
        handle.Close();
    }
    const NativeName backup = TemporaryName(FolderPrefix(target.path), target.path);
    if (port.PutInPlace(temporary.Path(), target, backup) == Replaced::kRefused) {
        return false;
    }
    temporary.Release();
    return true;
}

}  // namespace

void SafeSave(const NativeName& path, const ProduceBytesFn& produce, FilePort& port) {
    const SaveTarget target = port.Inspect(path);
    if (target.kind == TargetKind::kDevice) {
        WriteDirectly(target.path, produce, port);
        return;
    }
    if (target.kind == TargetKind::kFile && target.in_place_only) {
        WriteInPlace(target, produce, port);
        return;
    }
    if (!ReplaceByTemporary(target, produce, port)) {
        WriteInPlace(target, produce, port);
    }
}

}  // namespace korveline::files
