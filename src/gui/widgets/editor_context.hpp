#pragma once

#include <memory>
#include <utility>

class ColorPalette;
class Configuration;
class HalvorQuintet;

/// What an editor works with, handed over in one piece through its setContext: the
/// controller, the configuration and the colour palette. The main window owns the
/// controller and the palette and `main` the configuration, so the context refers to the
/// controller and the configuration weakly, as the editors keep them, and shares the
/// palette. A part left empty (or a reference whose object is gone) leaves the editor's
/// own as it was, so an editor's setter of one part is setContext with the other two
/// left empty.
struct EditorContext
{
    std::weak_ptr<HalvorQuintet> core;
    std::weak_ptr<Configuration> config;
    std::shared_ptr<ColorPalette> palette;
};

/// How an editor takes a part of its context into the member that holds it: only when
/// the context gives the part. An editor that holds the part strongly takes its strong
/// reference here.
namespace editor_context
{
template <typename T>
void keep(std::weak_ptr<T>& held, const std::weak_ptr<T>& part)
{
    if (!part.expired()) held = part;
}

template <typename T>
void keep(std::shared_ptr<T>& held, const std::weak_ptr<T>& part)
{
    if (std::shared_ptr<T> locked = part.lock()) held = std::move(locked);
}

template <typename T>
void keep(std::shared_ptr<T>& held, const std::shared_ptr<T>& part)
{
    if (part) held = part;
}
}  // namespace editor_context
