#pragma once

#include <QStringList>

#include <optional>

class QMimeData;

// The local paths carried by dragged data, in the order the drag delivers them; nothing
// when the data is not a list of local files (plain text, web links, an empty list).
std::optional<QStringList> DroppedLocalFiles(const QMimeData *data);
