#pragma once

#include <QString>
#include <vector>

/// One group of the Appearance page's colour tree: its caption, the palette group its
/// colours belong to, and the captions of its colours (untranslated, context
/// "ConfigurationDialog") in the order of ColorPaletteStore::schemeColors.
struct ColorTreeGroup
{
    const char* caption;
    const char* paletteGroup;
    std::vector<const char*> items;
};

const std::vector<ColorTreeGroup>& colorTreeGroups();

/// The path a colour scheme is saved to: the chosen one, with ".ini" appended unless it
/// already ends so (compared case-sensitively).
QString colorSchemeFilePath(const QString& chosen);
