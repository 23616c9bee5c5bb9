#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "files/file_port.h"

namespace korveline::files {

/// File names as both programs hold them. A Linux file name is bytes; the program holds it
/// as UTF-16 (the window's texts, the batch arguments): valid UTF-8 is decoded, and each
/// byte that is not part of a valid sequence is held as the lone surrogate U+DC00 + byte
/// (U+DC80 to U+DCFF), which no valid UTF-8 decodes to. Writing the name back turns each
/// such surrogate into its byte again, so every name passes through unchanged.

/// The longest name Load and Save take, in UTF-16 units.
inline constexpr std::size_t kMaxNameLength = 259;

/// The name held for the bytes `bytes`.
///   FileNameFromBytes("caf\xC3\xA9.tsv") -> u"caf\u00E9.tsv"
///   FileNameFromBytes("caf\xE9.tsv")     -> u"caf\xDCE9.tsv"
///   FileNameFromBytes("\xC0\xAF")        -> u"\xDCC0\xDCAF"       (overlong: each byte)
///   FileNameFromBytes("\xED\xA0\x80")    -> u"\xDCED\xDCA0\xDC80" (an encoded surrogate)
std::u16string FileNameFromBytes(std::string_view bytes);

/// The bytes of the name `name`; nothing when it holds a lone surrogate outside
/// U+DC80..U+DCFF, which no file name gives.
///   FileNameToBytes(u"caf\xDCE9.tsv")   -> "caf\xE9.tsv"
///   FileNameToBytes(u"\xD83D\xDE00")    -> "\xF0\x9F\x98\x80"  (U+1F600, a surrogate pair)
///   FileNameToBytes(u"a\xD800")         -> nothing
std::optional<std::string> FileNameToBytes(std::u16string_view name);

/// The name for a message, in UTF-8: each byte that is not UTF-8 (and any other lone
/// surrogate) shows as U+FFFD, as file managers show such names.
///   DisplayFileName(u"caf\xDCE9.tsv") -> "caf\xEF\xBF\xBD.tsv"
std::string DisplayFileName(std::u16string_view name);

/// Whether the last part of the path `name` is one of the devices that Windows keeps in
/// every folder, whatever follows its first dot: AUX, CON, NUL, PRN, COM1 to COM9, LPT1
/// to LPT9, CONIN$ and CONOUT$, in any case, blanks before the dot included.
///   IsReservedDeviceName(u"C:\\work\\com1.tsv") -> true
///   IsReservedDeviceName(u"Aux .tar.gz")         -> true
///   IsReservedDeviceName(u"conout$")             -> true
///   IsReservedDeviceName(u"console.tsv")         -> false
///   IsReservedDeviceName(u"com10")               -> false
bool IsReservedDeviceName(std::u16string_view name);

/// The name as the system takes it, by the platform's rule alone: on POSIX its bytes
/// (FileNameToBytes), nothing for a lone surrogate that is no byte; on Windows the UTF-16
/// name as it is (lone surrogates included, which Windows names may hold), nothing for a
/// device's name (IsReservedDeviceName). file_name_posix.cpp and file_name_windows.cpp
/// give it; CheckedFileName adds the checks of both platforms.
std::optional<NativeName> PlatformFileName(std::u16string_view name);

/// The name checks Load and Save make before any file is touched: the name is not empty,
/// holds at most kMaxNameLength units and no NUL (which would cut the name handed to the
/// system); on POSIX it holds no lone surrogate that is no byte, and on Windows it names
/// no device (IsReservedDeviceName). Throws EInOutError ("Invalid file name - <name>",
/// error code 0) otherwise; gives the name as the system takes it: its bytes on POSIX,
/// the UTF-16 name as it is on Windows.
NativeName CheckedFileName(std::u16string_view name);

/// The name the program holds for a name the system gave: FileNameFromBytes of bytes,
/// UTF-16 as it is.
std::u16string ProgramFileName(const std::string& bytes);
std::u16string ProgramFileName(const std::wstring& name);

/// The part of the path `path` up to and including its last separator (a slash; on
/// Windows also a backslash or the colon of a drive); empty for a bare name.
///   FolderPrefix("/home/u/a.tsv") -> "/home/u/"
///   FolderPrefix("a.tsv")         -> ""
NativeName FolderPrefix(const NativeName& path);

/// The last part of `path`, after FolderPrefix.
///   LastPart("/home/u/a.tsv") -> "a.tsv"
NativeName LastPart(const NativeName& path);

/// The folder that holds `path`'s last part ("." for a bare name); separators at the end
/// of the path are no part.
///   FolderOf("/home/u/a.tsv") -> "/home/u/"
///   FolderOf("sub/dir/")      -> "sub/"
///   FolderOf("a.tsv")         -> "."
NativeName FolderOf(const NativeName& path);

}  // namespace korveline::files
