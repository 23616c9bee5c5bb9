#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include <QtGlobal>

QT_BEGIN_NAMESPACE
class QUrl;
QT_END_NAMESPACE

namespace korveline::app {

// What the desktops of the two platforms give the window differently, each platform's
// in its own file (desktop_posix.cpp, desktop_windows.cpp), chosen by app/CMakeLists.txt.

/// False when no display can be reached for certain: the platform is not chosen (by
/// QT_QPA_PLATFORM or a "-platform" argument) and neither DISPLAY nor WAYLAND_DISPLAY is
/// set. True does not promise a connection; Application::Initialize reports a failed one.
/// On Windows, whose desktop is always there: true.
bool DisplayMayExist(int argc, char** argv);

/// The lines of the help that tell how to start the window where no display may be
/// (after the options, from an empty line on); empty on Windows.
std::string_view DisplayHelp();

/// Shows the text of an option (the help, the version, a usage error) that could not be
/// written to `stream`. On Windows the window is a program without a console, whose
/// output reaches nothing unless it was redirected: there the text is shown in a message
/// box, as a warning for standard error. On POSIX a stream that fails is the stream's
/// business: nothing is shown.
void ShowOptionTextWithoutConsole(std::string_view text, std::FILE* stream);

/// The name of the local file `url` names, as Load takes it; nothing for an empty one. On
/// POSIX the path's own bytes by the file-name rule (files/file_name.h), so a name that is
/// not UTF-8 comes through; on Windows the URL's UTF-16 path with the system's separators.
std::optional<std::u16string> LocalFileName(const QUrl& url);

}  // namespace korveline::app
