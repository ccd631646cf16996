// processBlock must not allocate once prepared. This program replaces the global allocation
// functions (operator new and the C allocator) with counting ones that count only on a thread
// that is inside processBlock.
#include "presets/PresetManager.h"
#include "processor/KavroAudioProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <random>

// glibc's own entry points, declared by hand. The replacements below must call these and not
// malloc, which would lead back into themselves. They tie this program to glibc.
extern "C"
{
void* __libc_malloc (size_t);
void* __libc_calloc (size_t, size_t);
void* __libc_realloc (void*, size_t);
void* __libc_memalign (size_t, size_t);
void __libc_free (void*);
}

namespace
{
// One flag per thread, so work on other threads during a block is not counted. Its constant
// initialiser lets malloc read it before any constructor has run.
thread_local bool insideProcessBlock = false;
// Shared by all threads and reset before each measured stretch, so a count holds only for the
// stretch just finished.
std::atomic<int> allocations { 0 };

// Runs inside malloc itself, so it must not allocate: anything here that did would call back into
// this function without end.
void noteAllocation() noexcept
{
    if (insideProcessBlock)
        ++allocations;
}

// The shared body of the throwing operator new forms. It calls glibc directly and not the malloc
// below, so one new counts once and not twice.
void* allocate (size_t size)
{
    noteAllocation();
    // operator new must return a non-null pointer even for size 0, while malloc may return null
    // for it, so a request for 0 bytes becomes 1.
    if (auto* p = __libc_malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

// The same contract for over-aligned types. glibc lets memory from memalign go back through its
// ordinary free, which is why the aligned deletes below need no function of their own.
void* allocateAligned (size_t size, std::align_val_t alignment)
{
    noteAllocation();
    if (auto* p = __libc_memalign ((size_t) alignment, size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
} // namespace

// Definitions in the program take the place of the C library's, so calls from JUCE and the
// standard library land here as well. Each call is counted before its result is known: a failed
// request or a realloc that stays in place still counts, since either one enters the allocator.
extern "C"
{
void* malloc (size_t size) { noteAllocation(); return __libc_malloc (size); }
void* calloc (size_t count, size_t size) { noteAllocation(); return __libc_calloc (count, size); }
void* realloc (void* p, size_t size) { noteAllocation(); return __libc_realloc (p, size); }
void* memalign (size_t alignment, size_t size) { noteAllocation(); return __libc_memalign (alignment, size); }
void* aligned_alloc (size_t alignment, size_t size) { noteAllocation(); return __libc_memalign (alignment, size); }
// Unlike its neighbours this reports failure through its return value, 0 or ENOMEM, and hands the
// block back through p.
int posix_memalign (void** p, size_t alignment, size_t size)
{
    noteAllocation();
    *p = __libc_memalign (alignment, size);
    return *p != nullptr ? 0 : ENOMEM;
}
// Releases are passed on without being counted, so the tests speak about allocations only.
void free (void* p) { __libc_free (p); }
}

// The plain and array forms share one body and throw std::bad_alloc when memory runs out.
void* operator new (size_t size) { return allocate (size); }
void* operator new[] (size_t size) { return allocate (size); }
// The nothrow forms cannot use allocate, which throws: from a noexcept function that would end the
// program. They return null on failure instead.
void* operator new (size_t size, const std::nothrow_t&) noexcept { noteAllocation(); return __libc_malloc (size); }
void* operator new[] (size_t size, const std::nothrow_t&) noexcept { noteAllocation(); return __libc_malloc (size); }
void* operator new (size_t size, std::align_val_t alignment) { return allocateAligned (size, alignment); }
void* operator new[] (size_t size, std::align_val_t alignment) { return allocateAligned (size, alignment); }
// Every form of delete ends in the same glibc call, because each form of new takes its memory from
// __libc_malloc or __libc_memalign. The size and alignment arguments are not needed. A new form of
// operator new has to keep to these sources.
void operator delete (void* p) noexcept { __libc_free (p); }
void operator delete[] (void* p) noexcept { __libc_free (p); }
void operator delete (void* p, size_t) noexcept { __libc_free (p); }
void operator delete[] (void* p, size_t) noexcept { __libc_free (p); }
void operator delete (void* p, std::align_val_t) noexcept { __libc_free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { __libc_free (p); }
void operator delete (void* p, size_t, std::align_val_t) noexcept { __libc_free (p); }
void operator delete[] (void* p, size_t, std::align_val_t) noexcept { __libc_free (p); }

namespace
{
// Returns the number of allocations made by one processBlock call on this thread. The MIDI buffer
// is built and the counter cleared before the flag goes up, so only processBlock lies within the
// counted stretch.
int processCounting (KavroAudioProcessor& p, juce::AudioBuffer<float>& buffer)
{
    juce::MidiBuffer midi;
    allocations = 0;
    insideProcessBlock = true;
    p.processBlock (buffer, midi);
    insideProcessBlock = false;
    return allocations.load();
}

// Changes the processor between blocks, outside the counted stretch. Each parameter has a 30%
// chance of a new normalised value, so one block may see several changes at once.
void setRandomly (KavroAudioProcessor& p, std::mt19937& random)
{
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    for (auto* parameter : p.getParameters())
        if (unit (random) < 0.3f)
            parameter->setValueNotifyingHost (unit (random));
    // These are plain members and not parameters, so the loop above does not reach them: optionOne
    // takes 0 to 2 and svTptOff 0 or 1. In about one block in ten stateJustApplied is raised as
    // well, so that its fade is measured too.
    p.optionOne = (int) (random() % 3);
    p.svTptOff = (int) (random() % 2);
    if (random() % 10 == 0)
        p.stateJustApplied = true;
}
} // namespace

// Proves that the counting works. Without this check, a count of 0 in the other tests could simply
// mean that the replacements were never linked in.
TEST (NoAllocation, CountingSeesNewAndMalloc)
{
    allocations = 0;
    insideProcessBlock = true;
    // The object itself and its sample storage may come from separate allocations, and their
    // number is JUCE's business, so only a lower bound of 1 is checked.
    auto* object = new juce::AudioBuffer<float> (2, 64);
    insideProcessBlock = false;
    EXPECT_GE (allocations.load(), 1);
    delete object;

    allocations = 0;
    insideProcessBlock = true;
    // The volatile pointer stops the optimiser from removing a malloc whose block is never used,
    // which would leave the count at 0.
    void* volatile block = std::malloc (64);
    insideProcessBlock = false;
    EXPECT_EQ (allocations.load(), 1);
    std::free (block);
}

// Runs 400 blocks of changing length and settings through one prepared processor per layout. The
// processor is kept for the whole run, so an allocation that needs some history to appear can
// still be caught.
TEST (NoAllocation, ProcessBlockNeverAllocatesOncePrepared)
{
    for (const auto& set : { juce::AudioChannelSet::stereo(), juce::AudioChannelSet::mono() })
    {
        KavroAudioProcessor p;
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (set);
        layout.outputBuses.add (set);
        // The layout is set before prepareToPlay, so that the preparation already sees the right
        // channel count.
        ASSERT_TRUE (p.setBusesLayout (layout));
        p.prepareToPlay (48000.0, 1024);

        std::mt19937 random (5);
        std::uniform_real_distribution<float> sample (-1.5f, 1.5f);
        juce::AudioBuffer<float> buffer (set.size(), 40000);

        for (int block = 0; block < 400; ++block)
        {
            setRandomly (p, random);
            // Blocks 99, 199, 299 and 399 have 40000 samples, far beyond the 1024 announced to
            // prepareToPlay; the others have 1 to 1024. A host that breaks its promise must not
            // cause an allocation either.
            const auto length = block % 100 == 99 ? 40000 : 1 + (int) (random() % 1024);
            // The last argument keeps the existing storage when the new size fits, and the buffer
            // was created at the largest length used.
            buffer.setSize (set.size(), length, false, false, true);
            for (int c = 0; c < set.size(); ++c)
                for (int i = 0; i < length; ++i)
                    buffer.setSample (c, i, sample (random));

            ASSERT_EQ (processCounting (p, buffer), 0) << "block " << block << " of " << length;
        }
    }
}

// A rate the engine cannot render at leaves it unprepared: its silent blocks allocate nothing
// either, and neither do the blocks after a preparation with a usable rate.
TEST (NoAllocation, BlocksAfterAnUnusableRateNeverAllocate)
{
    for (double rate : { 0.0, std::numeric_limits<double>::quiet_NaN() })
    {
        KavroAudioProcessor p;
        std::mt19937 random (21);
        std::uniform_real_distribution<float> sample (-1.5f, 1.5f);
        juce::AudioBuffer<float> buffer (2, 512);

        // The same processor is prepared twice: 20 blocks after the unusable rate, then 20 after
        // 48000 Hz. The second round shows that a later preparation still reserves everything it
        // needs.
        for (double preparedRate : { rate, 48000.0 })
        {
            p.prepareToPlay (preparedRate, 512);
            for (int block = 0; block < 20; ++block)
            {
                setRandomly (p, random);
                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < 512; ++i)
                        buffer.setSample (c, i, sample (random));
                ASSERT_EQ (processCounting (p, buffer), 0) << "prepared at " << preparedRate << ", block " << block;
            }
        }
    }
}

// Hosts automate from their audio thread: the parameter listeners run there too, between and
// around the blocks.
TEST (NoAllocation, AutomationOnTheAudioThreadNeverAllocates)
{
    // processCounting raises the flag only around processBlock, so this test handles the flag
    // itself and includes the parameter changes in the counted stretch.
    KavroAudioProcessor p;
    p.prepareToPlay (48000.0, 512);
    std::mt19937 random (13);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    auto& parameters = p.getParameters();

    for (int block = 0; block < 300; ++block)
    {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 512; ++i)
                buffer.setSample (c, i, unit (random) - 0.5f);

        allocations = 0;
        insideProcessBlock = true;
        for (int change = 0; change < 4; ++change)
        {
            // The cast keeps the modulo unsigned and so the index within range. The four picks are
            // independent, and the same parameter may change twice before a block.
            auto* parameter = parameters[(int) (random() % (unsigned) parameters.size())];
            // JUCE expects each gesture to be begun and ended in pairs, and both calls reach the
            // listeners, so they belong in the measurement along with the value change.
            parameter->beginChangeGesture();
            parameter->setValueNotifyingHost (unit (random));
            parameter->endChangeGesture();
        }
        p.processBlock (buffer, midi);
        insideProcessBlock = false;
        ASSERT_EQ (allocations.load(), 0) << "block " << block;
    }
}

TEST (NoAllocation, EveryStageOnAtEveryRateAndBlockSize)
{
    // Every character stage on, in each mode, with gains, ceiling, release, filters and the mode
    // itself moving between blocks of 1 to 8192 samples.
    for (double rate : { 11025.0, 48000.0, 192000.0 })
        for (float mode : { 0.0f, 1.0f })
        {
            // A new processor for each rate and mode, so no case benefits from memory reserved
            // during an earlier one.
            KavroAudioProcessor p;
            p.prepareToPlay (rate, 8192);
            for (auto* id : { ParamIds::warm, ParamIds::clara, ParamIds::trafo, ParamIds::tube, ParamIds::grit, ParamIds::fx })
                p.apvts.getParameter (id)->setValueNotifyingHost (1.0f);
            p.apvts.getParameter (ParamIds::mode)->setValueNotifyingHost (mode);

            std::mt19937 random (9);
            std::uniform_real_distribution<float> unit (0.0f, 1.0f);
            juce::AudioBuffer<float> buffer (2, 8192);
            // Lengths rise to the prepared maximum of 8192 and then fall back to 333 and 1, so
            // shrinking after a full block is covered as well as growing.
            for (int length : { 1, 2, 7, 64, 511, 512, 4096, 8192, 333, 1 })
            {
                for (auto* id : { ParamIds::inGainDb, ParamIds::clampCeilDb, ParamIds::releaseMs, ParamIds::inputHpf, ParamIds::inputLpf })
                    p.apvts.getParameter (id)->setValueNotifyingHost (unit (random));
                // The mode flips here, from 0 to 1 or from 1 to 0. The blocks of 4096, 8192, 333
                // and 1 therefore run with the other mode as their target, the change itself
                // included.
                if (length == 4096)
                    p.apvts.getParameter (ParamIds::mode)->setValueNotifyingHost (1.0f - mode);
                buffer.setSize (2, length, false, false, true);
                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < length; ++i)
                        buffer.setSample (c, i, 2.0f * unit (random) - 1.0f);

                ASSERT_EQ (processCounting (p, buffer), 0) << rate << " Hz, mode " << mode << ", block of " << length;
            }
        }
}

namespace
{
// Finite and not subnormal: what every output sample of the chain must be.
bool isCleanSample (float x) noexcept
{
    // min() is the smallest normal float, about 1.18e-38, so 1e-39 fails while an exact zero
    // passes through its own test.
    return std::isfinite (x) && (x == 0.0f || std::abs (x) >= std::numeric_limits<float>::min());
}

// Moves what a host automates while a preset plays: gains, ceiling, release, filters, limiter,
// linking and now and then the mode and the editor's knee option. The stage switches stay as
// the preset set them.
void automate (KavroAudioProcessor& p, std::mt19937& random)
{
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    for (auto* id : { ParamIds::inGainDb, ParamIds::outGainDb, ParamIds::clampCeilDb, ParamIds::releaseMs,
                      ParamIds::inputHpf, ParamIds::inputLpf, ParamIds::safeLimiterMode, ParamIds::clampLinkMode })
        if (unit (random) < 0.5f)
            p.apvts.getParameter (id)->setValueNotifyingHost (unit (random));
    // The mode jumps between its two end values and takes no value in between, unlike the
    // parameters above.
    if (unit (random) < 0.2f)
        p.apvts.getParameter (ParamIds::mode)->setValueNotifyingHost (unit (random) < 0.5f ? 0.0f : 1.0f);
    if (unit (random) < 0.1f)
        p.optionOne = (int) (random() % 3);
}

// A block of noise at a random level: silence, quiet, ordinary or far above full scale.
void fillBlock (juce::AudioBuffer<float>& buffer, std::mt19937& random)
{
    std::uniform_real_distribution<float> unit (-1.0f, 1.0f);
    // The top level of 8 is about 18 dB above full scale. A silent block after a loud one lets the
    // chain ring out, which is where subnormal values would tend to appear.
    const float levels[] { 0.0f, 0.001f, 0.5f, 1.0f, 8.0f };
    const auto level = levels[random() % std::size (levels)];
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (c, i, level * unit (random));
}
} // namespace

TEST (NoAllocation, EveryFactoryPresetUnderAutomationStaysCleanAtEveryRate)
{
    // The processor's own store has put the factory presets in place under the test's home.
    KavroAudioProcessor probe;
    // Used only to find the factory directory; each case below loads its preset through a manager
    // bound to its own processor.
    const PresetManager store (probe.apvts, "Kavro");
    auto presets = store.factoryDir.findChildFiles (juce::File::findFiles, false, "*.qor");
    // Directory order is not defined, and one random sequence runs through all the presets.
    // Sorting makes each preset meet the same numbers on every run, so a failure can be repeated.
    presets.sort();
    // Guards the loops below: with an empty directory they would check nothing and the test would
    // pass.
    ASSERT_GE (presets.size(), 15);

    std::mt19937 random (17);
    for (const auto& preset : presets)
        for (double rate : { 11025.0, 12000.0, 22050.0, 44100.0, 48000.0, 96000.0, 192000.0 })
        {
            KavroAudioProcessor p;
            PresetManager loader (p.apvts, "Kavro");
            // The preset is loaded before prepareToPlay, so the first block starts from the
            // preset's settings.
            ASSERT_TRUE (loader.loadPresetFile (preset)) << preset.getFileName();
            p.prepareToPlay (rate, 8192);

            juce::AudioBuffer<float> buffer (2, 8192);
            for (int block = 0; block < 12; ++block)
            {
                automate (p, random);
                // The first two blocks are fixed at the extremes, 1 sample and the prepared
                // maximum of 8192; the other ten are random between them.
                const auto length = block == 0 ? 1 : block == 1 ? 8192 : 1 + (int) (random() % 8192);
                buffer.setSize (2, length, false, false, true);
                fillBlock (buffer, random);

                ASSERT_EQ (processCounting (p, buffer), 0) << preset.getFileName() << " at " << rate << " Hz, block of " << length;
                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < length; ++i)
                        ASSERT_TRUE (isCleanSample (buffer.getSample (c, i)))
                            << preset.getFileName() << " at " << rate << " Hz: " << buffer.getSample (c, i) << " at " << i;
            }
        }
}
