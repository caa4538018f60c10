#pragma once

#include <memory>

class ColorPalette;
class Configuration;
class HalvorQuintet;

/// What an editor works with, handed over in one piece through its setContext: the
/// controller, the configuration and the colour palette. A part left empty leaves the
/// editor's own as it was, so an editor's setter of one part is setContext with the
/// other two left empty. The instrument windows and the sample editor keep weak
/// references to the controller and the configuration, the others share them.
struct EditorContext
{
    std::shared_ptr<HalvorQuintet> core;
    std::shared_ptr<Configuration> config;
    std::shared_ptr<ColorPalette> palette;
};
