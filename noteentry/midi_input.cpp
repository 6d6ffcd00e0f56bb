#include "midi_input.h"

#include <RtMidi.h>
#include <jack/jack.h>
#include <unistd.h>

#include <vector>

struct MidiInput::Port {
    std::unique_ptr<RtMidiIn> in;
    NoteHandler handler;
    std::string system;
    bool failed = false;
};

namespace {

void OnMessage(double, std::vector<unsigned char>* message, void* userData)
{
    auto* port = static_cast<MidiInput::NoteHandler*>(userData);
    if (message == nullptr || message->size() < 3)
        return;
    const unsigned char status = (*message)[0] & 0xF0;
    const std::int32_t note = (*message)[1] & 0x7F;
    const std::int32_t velocity = (*message)[2] & 0x7F;
    if (status == 0x90)
        (*port)(velocity != 0, note, velocity);
    else if (status == 0x80)
        (*port)(false, note, velocity);
}

// While the port opens, any complaint (JACK reports a missing server only as a warning) means
// there is no port.
void Silent(const char*) { }

// Whether a system is worth asking: without a sequencer device ALSA only prints complaints.
bool MayHave(RtMidi::Api api)
{
    if (api == RtMidi::LINUX_ALSA)
        return ::access("/dev/snd/seq", R_OK | W_OK) == 0;
    // JACK's library prints every failed connection; the program has no use for that text.
    jack_set_error_function(Silent);
    jack_set_info_function(Silent);
    // Asked first ourselves, so that a missing server is not reported on the way.
    jack_client_t* probe = jack_client_open("Tarnvel Ombrix probe", JackNoStartServer, nullptr);
    if (probe == nullptr)
        return false;
    jack_client_close(probe);
    return true;
}

void OnError(RtMidiError::Type type, const std::string&, void* userData)
{
    if (type != RtMidiError::DEBUG_WARNING)
        *static_cast<bool*>(userData) = true;
}

} // namespace

MidiInput::MidiInput() = default;

MidiInput::~MidiInput() { close(); }

bool MidiInput::open(const std::string& name, NoteHandler handler)
{
    close();
    m_why.clear();
    // The ALSA sequencer first (the desktop's usual MIDI system), then JACK.
    const std::pair<RtMidi::Api, const char*> systems[] = {
        { RtMidi::LINUX_ALSA, "ALSA" },
        { RtMidi::UNIX_JACK, "JACK" },
    };
    for (const auto& [api, label] : systems) {
        if (!MayHave(api)) {
            m_why += std::string(label) + ": not running here; ";
            continue;
        }
        auto port = std::make_unique<Port>();
        port->handler = handler;
        port->system = label;
        try {
            port->in = std::make_unique<RtMidiIn>(api, name);
            port->in->setErrorCallback(OnError, &port->failed);
            port->in->openVirtualPort(name);
        } catch (const RtMidiError& error) {
            m_why += std::string(label) + ": " + error.getMessage() + "; ";
            continue;
        }
        if (port->failed) {
            m_why += std::string(label) + ": no server; ";
            continue;
        }
        port->in->ignoreTypes(true, true, true);
        port->in->setCallback(OnMessage, &port->handler);
        m_port = std::move(port);
        return true;
    }
    return false;
}

void MidiInput::close()
{
    if (!m_port)
        return;
    if (m_port->in) {
        m_port->in->cancelCallback();
        m_port->in->closePort();
    }
    m_port.reset();
}

bool MidiInput::isOpen() const { return m_port != nullptr; }

std::string MidiInput::systemName() const { return m_port ? m_port->system : std::string(); }
