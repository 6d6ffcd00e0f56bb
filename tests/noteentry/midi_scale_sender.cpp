// Connects to the program's MIDI input port through JACK and plays notes, each held a while:
//   midi_scale_sender PORT-NAME-PART NOTE...
// Exit status 0 when every note was sent, 1 when the port was not found.
#include <RtMidi.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: midi_scale_sender PORT-NAME-PART NOTE...\n");
        return 2;
    }
    const std::string wanted = argv[1];
    try {
        RtMidiOut out(RtMidi::UNIX_JACK, "scale sender");
        // The program's port may appear a moment after it starts.
        for (int attempt = 0; attempt < 100; ++attempt) {
            for (unsigned int i = 0; i < out.getPortCount(); ++i) {
                if (out.getPortName(i).find(wanted) == std::string::npos)
                    continue;
                out.openPort(i, "out");
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                for (int n = 2; n < argc; ++n) {
                    const auto note = static_cast<unsigned char>(std::atoi(argv[n]));
                    std::vector<unsigned char> on { 0x90, note, 100 };
                    out.sendMessage(&on);
                    std::this_thread::sleep_for(std::chrono::milliseconds(120));
                    std::vector<unsigned char> off { 0x80, note, 0 };
                    out.sendMessage(&off);
                    std::this_thread::sleep_for(std::chrono::milliseconds(80));
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                return 0;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    } catch (const RtMidiError& error) {
        std::fprintf(stderr, "midi_scale_sender: %s\n", error.getMessage().c_str());
        return 1;
    }
    std::fprintf(stderr, "midi_scale_sender: no port named like \"%s\"\n", wanted.c_str());
    return 1;
}
