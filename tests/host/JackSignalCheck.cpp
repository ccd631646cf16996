// A JACK client that plays a sine into another client's audio inputs, records its outputs and
// checks that the signal came back unchanged or scaled by a gain (allowing for the graph's delay).
// Usage: kavro_jack_signal_check <client name> <seconds> [gain, default 1]
#include <jack/jack.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace
{
// The index below picks a port pair, a sine and a pair of buffers, and main connects it to the
// target's port at the same position.
constexpr int channels = 2;
jack_port_t* outPorts[channels] {};
jack_port_t* inPorts[channels] {};
// Both are sized before the client is activated, so the callback never allocates. Index n holds
// what went out and what came in during the same frame.
std::vector<float> sent[channels], received[channels];
std::atomic<size_t> frames { 0 };
size_t capacity = 0;
double sampleRate = 48000.0;
double expectedGain = 1.0;

// Channel 0 plays 440 Hz and channel 1 plays 550 Hz, so swapped channels do not match. Since n
// counts frames across blocks, the phase runs on from one block to the next.
float signal (int channel, size_t n)
{
    const double f = 440.0 + 110.0 * channel;
    return (float) (0.5 * std::sin (2.0 * M_PI * f * (double) n / sampleRate));
}

int process (jack_nframes_t count, void*)
{
    const auto start = frames.load();
    for (int ch = 0; ch < channels; ++ch)
    {
        auto* out = static_cast<float*> (jack_port_get_buffer (outPorts[ch], count));
        auto* in = static_cast<const float*> (jack_port_get_buffer (inPorts[ch], count));
        for (jack_nframes_t i = 0; i < count; ++i)
        {
            out[i] = signal (ch, start + i);
            // The sine plays on past the end, but only the first capacity frames are kept. With
            // 96000 frames to record, a block of 1024 that starts at 95232 stores 768.
            if (start + i < capacity)
            {
                sent[ch][start + i] = out[i];
                received[ch][start + i] = in[i];
            }
        }
    }
    // Stored after both channels are written, so the count main polls covers finished frames.
    frames = start + count;
    return 0;
}

// Retries for about ten seconds, which gives a server that is still starting time to come up.
// JackNoStartServer keeps the call from launching one itself.
jack_client_t* openClient()
{
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        if (auto* c = jack_client_open ("kavro_signal_check", JackNoStartServer, nullptr))
            return c;
        std::this_thread::sleep_for (std::chrono::milliseconds (100));
    }
    return nullptr;
}

// The name becomes part of a regular expression. The anchor and the colon make it match a whole
// client name: "Kavro" does not pick up ports of "Kavro-2". No match gives an empty vector.
std::vector<std::string> portsOf (jack_client_t* client, const std::string& name, unsigned long flags)
{
    std::vector<std::string> result;
    const auto pattern = "^" + name + ":";
    if (const char** ports = jack_get_ports (client, pattern.c_str(), JACK_DEFAULT_AUDIO_TYPE, flags))
    {
        for (auto** p = ports; *p != nullptr; ++p)
            result.emplace_back (*p);
        jack_free (ports);
    }
    return result;
}

// Mean squared difference between what came back and what was sent times the gain, at one lag.
double bestMatch (int ch, size_t lag)
{
    double error = 0.0;
    // The first half is left out because the delayed signal has not filled it yet. Starting there
    // also keeps n - lag from going below zero, as long as lag is at most capacity / 2.
    const size_t begin = capacity / 2, end = capacity;
    for (size_t n = begin; n < end; ++n)
    {
        const double d = received[ch][n] - expectedGain * sent[ch][n - lag];
        error += d * d;
    }
    return error / (double) (end - begin);
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 3)
        return 2;
    const std::string target = argv[1];
    const double seconds = std::atof (argv[2]);
    if (argc > 3)
        expectedGain = std::atof (argv[3]);

    auto* client = openClient();
    if (client == nullptr)
    {
        std::fprintf (stderr, "no JACK server\n");
        return 1;
    }
    // The callback reads both values, so they are set before activation. Two seconds at 48 kHz
    // make 96000 frames.
    sampleRate = jack_get_sample_rate (client);
    capacity = (size_t) (seconds * sampleRate);
    for (int ch = 0; ch < channels; ++ch)
    {
        sent[ch].assign (capacity, 0.0f);
        received[ch].assign (capacity, 0.0f);
        outPorts[ch] = jack_port_register (client, ("out_" + std::to_string (ch)).c_str(), JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
        inPorts[ch] = jack_port_register (client, ("in_" + std::to_string (ch)).c_str(), JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
    }
    jack_set_process_callback (client, process, nullptr);

    std::vector<std::string> targetIns, targetOuts;
    // Waits up to about 30 seconds for the target to register its ports.
    for (int attempt = 0; attempt < 300 && (targetIns.size() < channels || targetOuts.size() < channels); ++attempt)
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (100));
        targetIns = portsOf (client, target, JackPortIsInput);
        targetOuts = portsOf (client, target, JackPortIsOutput);
    }
    if (targetIns.size() < channels || targetOuts.size() < channels)
    {
        std::fprintf (stderr, "%s has %zu audio inputs and %zu outputs\n", target.c_str(), targetIns.size(), targetOuts.size());
        return 1;
    }

    // JACK connects the ports of active clients only, so this comes before the connections.
    jack_activate (client);
    for (int ch = 0; ch < channels; ++ch)
    {
        jack_connect (client, jack_port_name (outPorts[ch]), targetIns[(size_t) ch].c_str());
        jack_connect (client, targetOuts[(size_t) ch].c_str(), jack_port_name (inPorts[ch]));
    }
    frames = 0;

    // Two seconds of signal may take up to 50, after which a stalled graph counts as a failure.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double> (seconds * 20 + 10);
    while (frames.load() < capacity && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for (std::chrono::milliseconds (20));
    // Once the client is closed the callback no longer runs, and the buffers can be read without a
    // lock.
    jack_deactivate (client);
    jack_client_close (client);

    if (frames.load() < capacity)
    {
        std::fprintf (stderr, "JACK ran only %zu of %zu frames\n", frames.load(), capacity);
        return 1;
    }

    int failures = 0;
    for (int ch = 0; ch < channels; ++ch)
    {
        double best = 1.0e9;
        size_t bestLag = 0;
        // The delay is unknown, so each lag up to 8192 samples (about 171 ms at 48 kHz) is tried.
        // On a tie the smaller lag stays.
        for (size_t lag = 0; lag <= 8192; ++lag)
            if (const auto e = bestMatch (ch, lag); e < best)
                best = e, bestLag = lag;
        std::printf ("channel %d: lag %zu samples, mean squared error %.3g\n", ch, bestLag, best);
        // This limit is an RMS error of 1.0e-5. Silence in place of the sine would give about
        // 0.125 at gain 1.
        if (best > 1.0e-10)
            ++failures;
    }
    return failures == 0 ? 0 : 1;
}
