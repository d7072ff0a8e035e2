#pragma once
// Runs test code in a child process: to see that a call returns at all (a call that
// waits for ever is killed), and to kill a writer in the middle of its work.

#include <sys/types.h>

#include <functional>

// Runs `body` in a forked child and answers its result (0 to 255), or -1 when the
// child had not ended after `seconds` and was killed, or ended by a signal.
int RunInChild(const std::function<int()>& body, double seconds);

// Starts `body` in a forked child that ends with its result; answers the child's id.
pid_t StartChild(const std::function<int()>& body);
// Waits for the child and answers its result, or -1 when a signal ended it.
int WaitForChild(pid_t child);
// The id of a process that has ended: no process of that id runs now.
pid_t EndedProcessId();
