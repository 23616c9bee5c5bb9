#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>

#include <QtGlobal>

QT_BEGIN_NAMESPACE
class QMimeData;
class QWidget;
QT_END_NAMESPACE

namespace korveline::app {

/// What a drop hands on: the dropped file's name.
using OpenDroppedFn = std::function<void(const std::u16string& file_name)>;

/// Lets a person drop one file onto `window`: a drag that carries exactly one local file
/// is accepted anywhere over the window, over `also` too (controls that take drops of
/// their own, such as text boxes, which then leave files to the window), and dropping it
/// calls `open` with the file's name. Other drags go on as before.
void AcceptFileDrops(QWidget* window, std::initializer_list<QWidget*> also, OpenDroppedFn open);

/// The name of the one local file `data` carries (LocalFileName, desktop.h), its bytes kept
/// by the file-name rule (files/file_name.h), so a name that is not UTF-8 comes through;
/// nothing when `data` carries no file, several, or one that is not local. On Windows the
/// name is the URL's UTF-16 path with the system's separators.
///   a drag of file:///tmp/flows%20a.tsv gives u"/tmp/flows a.tsv"
///   on Windows, file:///C:/data/flows%20a.tsv gives u"C:\data\flows a.tsv"
std::optional<std::u16string> DroppedFileName(const QMimeData& data);

}  // namespace korveline::app
