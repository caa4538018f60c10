#pragma once

#include <QList>
#include <QString>
#include <QUrl>

/// What a file dragged onto the main window is, by its extension and whether that
/// format can be read.
enum class DroppedFileKind
{
    MODULE,
    INSTRUMENT,
    BANK,
    OTHER
};

DroppedFileKind droppedFileKindOf(const QString& path);

/// One module, one bank, or any number of instruments; nothing else, no mixture.
bool acceptsDroppedFiles(const QList<QUrl>& urls);
