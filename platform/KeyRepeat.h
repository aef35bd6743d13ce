#pragma once

class QKeyEvent;

namespace platform {

// Tells a held key's repetitions from new presses. The X server repeats a held key as a release and
// a press that carry one timestamp; Qt flags them as a repetition only when it finds both queued at
// once, so on a busy machine a pair that arrives split passes for a real release and a real press.
// A press of the key released at that same moment is a repetition either way.
class KeyRepeat {
public:
    void released(const QKeyEvent& release);
    bool isRepeat(const QKeyEvent& press) const;

private:
    int m_key = 0;
    unsigned long m_timestamp = 0;  // 0: no release seen, or one made without a time
};

}  // namespace platform
