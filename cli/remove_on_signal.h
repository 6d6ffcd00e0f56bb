#pragma once

// While one lives, every signal that would end the program and can be caught first removes the
// file named at its making (a temporary output file), then ends the program as that signal
// would have. A signal ignored when it is made stays ignored (nohup keeps working). One at a
// time.
class RemoveOnSignal {
public:
    explicit RemoveOnSignal(const char* path);
    ~RemoveOnSignal();
    RemoveOnSignal(const RemoveOnSignal&) = delete;
    RemoveOnSignal& operator=(const RemoveOnSignal&) = delete;
};
