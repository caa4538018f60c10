#pragma once

#include <QString>

/// The one road to the system clipboard for every window and editor, so that tests can
/// stand a plain text store in its place. Only text is read and written.
class ClipboardSeam
{
public:
    virtual ~ClipboardSeam() = default;
    virtual QString text() const = 0;
    virtual void setText(const QString& text) = 0;

    /// The clipboard in use: the system's unless a test installed another.
    static ClipboardSeam& instance();
    /// Installs a replacement (not owned); nullptr returns to the system clipboard.
    static void install(ClipboardSeam* replacement);
};
