/*
 * Holds the user's settings in memory as getters and setters over private fields, which start at
 * their defaults. The settings are independent: a setter changes its own field and adjusts no
 * other, so the setters can be called in any order, and values that belong together must be set
 * together by the caller. Strings, shortcuts, the custom layout and the envelope texts are handed
 * out as copies, and editing a copy changes nothing until it is given back to the setter. The
 * layout table alone is handed out by reference.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>
#include "settings/fm_envelope_text.hpp"
#include "settings/keyboard_layout.hpp"
#include "settings/shortcut_action.hpp"

/// Every user setting, with its default. A plain record: values are stored as given,
/// without validation and without change notification; whoever changes it re-applies it.
/// Only the GUI thread touches it; other threads get copies of what they need.
class Configuration
{
public:
    /// Every default; the built-in layouts are copied in and the custom layout is present
    /// but empty until the settings file or the configuration dialog fills it.
    Configuration();

    // Window and view state kept between runs
    bool getFollowMode() const { return followMode; }
    void setFollowMode(bool value) { followMode = value; }
    std::string getWorkingDirectory() const { return workingDirectory; }
    // The text is kept as given: neither its encoding nor its path separators are converted, so
    // the code that stores it and the code that reads it must agree on both.
    void setWorkingDirectory(const std::string& value) { workingDirectory = value; }
    int getInstrumentOpenFormat() const { return instrumentOpenFormat; }
    // Instrument and bank formats are separate fields: storing one leaves the other. The number is
    // not compared with any list of formats, so one that no longer fits comes back unchanged.
    void setInstrumentOpenFormat(int value) { instrumentOpenFormat = value; }
    int getBankOpenFormat() const { return bankOpenFormat; }
    void setBankOpenFormat(int value) { bankOpenFormat = value; }
    bool getInstrumentMask() const { return instrumentMask; }
    void setInstrumentMask(bool value) { instrumentMask = value; }
    bool getVolumeMask() const { return volumeMask; }
    void setVolumeMask(bool value) { volumeMask = value; }
    bool getVisibleToolbar() const { return visibleToolbar; }
    void setVisibleToolbar(bool value) { visibleToolbar = value; }
    bool getVisibleStatusBar() const { return visibleStatusBar; }
    void setVisibleStatusBar(bool value) { visibleStatusBar = value; }
    bool getVisibleWaveView() const { return visibleWaveView; }
    void setVisibleWaveView(bool value) { visibleWaveView = value; }
    int getPasteMode() const { return pasteMode; }
    // A plain int, not an enumeration: a number that stands for no mode is stored too, so code
    // that switches on it needs a default case.
    void setPasteMode(int value) { pasteMode = value; }

    // Window geometry; positions and splitter positions are -1 until the window stores them
    int getMainWindowWidth() const { return mainWindowWidth; }
    void setMainWindowWidth(int value) { mainWindowWidth = value; }
    int getMainWindowHeight() const { return mainWindowHeight; }
    void setMainWindowHeight(int value) { mainWindowHeight = value; }
    bool getMainWindowMaximized() const { return mainWindowMaximized; }
    // Setting the flag leaves width, height and position alone, so the size to return to after a
    // maximised run survives as long as the maximised size is not stored over it.
    void setMainWindowMaximized(bool value) { mainWindowMaximized = value; }
    // X and Y are stored by separate calls, so one can hold a position while the other is still
    // -1; test both before moving the window.
    int getMainWindowX() const { return mainWindowX; }
    void setMainWindowX(int value) { mainWindowX = value; }
    int getMainWindowY() const { return mainWindowY; }
    void setMainWindowY(int value) { mainWindowY = value; }
    int getMainWindowVerticalSplit() const { return mainWindowVerticalSplit; }
    void setMainWindowVerticalSplit(int value) { mainWindowVerticalSplit = value; }
    int getInstrumentFMWindowWidth() const { return instrumentFMWindowWidth; }
    // There is one size for FM instrument windows as a whole, not one for each instrument: when
    // two such windows store their sizes, the later call wins. The same holds for the other kinds
    // below.
    void setInstrumentFMWindowWidth(int value) { instrumentFMWindowWidth = value; }
    int getInstrumentFMWindowHeight() const { return instrumentFMWindowHeight; }
    void setInstrumentFMWindowHeight(int value) { instrumentFMWindowHeight = value; }
    int getInstrumentSSGWindowWidth() const { return instrumentSSGWindowWidth; }
    void setInstrumentSSGWindowWidth(int value) { instrumentSSGWindowWidth = value; }
    int getInstrumentSSGWindowHeight() const { return instrumentSSGWindowHeight; }
    void setInstrumentSSGWindowHeight(int value) { instrumentSSGWindowHeight = value; }
    int getInstrumentADPCMWindowWidth() const { return instrumentADPCMWindowWidth; }
    void setInstrumentADPCMWindowWidth(int value) { instrumentADPCMWindowWidth = value; }
    int getInstrumentADPCMWindowHeight() const { return instrumentADPCMWindowHeight; }
    void setInstrumentADPCMWindowHeight(int value) { instrumentADPCMWindowHeight = value; }
    int getInstrumentDrumkitWindowWidth() const { return instrumentDrumkitWindowWidth; }
    void setInstrumentDrumkitWindowWidth(int value) { instrumentDrumkitWindowWidth = value; }
    int getInstrumentDrumkitWindowHeight() const { return instrumentDrumkitWindowHeight; }
    void setInstrumentDrumkitWindowHeight(int value) { instrumentDrumkitWindowHeight = value; }
    // Of the instrument windows only the drumkit one keeps a splitter position; the FM, SSG and
    // ADPCM windows keep just width and height.
    int getInstrumentDrumkitWindowHorizontalSplit() const { return instrumentDrumkitWindowHorizontalSplit; }
    void setInstrumentDrumkitWindowHorizontalSplit(int value) { instrumentDrumkitWindowHorizontalSplit = value; }

    // Tool bars. Position: 0 top, 1 bottom, 2 left, 3 right, 4 floating at (X, Y);
    // number: 0 when the bar comes first in its area, 1 when second
    int getMainToolbarPosition() const { return mainToolbarPosition; }
    // Moving a bar does not renumber the other. From the defaults, sending the main bar to the
    // bottom (1) leaves the sub bar at the top with number 1 although it is now alone there, so
    // the caller sets both numbers.
    void setMainToolbarPosition(int value) { mainToolbarPosition = value; }
    int getMainToolbarNumber() const { return mainToolbarNumber; }
    void setMainToolbarNumber(int value) { mainToolbarNumber = value; }
    bool getHasBreakBeforeMainToolbar() const { return hasBreakBeforeMainToolbar; }
    void setHasBreakBeforeMainToolbar(bool value) { hasBreakBeforeMainToolbar = value; }
    // Docking a bar through its position leaves X and Y as they are, so its last floating place is
    // still there when the position goes back to 4.
    int getMainToolbarX() const { return mainToolbarX; }
    void setMainToolbarX(int value) { mainToolbarX = value; }
    int getMainToolbarY() const { return mainToolbarY; }
    void setMainToolbarY(int value) { mainToolbarY = value; }
    int getSubToolbarPosition() const { return subToolbarPosition; }
    void setSubToolbarPosition(int value) { subToolbarPosition = value; }
    int getSubToolbarNumber() const { return subToolbarNumber; }
    void setSubToolbarNumber(int value) { subToolbarNumber = value; }
    bool getHasBreakBeforeSubToolbar() const { return hasBreakBeforeSubToolbar; }
    void setHasBreakBeforeSubToolbar(bool value) { hasBreakBeforeSubToolbar = value; }
    int getSubToolbarX() const { return subToolbarX; }
    void setSubToolbarX(int value) { subToolbarX = value; }
    int getSubToolbarY() const { return subToolbarY; }
    void setSubToolbarY(int value) { subToolbarY = value; }

    // General options
    bool getWarpCursor() const { return warpCursor; }
    void setWarpCursor(bool value) { warpCursor = value; }
    bool getWarpAcrossOrders() const { return warpAcrossOrders; }
    void setWarpAcrossOrders(bool value) { warpAcrossOrders = value; }
    bool getShowRowNumberInHex() const { return showRowNumberInHex; }
    void setShowRowNumberInHex(bool value) { showRowNumberInHex = value; }
    bool getShowPreviousNextOrders() const { return showPreviousNextOrders; }
    void setShowPreviousNextOrders(bool value) { showPreviousNextOrders = value; }
    bool getBackupModule() const { return backupModule; }
    void setBackupModule(bool value) { backupModule = value; }
    bool getDontSelectOnDoubleClick() const { return dontSelectOnDoubleClick; }
    void setDontSelectOnDoubleClick(bool value) { dontSelectOnDoubleClick = value; }
    bool getReverseFMVolumeOrder() const { return reverseFMVolumeOrder; }
    void setReverseFMVolumeOrder(bool value) { reverseFMVolumeOrder = value; }
    bool getMoveCursorToRight() const { return moveCursorToRight; }
    void setMoveCursorToRight(bool value) { moveCursorToRight = value; }
    bool getRetrieveChannelState() const { return retrieveChannelState; }
    void setRetrieveChannelState(bool value) { retrieveChannelState = value; }
    bool getEnableTranslation() const { return enableTranslation; }
    void setEnableTranslation(bool value) { enableTranslation = value; }
    bool getShowFMDetuneAsSigned() const { return showFMDetuneAsSigned; }
    void setShowFMDetuneAsSigned(bool value) { showFMDetuneAsSigned = value; }
    bool getFill00ToEffectValue() const { return fill00ToEffectValue; }
    void setFill00ToEffectValue(bool value) { fill00ToEffectValue = value; }
    bool getMoveCursorByHScroll() const { return moveCursorByHScroll; }
    void setMoveCursorByHScroll(bool value) { moveCursorByHScroll = value; }
    bool getOverwriteUnusedUnedited() const { return overwriteUnusedUnedited; }
    void setOverwriteUnusedUnedited(bool value) { overwriteUnusedUnedited = value; }
    bool getWriteOnlyUsedSamples() const { return writeOnlyUsedSamples; }
    void setWriteOnlyUsedSamples(bool value) { writeOnlyUsedSamples = value; }
    bool getReflectInstNumChange() const { return reflectInstNumChange; }
    void setReflectInstNumChange(bool value) { reflectInstNumChange = value; }
    bool getFixJammingVolume() const { return fixJammingVolume; }
    void setFixJammingVolume(bool value) { fixJammingVolume = value; }
    bool getMuteHiddenTracks() const { return muteHiddenTracks; }
    void setMuteHiddenTracks(bool value) { muteHiddenTracks = value; }
    bool getRestoreTrackVisibility() const { return restoreTrackVisibility; }
    void setRestoreTrackVisibility(bool value) { restoreTrackVisibility = value; }

    // Editing (rows a page jump and an entry move, held keys repeat), the oscilloscope's
    // frames per second, and the notation of note names (0 English, 1 German)
    size_t getPageJumpLength() const { return pageJumpLength; }
    // The parameter is unsigned: a negative int passed here is converted to a huge row count and
    // stored, so check the sign before the call.
    void setPageJumpLength(size_t value) { pageJumpLength = value; }
    size_t getEditableStep() const { return editableStep; }
    // 0 is stored like any other value and means that an entry moves by no rows.
    void setEditableStep(size_t value) { editableStep = value; }
    bool getKeyRepetition() const { return keyRepetition; }
    void setKeyRepetition(bool value) { keyRepetition = value; }
    int getFrameRate() const { return frameRate; }
    // A rate, not an interval: a timer needs 1000 divided by it, about 33 ms for the default of
    // 30, and the division needs a value above 0.
    void setFrameRate(int value) { frameRate = value; }
    int getNotationSystem() const { return notationSystem; }
    // The notations clash on one letter: the English B is the German H, while the German B is the
    // English B flat. A note name can therefore not be read without knowing the notation.
    void setNotationSystem(int value) { notationSystem = value; }

    // Keys; the note-entry layout is a KeyboardLayout number
    const std::unordered_map<KeyboardLayout, JamKeyLayout>& getMappingLayouts() const { return mappingLayouts; }
    /// A copy of the custom layout; std::out_of_range when the layout table lacks it.
    JamKeyLayout getCustomLayout() const;
    /// Replaces the custom layout whole, adding it to the table if it is missing.
    void setCustomLayout(const JamKeyLayout& layout);
    KeyboardShortcuts getKeyboardShortcuts() const { return keyboardShortcuts; }
    // Replaces the whole set without merging: an action absent from the given shortcuts does not
    // keep its present key or fall back to its default.
    void setKeyboardShortcuts(const KeyboardShortcuts& shortcuts) { keyboardShortcuts = shortcuts; }
    int getNoteEntryLayout() const { return noteEntryLayout; }
    // The layout table is keyed by KeyboardLayout, so the number must be converted before a
    // lookup. It is not checked against the table; a lookup with at() throws std::out_of_range for
    // a number that has no entry.
    void setNoteEntryLayout(int layout) { noteEntryLayout = layout; }

    // Sound: interface and device names as the audio stream lists them; real chip 0 none,
    // 1 SCCI, 2 C86CTL; emulator 0 HQ-OPNA block core, 1 HQ-OPNA sample-step core; rate in Hz, buffer in ms
    std::string getSoundAPI() const { return soundAPI; }
    // Leaves the device name alone, which may then belong to the former interface; set the device
    // along with the interface.
    void setSoundAPI(const std::string& value) { soundAPI = value; }
    std::string getSoundDevice() const { return soundDevice; }
    void setSoundDevice(const std::string& value) { soundDevice = value; }
    int getRealChipInterface() const { return realChipInterface; }
    // Independent of the emulator number: choosing a real chip keeps the emulator choice for a
    // return to 0.
    void setRealChipInterface(int value) { realChipInterface = value; }
    int getEmulator() const { return emulator; }
    void setEmulator(int value) { emulator = value; }
    uint32_t getSampleRate() const { return sampleRate; }
    void setSampleRate(uint32_t value) { sampleRate = value; }
    size_t getBufferLength() const { return bufferLength; }
    // A duration, so the number of sample frames depends on the rate: 40 ms at 44100 Hz are 44100
    // × 40 ÷ 1000 = 1764 frames, at 48000 Hz 1920.
    void setBufferLength(size_t value) { bufferLength = value; }

    // MIDI input
    bool getMidiEnabled() const { return midiEnabled; }
    // Switching MIDI off keeps the interface and port names, so switching it on again finds the
    // former choice.
    void setMidiEnabled(bool value) { midiEnabled = value; }
    std::string getMidiAPI() const { return midiAPI; }
    void setMidiAPI(const std::string& value) { midiAPI = value; }
    std::string getInputPort() const { return inputPort; }
    void setInputPort(const std::string& value) { inputPort = value; }

    // Mixer: master volume in percent, FM and SSG levels in dB
    int getMixerVolumeMaster() const { return mixerVolumeMaster; }
    // Percent and decibels are different scales: 100 here and 0.0 dB below both mean an unchanged
    // level, while 0 percent is silence.
    void setMixerVolumeMaster(int value) { mixerVolumeMaster = value; }
    double getMixerVolumeFM() const { return mixerVolumeFM; }
    // Fractions of a decibel are kept; negative values lower the level, and about -6 dB halves the
    // amplitude.
    void setMixerVolumeFM(double value) { mixerVolumeFM = value; }
    double getMixerVolumeSSG() const { return mixerVolumeSSG; }
    void setMixerVolumeSSG(double value) { mixerVolumeSSG = value; }

    // Editor fonts: family names (empty for the default font), then sizes in points
    std::string getPatternEditorHeaderFont() const { return patternEditorHeaderFont; }
    // Only the family name changes; the size is a field of its own and stays.
    void setPatternEditorHeaderFont(const std::string& value) { patternEditorHeaderFont = value; }
    std::string getPatternEditorRowsFont() const { return patternEditorRowsFont; }
    void setPatternEditorRowsFont(const std::string& value) { patternEditorRowsFont = value; }
    std::string getOrderListHeaderFont() const { return orderListHeaderFont; }
    void setOrderListHeaderFont(const std::string& value) { orderListHeaderFont = value; }
    std::string getOrderListRowsFont() const { return orderListRowsFont; }
    void setOrderListRowsFont(const std::string& value) { orderListRowsFont = value; }
    int getPatternEditorHeaderFontSize() const { return patternEditorHeaderFontSize; }
    // Whole points only: a fractional size such as 10.5 is cut to 10 when converted to int.
    void setPatternEditorHeaderFontSize(int value) { patternEditorHeaderFontSize = value; }
    int getPatternEditorRowsFontSize() const { return patternEditorRowsFontSize; }
    void setPatternEditorRowsFontSize(int value) { patternEditorRowsFontSize = value; }
    int getOrderListHeaderFontSize() const { return orderListHeaderFontSize; }
    void setOrderListHeaderFontSize(int value) { orderListHeaderFontSize = value; }
    int getOrderListRowsFontSize() const { return orderListRowsFontSize; }
    void setOrderListRowsFontSize(int value) { orderListRowsFontSize = value; }

    // FM envelope text formats, addressed by their index
    std::vector<FMEnvelopeText> getFMEnvelopeTexts() const { return fmEnvelopeTexts; }
    // Replaces the whole list, built-in formats included, so a caller that adds one format passes
    // the present ones along with it. An index kept from before may now name another format or lie
    // past the end.
    void setFMEnvelopeTexts(const std::vector<FMEnvelopeText>& texts) { fmEnvelopeTexts = texts; }

private:
    // The defaults stand here because the constructor sets only the layouts, the shortcuts and the
    // envelope texts. A new number or flag needs its initializer here as well, or it starts with
    // an indeterminate value.
    bool followMode = true;
    std::string workingDirectory;
    int instrumentOpenFormat = 0;
    int bankOpenFormat = 0;
    bool instrumentMask = false;
    bool volumeMask = true;
    bool visibleToolbar = true;
    bool visibleStatusBar = true;
    bool visibleWaveView = true;
    int pasteMode = 0;

    int mainWindowWidth = 930;
    int mainWindowHeight = 780;
    bool mainWindowMaximized = false;
    int mainWindowX = -1;
    int mainWindowY = -1;
    int mainWindowVerticalSplit = -1;
    int instrumentFMWindowWidth = 570;
    int instrumentFMWindowHeight = 750;
    int instrumentSSGWindowWidth = 510;
    int instrumentSSGWindowHeight = 390;
    int instrumentADPCMWindowWidth = 510;
    int instrumentADPCMWindowHeight = 430;
    int instrumentDrumkitWindowWidth = 590;
    int instrumentDrumkitWindowHeight = 430;
    int instrumentDrumkitWindowHorizontalSplit = -1;

    // With the defaults below, both bars are at the top, the main bar first and the sub bar
    // second, with no break before either.
    int mainToolbarPosition = 0;
    int mainToolbarNumber = 0;
    bool hasBreakBeforeMainToolbar = false;
    int mainToolbarX = -1;
    int mainToolbarY = -1;
    int subToolbarPosition = 0;
    int subToolbarNumber = 1;
    bool hasBreakBeforeSubToolbar = false;
    int subToolbarX = -1;
    int subToolbarY = -1;

    // The switches do not share one default: eleven start on and eight off. Code that took a
    // setting missing from a file as false would therefore turn eleven of them off.
    bool warpCursor = true;
    bool warpAcrossOrders = true;
    bool showRowNumberInHex = true;
    bool showPreviousNextOrders = true;
    bool backupModule = true;
    bool dontSelectOnDoubleClick = false;
    bool reverseFMVolumeOrder = true;
    bool moveCursorToRight = false;
    bool retrieveChannelState = false;
    bool enableTranslation = true;
    bool showFMDetuneAsSigned = false;
    bool fill00ToEffectValue = true;
    bool moveCursorByHScroll = true;
    bool overwriteUnusedUnedited = false;
    bool writeOnlyUsedSamples = false;
    bool reflectInstNumChange = false;
    bool fixJammingVolume = true;
    bool muteHiddenTracks = true;
    bool restoreTrackVisibility = false;

    size_t pageJumpLength = 4;
    size_t editableStep = 1;
    bool keyRepetition = true;
    int frameRate = 30;
    int notationSystem = 0;

    // getMappingLayouts refers to this very table, so a change made by setCustomLayout shows
    // through a reference taken earlier. The order of iteration is unspecified; a list shown to
    // the user needs an order of its own.
    std::unordered_map<KeyboardLayout, JamKeyLayout> mappingLayouts;
    KeyboardShortcuts keyboardShortcuts;
    int noteEntryLayout = 1;

    // Both names start empty, which stands for no choice made yet rather than for a device.
    std::string soundAPI;
    std::string soundDevice;
    int realChipInterface = 0;
    int emulator = 1;
    uint32_t sampleRate = 44100;
    size_t bufferLength = 40;

    bool midiEnabled = false;
    std::string midiAPI;
    std::string inputPort;

    int mixerVolumeMaster = 100;
    double mixerVolumeFM = 0.0;
    double mixerVolumeSSG = 0.0;

    std::string patternEditorHeaderFont;
    std::string patternEditorRowsFont;
    std::string orderListHeaderFont;
    std::string orderListRowsFont;
    int patternEditorHeaderFontSize = 10;
    int patternEditorRowsFontSize = 10;
    int orderListHeaderFontSize = 10;
    int orderListRowsFontSize = 10;

    // Order matters, since the formats are found by index: appending keeps existing indexes valid,
    // while inserting or removing shifts those behind.
    std::vector<FMEnvelopeText> fmEnvelopeTexts;
};
