#pragma once

#include <span>

// While one lives, every signal that would end the program and can be caught first removes the
// file named at its making (an OutputFile's temporary file), then ends the program as that
// signal would have. A signal ignored when it is made stays ignored (nohup keeps working), and
// so do the ones in `leaveAlone`, which the program handles itself. One at a time.
class RemoveOnSignal {
public:
    explicit RemoveOnSignal(const char* path, std::span<const int> leaveAlone = {});
    ~RemoveOnSignal();
    RemoveOnSignal(const RemoveOnSignal&) = delete;
    RemoveOnSignal& operator=(const RemoveOnSignal&) = delete;
};
