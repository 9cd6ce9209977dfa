/*
 * Passes finished lines to one replaceable sink, or to standard error while the sink is empty. The
 * stream feeds the same path through a buffer that cuts text at newlines.
 */
#include "platform/base/log.h"

#include <iostream>
#include <mutex>
#include <streambuf>

namespace stage {

namespace {

std::mutex& sinkMutex() {
    static std::mutex m;
    return m;
}

LogSink& currentSink() {
    static LogSink sink;
    return sink;
}

// Gathers characters into lines, each handed to logLine() at its newline.
class LineBuffer : public std::streambuf {
  protected:
    // No put area is set, so characters arrive here one by one; a flush does not send an
    // unfinished line.
    int overflow(int c) override {
        if (c == traits_type::eof()) {
            return traits_type::not_eof(c);
        }
        if (c == '\n') {
            logLine(pending_);
            pending_.clear();
        } else {
            pending_.push_back(char(c));
        }
        return c;
    }

  private:
    std::string pending_;
};

}  // namespace

void logLine(const std::string& line) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    // The sink runs with the lock held, so it must not call logLine() or setLogSink() itself: the
    // mutex is not recursive.
    if (currentSink()) {
        currentSink()(line);
    } else {
        std::cerr << line << '\n';
    }
}

LogSink setLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    LogSink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

std::ostream& logStream() {
    static LineBuffer buffer;
    static std::ostream stream(&buffer);
    return stream;
}

}  // namespace stage
