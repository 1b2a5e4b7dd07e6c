// What a Python script prints about text it reads from a file, for tests that let Python's own
// modules (json, csv) judge what our programs write.
#pragma once

#include <fstream>
#include <string>

#include "tests/unit/child_process.h"
#include "tests/unit/scratch_dir.h"

// Runs python3 -c script with the path of a file holding text as its argument; what it printed
// (in UTF-8), then what it complained.
inline std::string pythonReads(const std::string& text, const std::string& script) {
    ScratchDir scratch;
    const std::string path = scratch.file("input");
    std::ofstream(path, std::ios::binary) << text;
    ProcessRun python =
        runProcess({"python3", "-c", script, path}, {{"PYTHONIOENCODING", "utf-8"}});
    return python.out + python.err;
}
