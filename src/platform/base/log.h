#pragma once

#include <functional>
#include <ostream>
#include <string>

namespace stage {

// The one voice for trouble: every line the app tells on standard error goes
// through logLine(), so a test or the browser page can take the lines.
// Safe from any thread; `line` is one line without its newline.
void logLine(const std::string& line);

using LogSink = std::function<void(const std::string& line)>;
// From now on lines go to `sink`; an empty one sends them to standard error
// again. Returns the sink it replaces.
LogSink setLogSink(LogSink sink);

// A stream whose every finished line goes to logLine(), for code that writes
// to a stream. Main thread only.
std::ostream& logStream();

}  // namespace stage
