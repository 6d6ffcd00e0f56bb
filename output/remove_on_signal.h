#pragma once

#include <span>

// The temporary file an OutputFile is writing, named here just before it is created and
// forgotten once it is renamed into place or removed, so that a signal handler can remove it.
// The latest one counts; "" forgets it.
void NoteTemporaryFile(const char* path);

// While one lives, every signal that would end the program and can be caught first removes the
// noted temporary file, then ends the program as that signal would have. A signal ignored when
// it is made stays ignored (nohup keeps working), and so do the ones in `leaveAlone`, which the
// program handles itself. One at a time.
class RemoveOnSignal {
public:
    explicit RemoveOnSignal(std::span<const int> leaveAlone = {});
    ~RemoveOnSignal();
    RemoveOnSignal(const RemoveOnSignal&) = delete;
    RemoveOnSignal& operator=(const RemoveOnSignal&) = delete;
};
