#pragma once

#include <array>

class Configuration;

/// One switch of the General page: its caption and description (untranslated, in the
/// dialog's translation context) and the flag of the configuration it stands for.
struct GeneralSetting
{
    const char* caption;
    const char* description;
    bool (Configuration::*get)() const;
    void (Configuration::*set)(bool);
};

constexpr int generalSettingCount = 19;

/// The switches in the order the page lists them.
const std::array<GeneralSetting, generalSettingCount>& generalSettings();

/// A notation system the page offers: its untranslated name (context "NotationSystem")
/// and its number.
struct NotationSystemEntry
{
    const char* name;
    int system;
};

const std::array<NotationSystemEntry, 2>& notationSystemEntries();
