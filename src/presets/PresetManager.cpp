#include "PresetManager.h"
#include "PresetPaths.h"
#include "resources/EmbeddedResources.h"
#include "stateformat/RegularFileRead.h"
#include "stateformat/SafeFileWrite.h"

#include <cstring>

namespace
{
struct ShippedPreset
{
    juce::String fileName, relativePath;
};

// The factory presets of the embedded table, in table order.
std::vector<ShippedPreset> shippedPresets()
{
    std::vector<ShippedPreset> list;
    for (int i = 0; i < EmbeddedResources::resourceCount; ++i)
    {
        if (juce::String (EmbeddedResources::resourceNames[i]).endsWithIgnoreCase ("_qor"))
        {
            const auto fileName = juce::String::fromUTF8 (EmbeddedResources::resourceFileNames[i]);
            list.push_back ({ fileName, "Factory/" + fileName });
        }
    }
    return list;
}

// The file name an embedded preset is installed under.
juce::String installedFileName (const char* resourceName)
{
    juce::String fileName;
    if (const auto* original = EmbeddedResources::getResourceFileName (resourceName))
        fileName = juce::String::fromUTF8 (original).fromLastOccurrenceOf ("/", false, false);

    if (fileName.endsWithIgnoreCase (".qor"))
        return fileName;

    const juce::String name (resourceName);
    const auto stem = name.contains ("_qor") ? name.upToLastOccurrenceOf ("_qor", false, false) : name;
    return stem.replaceCharacter ('_', ' ').trim() + ".qor";
}

// Far more than the fifteen short lines a manifest holds; anything larger was not written here.
constexpr size_t maxManifestBytes = 64 * 1024;

void addManifestLine (juce::StringArray& lines, const char* start, size_t numBytes)
{
    // A line holding a NUL or broken UTF-8 names no file this store wrote; the lines after it
    // still count.
    if (std::memchr (start, 0, numBytes) == nullptr && juce::CharPointer_UTF8::isValidString (start, (int) numBytes))
        lines.add (juce::String::fromUTF8 (start, (int) numBytes));
}

// The manifest's lines, read as bytes from a regular file of bounded size; a line ends at "\n",
// "\r\n" or "\r". Anything else stands for an empty list, which the rewrite then replaces.
juce::StringArray readManifestLines (const juce::File& manifest)
{
    juce::StringArray lines;
    juce::MemoryBlock bytes;
    if (! readRegularFile (manifest, maxManifestBytes, bytes))
        return lines;

    const auto* data = static_cast<const char*> (bytes.getData());
    const auto size = bytes.getSize();
    size_t lineStart = 0;
    for (size_t i = 0; i < size; ++i)
    {
        if (data[i] != '\n' && data[i] != '\r')
            continue;
        addManifestLine (lines, data + lineStart, i - lineStart);
        if (data[i] == '\r' && i + 1 < size && data[i + 1] == '\n')
            ++i;
        lineStart = i + 1;
    }
    if (lineStart < size)
        addManifestLine (lines, data + lineStart, size - lineStart);
    return lines;
}

// The store's own files: a link in a factory file's place is replaced, never written through, and
// never taken for the file.
bool installIfDifferent (const juce::File& target, const char* data, int size)
{
    return (! target.isSymbolicLink() && fileHoldsBytes (target, data, (size_t) size))
        || (writeFileSafely (target, data, (size_t) size, LinkRule::replace) && fileHoldsBytes (target, data, (size_t) size));
}
} // namespace

PresetManager::PresetManager (juce::AudioProcessorValueTreeState& state, const juce::String& productName,
                              const juce::File& applicationDataFolder)
    : valueTreeState (state),
      presetRoot (childFolderOf (applicationDataFolder, "Qorvane/" + productName + "/Presets")),
      factoryDir (childFolderOf (presetRoot, "Factory")),
      userDir (childFolderOf (presetRoot, "User"))
{
    // As where the folder cannot be written: nothing is installed, and the notice shows.
    if (presetRoot == juce::File())
    {
        factoryPresetsUpdateFailed.store (true, std::memory_order_relaxed);
        return;
    }

    // Built inside the processor's constructor: whatever the disk holds, nothing escapes from
    // here, and a failure only raises the notice flag.
    try
    {
        presetRoot.createDirectory();
        factoryDir.createDirectory();
        userDir.createDirectory();

        bool expected = false;
        if (embeddedPresetsWrittenThisProcess.compare_exchange_strong (expected, true))
            installEmbeddedPresets();

        factoryPresetsUpdateFailed.store (! syncShippedPresets(), std::memory_order_relaxed);
    }
    catch (...)
    {
        factoryPresetsUpdateFailed.store (true, std::memory_order_relaxed);
    }
}

PresetManager::~PresetManager() = default;

// A file the store may write or delete: one ".qor" file directly inside the Factory folder.
bool PresetManager::isFactoryPresetFile (const juce::File& file) const
{
    return file.getParentDirectory() == factoryDir && file.getFileName().length() > 4
        && file.hasFileExtension (".qor") && ! file.getFileName().startsWithChar ('.');
}

juce::File PresetManager::factoryFileFor (const juce::String& shippedPath) const
{
    const auto file = factoryDir.getChildFile (normalisePresetRelPath (shippedPath).fromFirstOccurrenceOf ("/", false, false));
    return isFactoryPresetFile (file) ? file : juce::File();
}

// First phase: every embedded factory preset that differs on disk is written. Failures are
// left for the second phase to find.
void PresetManager::installEmbeddedPresets()
{
    if (! factoryDir.isDirectory() && ! factoryDir.createDirectory())
        return;

    for (int i = 0; i < EmbeddedResources::resourceCount; ++i)
    {
        const auto* resourceName = EmbeddedResources::resourceNames[i];
        if (! juce::String (resourceName).endsWithIgnoreCase ("_qor"))
            continue;

        int size = 0;
        const auto* data = EmbeddedResources::findResource (resourceName, size);
        const auto target = factoryDir.getChildFile (installedFileName (resourceName));
        if (data != nullptr && size > 0 && isFactoryPresetFile (target))
            installIfDifferent (target, data, size);
    }
}

// Second phase: verifies every shipped file, deletes the ones a former version shipped and
// records what is installed. False when anything could not be brought up to date.
bool PresetManager::syncShippedPresets()
{
    if (! presetRoot.isDirectory() && ! presetRoot.createDirectory())
        return false;
    if (! presetRoot.hasWriteAccess())
        return false;

    const auto manifest = presetRoot.getChildFile (manifestFileName);
    const auto oldPaths = readManifestLines (manifest);

    int missing = 0, failed = 0;
    juce::StringArray currentPaths;
    for (const auto& shipped : shippedPresets())
    {
        const auto rel = normalisePresetRelPath (shipped.relativePath);
        const auto target = factoryFileFor (rel);
        if (! isShippedPresetPath (rel) || target == juce::File() || ! isInsideFolder (target, presetRoot))
        {
            ++failed;
            continue;
        }
        currentPaths.addIfNotAlreadyThere (rel);

        int size = 0;
        const auto* data = EmbeddedResources::findResource (shipped.fileName.toRawUTF8(), size);
        if (data == nullptr || size <= 0)
            data = EmbeddedResources::findResourceByFileName (shipped.fileName.toRawUTF8(), size);
        if (data == nullptr || size <= 0)
        {
            ++missing;
            continue;
        }

        if (! installIfDifferent (target, data, size))
            ++failed;
    }

    if (missing > 0 || failed > 0 || ! deleteStalePresets (oldPaths, currentPaths))
        return false;

    currentPaths.sortNatural();
    auto text = currentPaths.joinIntoString ("\n");
    if (! currentPaths.isEmpty())
        text << "\n";
    return writeFileSafely (manifest, text.toRawUTF8(), text.getNumBytesAsUTF8(), LinkRule::replace);
}

// Only factory files the manifest lists and this version no longer ships are deleted.
bool PresetManager::deleteStalePresets (const juce::StringArray& oldPaths, const juce::StringArray& currentPaths)
{
    juce::Array<juce::File> currentFiles;
    for (const auto& path : currentPaths)
        currentFiles.add (factoryFileFor (path));

    int staleFailed = 0;
    for (const auto& line : oldPaths)
    {
        const auto rel = normalisePresetRelPath (line);
        if (! isShippedPresetPath (rel) || currentPaths.contains (rel))
            continue;

        const auto file = factoryFileFor (rel);
        if (file == juce::File() || currentFiles.contains (file) || ! isInsideFolder (file, presetRoot))
            continue;
        if (file.existsAsFile() && ! file.deleteFile())
            ++staleFailed;
    }
    return staleFailed == 0;
}
