/*
 * Routes text to the system clipboard or to an installed replacement, chosen afresh on each
 * instance() call.
 */
#include "gui/seams/clipboard_seam.hpp"

#include <QClipboard>
#include <QGuiApplication>

namespace
{
class SystemClipboard : public ClipboardSeam
{
public:
    QString text() const override { return QGuiApplication::clipboard()->text(); }
    void setText(const QString& text) override { QGuiApplication::clipboard()->setText(text); }
};

// Not owned, so a replacement must outlive its installation or be removed with nullptr first.
ClipboardSeam* installed = nullptr;
}  // namespace

ClipboardSeam& ClipboardSeam::instance()
{
    static SystemClipboard system;
    return installed ? *installed : system;
}

void ClipboardSeam::install(ClipboardSeam* replacement) { installed = replacement; }
