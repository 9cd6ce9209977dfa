/*
 * Writes small silent WAV and MP3 files byte by byte, so that tests have audio of a known length
 * without stored samples. The WAV length follows from frames / sampleRate, the MP3 length from
 * frames * kMp3FrameSeconds.
 */
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

// Small real audio files, written at test time.
namespace audio_files {

// Low byte first, as WAV needs, whatever the byte order of the machine; put32 builds on this with
// the low half first.
inline void put16(std::ofstream& out, uint16_t v) {
    out.put(static_cast<char>(v & 0xff)).put(static_cast<char>(v >> 8));
}
inline void put32(std::ofstream& out, uint32_t v) {
    put16(out, static_cast<uint16_t>(v & 0xffff));
    put16(out, static_cast<uint16_t>(v >> 16));
}

// 16-bit PCM silence.
inline void writeWav(const std::string& path, uint32_t sampleRate, uint32_t frames,
                     uint16_t channels = 1) {
    std::ofstream out(path, std::ios::binary);
    const uint32_t dataBytes = frames * channels * 2;
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: a 44-byte header less 8, plus the data. 8000
    // mono frames hold 16000 data bytes, so 16036 is written.
    put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);
    put16(out, channels);
    put32(out, sampleRate);
    put32(out, sampleRate * channels * 2);
    put16(out, static_cast<uint16_t>(channels * 2));
    put16(out, 16);
    out.write("data", 4);
    put32(out, dataBytes);
    std::vector<char> silence(dataBytes, 0);
    out.write(silence.data(), static_cast<std::streamsize>(silence.size()));
}

// MPEG-1 Layer III, 128 kbit/s, 44.1 kHz, mono, no padding: 417-byte frames
// of 1152 samples whose all-zero side information decodes to silence.
constexpr double kMp3FrameSeconds = 1152.0 / 44100.0;

inline void writeSilentMp3(const std::string& path, int frames) {
    std::ofstream out(path, std::ios::binary);
    // The frame length is 144 * 128000 / 44100, rounded down to 417.
    std::vector<char> frame(417, 0);
    frame[0] = static_cast<char>(0xFF);
    frame[1] = static_cast<char>(0xFB);
    frame[2] = static_cast<char>(0x90);
    frame[3] = static_cast<char>(0xC0);
    for (int i = 0; i < frames; ++i) {
        out.write(frame.data(), static_cast<std::streamsize>(frame.size()));
    }
}

}  // namespace audio_files
