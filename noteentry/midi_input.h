#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// A MIDI input port that keyboards and other programs connect to, on the ALSA sequencer or,
// where that is missing, on a running JACK server. Where neither runs there is no port and
// nothing is reported to the user: the program works on without MIDI.
class MidiInput {
public:
    // Called on the MIDI system's own thread: hand the event over to the user-interface thread.
    // `velocity` 0 on a note-on is a note-off, as MIDI keyboards send it.
    using NoteHandler = std::function<void(bool on, std::int32_t note, std::int32_t velocity)>;

    MidiInput();
    ~MidiInput();
    MidiInput(const MidiInput&) = delete;
    MidiInput& operator=(const MidiInput&) = delete;

    // Opens the port `name`; false when no MIDI system answers (why() then says so).
    bool open(const std::string& name, NoteHandler handler);
    void close();
    bool isOpen() const;
    // "ALSA" or "JACK" while open.
    std::string systemName() const;
    const std::string& why() const { return m_why; }

private:
    struct Port;
    std::unique_ptr<Port> m_port;
    std::string m_why;
};
