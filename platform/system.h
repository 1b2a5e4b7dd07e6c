// Environment, files by name, the command interpreter, and ending the program.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The variable's value, or nullopt when it is not set.
std::optional<std::string> getEnv(const char* name);

// Creates a new file with a unique name in dir (mode 0666, umask applies) and returns its
// path, or an empty string; fd receives the open descriptor.
std::string createTempFile(const std::string& dir, int& fd);
// Whether name (without a directory) is one createTempFile gives: "wg", six of a-z and 0-9,
// ".tmp". No data file is named so.
bool isTempFileName(const std::string& name);
// The names in dir (empty: the working directory) that isTempFileName accepts.
std::vector<std::string> tempFilesIn(const std::string& dir);
bool renameFile(const std::string& from, const std::string& to);
bool deleteFile(const std::string& path);

// The command interpreter: COMSPEC, else SHELL, else /bin/sh.
std::string commandInterpreter();
// Runs commandInterpreter() interactively with fork/exec and waits for it; the child gives up
// the program's set-group-ID group (privilege.h) before the exec. Returns its exit
// status, or -1 when it could not be started (errno then says why).
int runCommandInterpreter();

// Ends the program with status after the registered terminal restorer has run.
// Tests install an interceptor, which then runs instead (it normally throws).
[[noreturn]] void exitProgram(int status);
// Ends the program at once with status 3: restores the terminal, writes "Abnormal program
// termination" and CR LF to the standard error output, and skips the normal shutdown (no exit
// handlers, no destructors). An installed exit interceptor runs instead, with status 3.
[[noreturn]] void abortProgram();
void setTerminalRestorer(std::function<void()> restore);
void setExitInterceptor(std::function<void(int status)> intercept);

}  // namespace platform
