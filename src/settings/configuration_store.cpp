/*
 * Moves a Configuration to and from an INI file by walking one table. fileLayout() lists the
 * groups, and each scalar entry pairs a key name with two closures, one that reads a field through
 * its getter and one that sets it through its setter. Loading and saving walk the same table, so a
 * plain setting takes one entry there and works in both directions. Lists, prefixed keys and
 * renamed keys do not fit that form and go through a group's readMore and writeMore, which run
 * after its scalar keys while the group is still open.
 */
#include "settings/configuration_store.hpp"

#include <climits>
#include <functional>
#include <vector>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include "settings/settings_file_transaction.hpp"
#include "settings/settings_reading.hpp"

namespace
{
using C = Configuration;

// The fallback for integers out of range. The object is built on the first call and then shared,
// so a key can ask it for a default without building a Configuration of its own.
const Configuration& defaults()
{
    static const Configuration configuration;
    return configuration;
}

// Both ends belong to the range: with {20, 100}, 20 and 100 pass while 19 and 101 do not.
struct Range
{
    int min;
    int max;
    bool contains(int value) const { return min <= value && value <= max; }
};

// Values that the program divides by or indexes with. A settings file is outside input,
// so one of these out of range would otherwise stop the program at start-up or on every
// key press; such a value takes its default instead.
constexpr Range anyValue = {INT_MIN, INT_MAX};
constexpr Range toolbarPositions = {0, 4};     // top, bottom, left, right, floating
constexpr Range frameRates = {20, 100};        // what the configuration dialog offers
constexpr Range notationSystems = {0, 1};      // English, German
constexpr Range keyboardLayouts = {0, 3};      // custom, QWERTY, QWERTZ, AZERTY
constexpr Range realChipKinds = {0, 2};        // none, SCCI, C86CTL
constexpr Range emulatorKinds = {0, 1};        // block core, sample-step core
constexpr Range sampleRates = {8000, 384000};  // what audio devices run at
constexpr Range bufferLengths = {1, 500};      // milliseconds, as the dialog offers

// The length is passed along so that the text is converted whole, even with a zero byte inside,
// rather than up to the first one.
QString toQString(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The counterpart of toQString. Both must stay on UTF-8, or names and paths outside ASCII would
// not survive a save and a load.
std::string toUtf8(const QVariant& stored) { return settingsText(stored).toUtf8().toStdString(); }

/// A key holding one field: how the field is stored and how it is read back.
struct ScalarKey
{
    // Relative to the group that is open when the key is used.
    QString name;
    std::function<QVariant(const Configuration&)> store;
    // Called only when the file holds the key, so it does not have to decide what a missing value
    // means.
    std::function<void(Configuration&, const QVariant&)> restore;
};

// Pointers to member functions, so that a table entry just names a getter and a setter and the
// compiler rejects a pair whose types do not suit the kind of key. The two aliases take their
// types separately because strings come back by value but go in by const reference.
template <typename T>
using Getter = T (C::*)() const;
template <typename T>
using Setter = void (C::*)(T);

// The lambdas copy the two member pointers, so the key depends on nothing from this call
// afterwards. For a value stored as text, toBool takes empty text, 0 and false as false and other
// text as true.
ScalarKey boolKey(const char* name, Getter<bool> get, Setter<bool> set)
{
    return {name, [get](const C& c) { return QVariant((c.*get)()); },
            [set](C& c, const QVariant& value) { (c.*set)(value.toBool()); }};
}

// There is no range here: text that is not a number becomes 0.0 and is handed to the setter.
ScalarKey doubleKey(const char* name, Getter<double> get, Setter<double> set)
{
    return {name, [get](const C& c) { return QVariant((c.*get)()); },
            [set](C& c, const QVariant& value) { (c.*set)(value.toDouble()); }};
}

ScalarKey stringKey(const char* name, Getter<std::string> get, Setter<const std::string&> set)
{
    return {name, [get](const C& c) { return QVariant(toQString((c.*get)())); },
            [set](C& c, const QVariant& value) { (c.*set)(toUtf8(value)); }};
}

/// Every integer is stored as a 32-bit signed number; a value outside its range reads as
/// the field's default.
template <typename T>
ScalarKey integerKey(const char* name, Getter<T> get, Setter<T> set, Range range)
{
    // The cast gives the int, size_t and uint32_t fields one stored type, so that they look alike
    // in the file and one restore function can read them.
    return {name, [get](const C& c) { return QVariant(static_cast<int32_t>((c.*get)())); },
            [get, set, range](C& c, const QVariant& value) {
                // toInt gives 0 for text that is no number or does not fit 32 bits, and the range
                // then decides. The text abc for sampleRate reads as 0, which is below 8000, so
                // the default rate is set, while 48000 lies within the range and is kept. Where
                // the range includes 0, as in emulatorKinds, the same text selects 0.
                const int32_t stored = value.toInt();
                // Checked on the signed number, before the cast to T: -1 for sampleRate fails here
                // and does not reach the setter as a large unsigned number.
                if (range.contains(stored))
                    (c.*set)(static_cast<T>(stored));
                else
                    (c.*set)((defaults().*get)());
            }};
}

// Without a range argument anyValue applies, which lets every 32-bit number through. Leave the
// range out only for a field that the program neither divides by nor indexes with.
ScalarKey intKey(const char* name, Getter<int> get, Setter<int> set, Range range = anyValue)
{
    return integerKey<int>(name, get, set, range);
}

/// Sizes keep their low 32 bits and come back widened with their sign.
ScalarKey sizeKey(const char* name, Getter<size_t> get, Setter<size_t> set, Range range = anyValue)
{
    return integerKey<size_t>(name, get, set, range);
}

// The range has no default here, unlike in intKey and sizeKey, so a rate cannot be listed without
// its limits.
ScalarKey rateKey(const char* name, Getter<uint32_t> get, Setter<uint32_t> set, Range range)
{
    return integerKey<uint32_t>(name, get, set, range);
}

// ---- Keys: shortcuts and the custom note-entry layout

const QString shortcutPrefix = "shortcut_";
// The two prefixes keep shortcuts and jam keys apart from each other and from noteEntryLayout,
// which shares their group. They are part of the file format: under another prefix, saved bindings
// would not be found and the fallbacks would be used.
const QString customLayoutPrefix = "customLayout_";

// Goes by the tables of known actions and jam keys, not by what the file holds, so an entry with
// an unknown name is ignored. Each map is built in full and handed over in one call. The result is
// false because only the configuration changes here, not the file.
bool readKeyBindings(QSettings& settings, C& config)
{
    const KeyboardShortcuts current = config.getKeyboardShortcuts();
    KeyboardShortcuts shortcuts;
    for (const auto& [action, name] : shortcutActionStoredNames()) {
        // The fallback has two steps: the shortcut the configuration holds now, else the built-in
        // one. A file that names only some shortcuts therefore leaves the others as they are.
        const auto present = current.find(action);
        const std::string& fallback =
            present != current.end() ? present->second : defaultKeyboardShortcuts().at(action);
        shortcuts[action] = toUtf8(settings.value(shortcutPrefix + toQString(name), toQString(fallback)));
    }
    config.setKeyboardShortcuts(shortcuts);

    // Every jam key the file does not name takes its QWERTY key, so that the custom layout
    // is complete after the first save and load.
    JamKeyLayout customLayout;
    // Counting through the indices relies on the JamKey values running from 0 to
    // keyboardJamKeyCount - 1 without gaps.
    for (int32_t index = 0; index < keyboardJamKeyCount; ++index) {
        const auto key = static_cast<JamKey>(index);
        const QVariant stored = settings.value(customLayoutPrefix + toQString(jamKeyStoredName(key)),
                                               toQString(builtInKeyText(KeyboardLayout::QWERTY, key)));
        // The layout leads from key text to jam key, the reverse of the file, where the jam key's
        // name forms the key and the text is its value.
        customLayout.emplace(toUtf8(stored), key);
    }
    config.setCustomLayout(customLayout);
    return false;
}

void writeKeyBindings(QSettings& settings, const C& config)
{
    const auto& names = shortcutActionStoredNames();
    for (const auto& [action, text] : config.getKeyboardShortcuts()) {
        // at() throws std::out_of_range for an action without a stored name. saveConfiguration
        // catches that, commits what was set up to then and reports it; the groups after Keys are
        // not written in that save.
        settings.setValue(shortcutPrefix + toQString(names.at(action)), toQString(text));
    }
    // noteEntryLayout, a plain key of this group, is written with the scalar keys.
    for (const auto& [text, key] : config.getCustomLayout()) {
        // Turned round again for the file, so that the reader can look up each jam key by its
        // name. If two texts led to the same jam key, the one written last would stay.
        settings.setValue(customLayoutPrefix + toQString(jamKeyStoredName(key)), toQString(text));
    }
}

// ---- Input: FM envelope text formats

const QString fmEnvelopeTextArray = "fmEnvelopeTextMap";

// Empty pieces are kept and count as 0, as do pieces that are not numbers, so the codes after them
// keep their positions: "3,,x,7" gives 3, 0, 0, 7.
std::vector<FMEnvelopeTextType> parseOrder(const QString& text)
{
    std::vector<FMEnvelopeTextType> order;
    for (const QString& piece : text.split(',', Qt::KeepEmptyParts)) {
        bool isNumber = false;
        const int code = piece.toInt(&isNumber, 10);
        order.push_back(static_cast<FMEnvelopeTextType>(isNumber ? code : 0));
    }
    return order;
}

// Writes the numeric codes in the form parseOrder splits again: 3, 0, 7 becomes "3,0,7". The
// numbers of the enumerators are thus part of the file format, and renumbering them would change
// the meaning of saved orders.
QString orderText(const std::vector<FMEnvelopeTextType>& order)
{
    QStringList codes;
    for (const auto code : order)
        codes << QString::number(static_cast<int32_t>(code));
    return codes.join(',');
}

bool readFMEnvelopeTexts(QSettings& settings, C& config)
{
    // Asked for before the array is opened, since the array's name is looked up from the current
    // group. The loop goes by this count, not by the size that beginReadArray returns.
    const int count = readableArraySize(settings, fmEnvelopeTextArray);
    std::vector<FMEnvelopeText> texts;
    settings.beginReadArray(fmEnvelopeTextArray);
    for (int i = 0; i < count; ++i) {
        // QSettings numbers array entries from 1 in the file, so index 0 reads
        // fmEnvelopeTextMap/1/type and the order beside it.
        settings.setArrayIndex(i);
        texts.push_back({toUtf8(settings.value("type")), parseOrder(settingsText(settings.value("order")))});
    }
    // Has to come before the caller's endGroup: QSettings nests arrays and groups together, and
    // each end call must match the innermost one still open.
    settings.endArray();
    // An empty list would leave nothing to paste with; the present formats stay instead.
    if (!texts.empty()) config.setFMEnvelopeTexts(texts);
    return false;
}

void writeFMEnvelopeTexts(QSettings& settings, const C& config)
{
    const auto texts = config.getFMEnvelopeTexts();
    // No size is given, so QSettings works it out from the highest index set: three formats use
    // indices 0 to 2 and leave a size of 3 at endArray.
    settings.beginWriteArray(fmEnvelopeTextArray);
    for (size_t i = 0; i < texts.size(); ++i) {
        settings.setArrayIndex(static_cast<int>(i));
        settings.setValue("type", toQString(texts[i].name));
        settings.setValue("order", orderText(texts[i].order));
    }
    settings.endArray();
}

// ---- General: keys of older versions

/// "autosetInstrument" said the opposite of instrumentMask, and "showWaveVisual" was the
/// old name of visibleWaveView. Both win over the keys just read; returns whether the
/// file changed.
bool migrateOldGeneralKeys(QSettings& settings, C& config)
{
    bool migrated = false;
    if (settings.contains("autosetInstrument")) {
        // The sense is flipped: a stored true for autosetInstrument becomes false for
        // instrumentMask.
        config.setInstrumentMask(!settings.value("autosetInstrument").toBool());
        // Removal makes the migration a one-time step once the file is committed. Left in place,
        // the old key would win over instrumentMask on every later load and undo what was saved
        // since.
        settings.remove("autosetInstrument");
        migrated = true;
    }
    if (settings.contains("showWaveVisual")) {
        config.setVisibleWaveView(settings.value("showWaveVisual").toBool());
        settings.remove("showWaveVisual");
        migrated = true;
    }
    return migrated;
}

// ---- The file layout

struct Group
{
    QString name;
    // May be empty, as for Input, whose content is handled by the two functions below alone.
    std::vector<ScalarKey> keys;
    /// Keys of the group beyond its scalar keys; the reader returns whether it changed the file.
    bool (*readMore)(QSettings&, C&);
    // Null when there is nothing more to write. General has a reader but no writer, because its
    // old keys are only carried over and removed.
    void (*writeMore)(QSettings&, const C&);
};

// The table is built once, on the first load or save, and later calls return the same vector.
// Group and key names are the file format and must stay as spelled, the lower-case s in
// hasBreakBeforesubToolbar included. A renamed key is no longer found on loading, and its field
// keeps the present value unless a step like migrateOldGeneralKeys carries the old key over.
const std::vector<Group>& fileLayout()
{
    static const std::vector<Group> groups = {
        {"Internal",
         {
             intKey("mainWindowWidth", &C::getMainWindowWidth, &C::setMainWindowWidth),
             intKey("mainWindowHeight", &C::getMainWindowHeight, &C::setMainWindowHeight),
             boolKey("mainWindowMaximized", &C::getMainWindowMaximized, &C::setMainWindowMaximized),
             intKey("mainWindowX", &C::getMainWindowX, &C::setMainWindowX),
             intKey("mainWindowY", &C::getMainWindowY, &C::setMainWindowY),
             intKey("mainWindowVerticalSplit", &C::getMainWindowVerticalSplit, &C::setMainWindowVerticalSplit),
             intKey("instrumentFMWindowWidth", &C::getInstrumentFMWindowWidth, &C::setInstrumentFMWindowWidth),
             intKey("instrumentFMWindowHeight", &C::getInstrumentFMWindowHeight, &C::setInstrumentFMWindowHeight),
             intKey("instrumentSSGWindowWidth", &C::getInstrumentSSGWindowWidth, &C::setInstrumentSSGWindowWidth),
             intKey("instrumentSSGWindowHeight", &C::getInstrumentSSGWindowHeight, &C::setInstrumentSSGWindowHeight),
             intKey("instrumentADPCMWindowWidth", &C::getInstrumentADPCMWindowWidth, &C::setInstrumentADPCMWindowWidth),
             intKey("instrumentADPCMWindowHeight", &C::getInstrumentADPCMWindowHeight,
                    &C::setInstrumentADPCMWindowHeight),
             intKey("instrumentDrumkitWindowWidth", &C::getInstrumentDrumkitWindowWidth,
                    &C::setInstrumentDrumkitWindowWidth),
             intKey("instrumentDrumkitWindowHeight", &C::getInstrumentDrumkitWindowHeight,
                    &C::setInstrumentDrumkitWindowHeight),
             intKey("instrumentDrumkitWindowHorizontalSplit", &C::getInstrumentDrumkitWindowHorizontalSplit,
                    &C::setInstrumentDrumkitWindowHorizontalSplit),
             boolKey("followMode", &C::getFollowMode, &C::setFollowMode),
             stringKey("workingDirectory", &C::getWorkingDirectory, &C::setWorkingDirectory),
             intKey("instrumentOpenFormat", &C::getInstrumentOpenFormat, &C::setInstrumentOpenFormat),
             intKey("bankOpenFormat", &C::getBankOpenFormat, &C::setBankOpenFormat),
             boolKey("instrumentMask", &C::getInstrumentMask, &C::setInstrumentMask),
             boolKey("volumeMask", &C::getVolumeMask, &C::setVolumeMask),
             boolKey("visibleToolbar", &C::getVisibleToolbar, &C::setVisibleToolbar),
             boolKey("visibleStatusBar", &C::getVisibleStatusBar, &C::setVisibleStatusBar),
             boolKey("visibleWaveView", &C::getVisibleWaveView, &C::setVisibleWaveView),
             intKey("pasteMode", &C::getPasteMode, &C::setPasteMode),
             intKey("mainToolbarPosition", &C::getMainToolbarPosition, &C::setMainToolbarPosition, toolbarPositions),
             intKey("mainToolbarNumber", &C::getMainToolbarNumber, &C::setMainToolbarNumber),
             boolKey("hasBreakBeforeMainToolbar", &C::getHasBreakBeforeMainToolbar, &C::setHasBreakBeforeMainToolbar),
             intKey("mainToolbarX", &C::getMainToolbarX, &C::setMainToolbarX),
             intKey("mainToolbarY", &C::getMainToolbarY, &C::setMainToolbarY),
             intKey("subToolbarPosition", &C::getSubToolbarPosition, &C::setSubToolbarPosition, toolbarPositions),
             intKey("subToolbarNumber", &C::getSubToolbarNumber, &C::setSubToolbarNumber),
             boolKey("hasBreakBeforesubToolbar", &C::getHasBreakBeforeSubToolbar, &C::setHasBreakBeforeSubToolbar),
             intKey("subToolbarX", &C::getSubToolbarX, &C::setSubToolbarX),
             intKey("subToolbarY", &C::getSubToolbarY, &C::setSubToolbarY),
         },
         nullptr,
         nullptr},
        {"General",
         {
             boolKey("warpCursor", &C::getWarpCursor, &C::setWarpCursor),
             boolKey("warpAcrossOrders", &C::getWarpAcrossOrders, &C::setWarpAcrossOrders),
             boolKey("showRowNumberInHex", &C::getShowRowNumberInHex, &C::setShowRowNumberInHex),
             boolKey("showPreviousNextOrders", &C::getShowPreviousNextOrders, &C::setShowPreviousNextOrders),
             boolKey("backupModule", &C::getBackupModule, &C::setBackupModule),
             boolKey("dontSelectOnDoubleClick", &C::getDontSelectOnDoubleClick, &C::setDontSelectOnDoubleClick),
             boolKey("reverseFMVolumeOrder", &C::getReverseFMVolumeOrder, &C::setReverseFMVolumeOrder),
             boolKey("moveCursorToRight", &C::getMoveCursorToRight, &C::setMoveCursorToRight),
             boolKey("retrieveChannelState", &C::getRetrieveChannelState, &C::setRetrieveChannelState),
             boolKey("enableTranslation", &C::getEnableTranslation, &C::setEnableTranslation),
             boolKey("showFMDetuneAsSigned", &C::getShowFMDetuneAsSigned, &C::setShowFMDetuneAsSigned),
             boolKey("fill00ToEffectValue", &C::getFill00ToEffectValue, &C::setFill00ToEffectValue),
             boolKey("moveCursorByHScroll", &C::getMoveCursorByHScroll, &C::setMoveCursorByHScroll),
             boolKey("overwriteUnusedUnedited", &C::getOverwriteUnusedUnedited, &C::setOverwriteUnusedUnedited),
             boolKey("writeOnlyUsedSamples", &C::getWriteOnlyUsedSamples, &C::setWriteOnlyUsedSamples),
             boolKey("reflectInstNumChange", &C::getReflectInstNumChange, &C::setReflectInstNumChange),
             boolKey("fixJammingVolume", &C::getFixJammingVolume, &C::setFixJammingVolume),
             boolKey("muteHiddenTracks", &C::getMuteHiddenTracks, &C::setMuteHiddenTracks),
             boolKey("restoreTrackVisibility", &C::getRestoreTrackVisibility, &C::setRestoreTrackVisibility),
         },
         migrateOldGeneralKeys,
         nullptr},
        {"Editing",
         {
             sizeKey("pageJumpLength", &C::getPageJumpLength, &C::setPageJumpLength),
             sizeKey("editableStep", &C::getEditableStep, &C::setEditableStep),
             boolKey("keyRepetition", &C::getKeyRepetition, &C::setKeyRepetition),
         },
         nullptr,
         nullptr},
        {"WaveView",
         {
             intKey("frameRate", &C::getFrameRate, &C::setFrameRate, frameRates),
         },
         nullptr,
         nullptr},
        {"NoteNames",
         {
             intKey("notationSystem", &C::getNotationSystem, &C::setNotationSystem, notationSystems),
         },
         nullptr,
         nullptr},
        {"Keys",
         {
             intKey("noteEntryLayout", &C::getNoteEntryLayout, &C::setNoteEntryLayout, keyboardLayouts),
         },
         readKeyBindings,
         writeKeyBindings},
        {"Sound",
         {
             stringKey("soundAPI", &C::getSoundAPI, &C::setSoundAPI),
             stringKey("soundDevice", &C::getSoundDevice, &C::setSoundDevice),
             intKey("realChipInterface", &C::getRealChipInterface, &C::setRealChipInterface, realChipKinds),
             intKey("emulator", &C::getEmulator, &C::setEmulator, emulatorKinds),
             rateKey("sampleRate", &C::getSampleRate, &C::setSampleRate, sampleRates),
             sizeKey("bufferLength", &C::getBufferLength, &C::setBufferLength, bufferLengths),
         },
         nullptr,
         nullptr},
        {"Midi",
         {
             boolKey("midiEnabled", &C::getMidiEnabled, &C::setMidiEnabled),
             stringKey("midiAPI", &C::getMidiAPI, &C::setMidiAPI),
             stringKey("inputPort", &C::getInputPort, &C::setInputPort),
         },
         nullptr,
         nullptr},
        {"Mixer",
         {
             intKey("mixerVolumeMaster", &C::getMixerVolumeMaster, &C::setMixerVolumeMaster),
             doubleKey("mixerVolumeFM", &C::getMixerVolumeFM, &C::setMixerVolumeFM),
             doubleKey("mixerVolumeSSG", &C::getMixerVolumeSSG, &C::setMixerVolumeSSG),
         },
         nullptr,
         nullptr},
        {"Input", {}, readFMEnvelopeTexts, writeFMEnvelopeTexts},
        {"Appearance",
         {
             stringKey("patternEditorHeaderFont", &C::getPatternEditorHeaderFont, &C::setPatternEditorHeaderFont),
             intKey("patternEditorHeaderFontSize", &C::getPatternEditorHeaderFontSize,
                    &C::setPatternEditorHeaderFontSize),
             stringKey("patternEditorRowsFont", &C::getPatternEditorRowsFont, &C::setPatternEditorRowsFont),
             intKey("patternEditorRowsFontSize", &C::getPatternEditorRowsFontSize, &C::setPatternEditorRowsFontSize),
             stringKey("orderListHeaderFont", &C::getOrderListHeaderFont, &C::setOrderListHeaderFont),
             intKey("orderListHeaderFontSize", &C::getOrderListHeaderFontSize, &C::setOrderListHeaderFontSize),
             stringKey("orderListRowsFont", &C::getOrderListRowsFont, &C::setOrderListRowsFont),
             intKey("orderListRowsFontSize", &C::getOrderListRowsFontSize, &C::setOrderListRowsFontSize),
         },
         nullptr,
         nullptr},
    };
    return groups;
}
}  // namespace

// Looks for the file, takes hold of the configuration, secures a damaged file, reads the groups
// and only then writes back if there is reason to. The checks that can refuse come before the
// first setter runs, so a refusal leaves the configuration as it was.
bool ConfigurationStore::loadConfiguration(std::weak_ptr<Configuration> configuration, QString* failure,
                                           QString* damage)
{
    try {
        const QString path = SettingsFileTransaction::userFilePath("HalvorQuintet");
        // Comes before the other checks, so a first launch is not reported as a failure even if
        // the configuration is gone as well.
        if (!QFileInfo::exists(path)) return false;
        // The shared pointer keeps the configuration alive until the load ends, even if its owner
        // lets go of it meanwhile.
        const auto config = configuration.lock();
        if (!config) return reportSettingsFailure(failure, "The configuration is gone");

        SettingsFileTransaction file(path);
        // Has to happen before reading, because the damaged file is replaced further down; when it
        // cannot be kept, nothing is read from it.
        if (!keepDamagedSettingsFile(file, failure)) return false;
        QSettings& settings = file.settings();
        bool fileChanged = false;
        for (const Group& group : fileLayout()) {
            settings.beginGroup(group.name);
            for (const ScalarKey& key : group.keys) {
                // The contains test is what preserves present values: value() on a missing key
                // gives an invalid QVariant, which a number or flag would read as 0 or false.
                if (settings.contains(key.name)) key.restore(*config, settings.value(key.name));
            }
            // Runs after the scalar keys so that a migrated old key wins over its newer name. The
            // reader is called whatever fileChanged already holds, so an earlier change does not
            // keep a later group from being read.
            if (group.readMore && group.readMore(settings, *config)) fileChanged = true;
            settings.endGroup();
        }
        // At most one of the two branches runs. An undamaged file is committed only if a reader
        // changed it, so an ordinary load ends without a write.
        if (!file.damage().isEmpty()) {
            replaceDamagedSettingsFile(file, damage);
        } else if (fileChanged) {
            // A file that cannot be rewritten keeps its old keys and is migrated again next time.
            file.commit();
        }
        return true;
    } catch (const std::exception& e) {
        return reportSettingsFailure(failure, QString::fromUtf8(e.what()));
    } catch (...) {
        // An exception of another type carries no text that could be read here, so the report goes
        // out with an empty one.
        return reportSettingsFailure(failure, QString());
    }
}

// Two nested try blocks separate two kinds of trouble. A std::exception while keys are being set
// still leads to the commit, whereas one from opening or committing the file ends the save at
// once. An exception of another type also passes the inner handler and skips the commit.
bool ConfigurationStore::saveConfiguration(std::weak_ptr<Configuration> configuration, QString* failure)
{
    try {
        const auto config = configuration.lock();
        if (!config) return reportSettingsFailure(failure, "The configuration is gone");

        SettingsFileTransaction file(SettingsFileTransaction::userFilePath("HalvorQuintet"));
        QSettings& settings = file.settings();
        // Filled when setting the keys stops early and looked at again after the commit, so a save
        // that stopped partway is stored and still reports failure.
        QString stop;
        try {
            for (const Group& group : fileLayout()) {
                settings.beginGroup(group.name);
                for (const ScalarKey& key : group.keys)
                    settings.setValue(key.name, key.store(*config));
                if (group.writeMore) group.writeMore(settings, *config);
                // Not reached when an exception leaves the loop, which is why settings.group() in
                // the handler can still name the group, for example Keys for a shortcut without a
                // stored name.
                settings.endGroup();
            }
        } catch (const std::exception& e) {
            // What was set so far is still worth keeping.
            stop = QString("Writing stopped in group %1: %2").arg(settings.group(), QString::fromUtf8(e.what()));
        }
        // Comes before stop is looked at: if both went wrong, the report is about the commit and
        // the text in stop is dropped.
        if (!file.commit()) return reportSettingsFailure(failure, file.errorString());
        return stop.isEmpty() || reportSettingsFailure(failure, stop);
    } catch (const std::exception& e) {
        return reportSettingsFailure(failure, QString::fromUtf8(e.what()));
    } catch (...) {
        return reportSettingsFailure(failure, QString());
    }
}
