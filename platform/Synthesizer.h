#pragma once

namespace platform {

// The one General MIDI synthesiser of the program, made on first use.
class Synthesizer {
public:
    static Synthesizer& instance();
    static Synthesizer* existing();

    virtual ~Synthesizer() = default;
    // program: General MIDI program 1..128; note and velocity 0..127 (others sound nothing).
    virtual void noteOn(int program, int note, int velocity) = 0;
    virtual void noteOff(int note) = 0;
};

}  // namespace platform
