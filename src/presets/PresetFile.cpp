/*
 * Turns preset keys into files, preset files into parameter state, and the live state back into a
 * user preset. Loading runs from a bounded read through text checks, parsing and validation to a
 * cleaned tree, and only a tree that passed every step replaces the live state. Saving works on a
 * copy of the state and goes through a temporary file. Both directions drop the "isStateA"
 * property, so it neither enters a preset nor comes from one.
 */
#include "PresetFile.h"
#include "PresetManager.h"
#include "PresetPaths.h"
#include "UserPresetSave.h"
#include "stateformat/ParameterIds.h"
#include "stateformat/RegularFileRead.h"
#include "stateformat/SafeFileWrite.h"
#include "stateformat/StateDecoding.h"
#include "stateformat/StateValidation.h"

namespace
{
constexpr int maxPresetNesting = 8;

// On a case-sensitive file system, a key typed in other letter case still finds its file:
// each path component that does not exist as written is matched ignoring case.
juce::File findIgnoringCase (const juce::File& root, const juce::String& relativePath)
{
    // The path as written wins, so with both "Bass.qor" and "bass.qor" on disk each key reaches
    // its own file.
    const auto exact = childFileExactly (root, relativePath);
    if (exact.exists())
        return exact;

    auto current = root;
    const auto components = juce::StringArray::fromTokens (relativePath, "/", {});
    for (int i = 0; i < components.size(); ++i)
    {
        auto next = childFileExactly (current, components[i]);
        if (! next.exists())
        {
            auto children = current.findChildFiles (juce::File::findFilesAndDirectories, false, "*");
            // Several names may match when case is ignored, and the directory listing promises no
            // order; sorting makes the pick repeatable.
            children.sort();
            const auto match = std::find_if (children.begin(), children.end(), [&] (const juce::File& f)
                                             { return f.getFileName().equalsIgnoreCase (components[i]); });
            // Nothing matches at this level, so the rest is appended as typed to the folders found
            // so far. With a folder "User" on disk, "user/New.qor" gives "User/New.qor", a path
            // that does not exist but is still usable by the caller.
            if (match == children.end())
                return childFileExactly (current, components.joinIntoString ("/", i));
            next = *match;
        }
        current = next;
    }
    return current;
}
} // namespace

// Searches depth first and stops at the first hit. An element of another type with the same id
// does not count, but its children are still searched.
bool findParamChild (const juce::ValueTree& tree, const juce::String& parameterId)
{
    for (const auto& child : tree)
    {
        if (child.hasType ("PARAM") && child.getProperty ("id").toString() == parameterId)
            return true;
        if (findParamChild (child, parameterId))
            return true;
    }
    return false;
}

std::unique_ptr<juce::XmlElement> readPresetXml (const juce::File& file)
{
    juce::MemoryBlock bytes;
    if (! readRegularFile (file, (size_t) maxPresetFileBytes, bytes))
        return nullptr;

    // Decoding comes first so that the structure checks see the very text the parser gets.
    const auto text = juce::String::createStringFromData (bytes.getData(), (int) bytes.getSize());
    if (! StateDecoding::hasPlainShallowStructure (text, maxPresetNesting) || StateDecoding::hasInnerProcessingInstruction (text))
        return nullptr;

    // Parsed from text, so the parser has no source to read other files from.
    juce::XmlDocument document (text);
    // Null when the text is not well-formed XML, which callers treat like a refused file.
    return document.getDocumentElement();
}

juce::File PresetManager::resolvePresetFile (const juce::String& key) const
{
    return resolve (key, findIgnoringCase);
}

juce::File PresetManager::resolvePresetFileExactly (const juce::String& key) const
{
    return resolve (key, childFileExactly);
}

// Shared by both public lookups, which differ only in the finder passed in. An empty File means
// the key was refused; any other result may still name a file that does not exist, so callers test
// for that themselves.
juce::File PresetManager::resolve (const juce::String& key, FileFinder find) const
{
    auto text = key.trim().replaceCharacter ('\\', '/');
    // "Bass.qor" and "Bass" name the same preset; without this the suffix added below would give
    // "Bass.qor.qor".
    if (text.endsWithIgnoreCase (".qor"))
        text = text.dropLastCharacters (4).trim();
    text = normalisePresetRelPath (text);

    // Any ".." refuses the key, even inside a name such as "a..b", and a colon keeps drive letters
    // out.
    if (presetRoot == juce::File() || text.isEmpty() || text.contains ("..") || text.containsChar (':'))
        return {};

    const auto fileName = text + ".qor";
    // A bare "Bass" means "User/Bass.qor" when that file exists, and otherwise "Bass.qor" directly
    // in the presets folder.
    if (! text.containsChar ('/'))
    {
        const auto user = find (userDir, fileName);
        if (user.existsAsFile() && isInsideFolder (user, userDir))
            return user;
    }

    const auto file = find (presetRoot, fileName);
    return isInsideFolder (file, presetRoot) ? file : juce::File();
}

bool PresetManager::loadPresetFile (const juce::File& file)
{
    // Everything that can refuse the file happens before replaceState, so a failed load leaves the
    // current state as it was.
    auto tree = readPresetTree (file);
    if (! tree.isValid())
        return false;

    // Loading a preset never changes bypass.
    if (auto* bypass = valueTreeState.getParameter (ParamIds::bypassOn))
        setParamChildValue (tree, ParamIds::bypassOn, bypass->convertFrom0to1 (bypass->getValue()));

    valueTreeState.replaceState (tree);
    return true;
}

juce::ValueTree PresetManager::readPresetTree (const juce::File& file) const noexcept
{
    if (file == juce::File() || ! file.existsAsFile())
        return {};

    // A file is refused, never thrown at the caller: whatever a reader still throws refuses it too.
    try
    {
        // The document is validated as XML before a tree is built from it; each refusal gives an
        // invalid tree.
        const auto xml = readPresetXml (file);
        if (xml == nullptr || ! validateStateXml (*xml, valueTreeState))
            return {};

        auto tree = treeFromOutsideXml (*xml);
        if (! tree.isValid())
            return {};

        tree.removeProperty ("isStateA", nullptr);
        // A preset lacking these two parameters gets their defaults instead of leaving them out.
        // They are added before the tree is sanitised, so they pass through the same step as
        // values from the file.
        ensureParamChild (tree, ParamIds::inputHpf);
        ensureParamChild (tree, ParamIds::inputLpf);
        if (! sanitiseParamTree (tree, valueTreeState, { "Oversampling" }))
            return {};
        return tree;
    }
    catch (const std::exception&)
    {
        return {};
    }
}

void PresetManager::ensureParamChild (juce::ValueTree& tree, const juce::String& parameterId) const
{
    if (findParamChild (tree, parameterId))
        return;

    // An id the processor does not have adds nothing.
    if (auto* parameter = valueTreeState.getParameter (parameterId))
    {
        juce::ValueTree child ("PARAM");
        child.setProperty ("id", parameterId, nullptr);
        // getDefaultValue is normalised to 0..1 while the tree stores real values; on a linear 0
        // to 10 range a default of 0.5 is written as 5.
        child.setProperty ("value", (double) parameter->convertFrom0to1 (parameter->getDefaultValue()), nullptr);
        tree.appendChild (child, nullptr);
    }
}

// Checks run from folder to target to access before the state is copied, so each early return
// leaves an existing preset untouched. The caller's savedKey is set only on full success.
PresetSaveError writeUserPresetFile (PresetManager& store, const juce::String& cleanName, juce::String& savedKey)
{
    if (store.userDir == juce::File())
        return PresetSaveError::folderUnavailable;

    const auto target = userPresetTarget (store, cleanName);
    if (target == juce::File() || ! isInsideFolder (target, store.userDir))
        return PresetSaveError::invalidTarget;

    const auto parent = target.getParentDirectory();
    if (! parent.isDirectory() && ! parent.createDirectory())
        return PresetSaveError::folderUnavailable;

    // Overwriting needs access to the file itself, while a new preset needs it on the folder.
    const auto accessTested = target.existsAsFile() ? target : parent;
    if (! accessTested.hasWriteAccess())
        return PresetSaveError::noWriteAccess;

    // copyState returns a separate tree, so removing the property does not touch the live state.
    auto state = store.valueTreeState.copyState();
    state.removeProperty ("isStateA", nullptr);
    const auto xml = state.isValid() ? state.createXml() : nullptr;
    if (xml == nullptr)
        return PresetSaveError::stateUnavailable;

    switch (writeThroughTemporaryFile (target, [&] (juce::OutputStream& out) { xml->writeTo (out); return true; }).result)
    {
        case TemporaryWriteResult::cannotOpen:  return PresetSaveError::cannotOpenTemporary;
        case TemporaryWriteResult::writeFailed: return PresetSaveError::writeFailed;
        case TemporaryWriteResult::moveFailed:  return PresetSaveError::replaceFailed;
        case TemporaryWriteResult::written:     break;
    }

    // A reported success is still checked on disk: a missing or empty file counts as a failed
    // replacement.
    if (! target.existsAsFile() || target.getSize() < 1)
        return PresetSaveError::replaceFailed;

    savedKey = "User/" + cleanName;
    return PresetSaveError::saved;
}
