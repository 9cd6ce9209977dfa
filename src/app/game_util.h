#pragma once

#include <string>

// Process-wide sound switches and the sound rules every screen shares.
class GameUtil {
  public:
    static bool isSoundOpen;
    static bool isEffectOpen;

    // An effect once, at pitch 1, pan 0 and gain 1, whatever the switches say.
    static void playEffect(const char* file);
    // "ef_btn.mp3" that way.
    static void playButtonEffect();
    // The same, only while sound is on (the screens where that rule applies).
    static void playButtonEffectIfSoundOpen();
    // A screen's music: only while sound is on, stopping what plays first;
    // the menu and the gate play at half volume.
    static void startBackgroundMusic(const std::string& file, bool halfVolume);
    // Silence for screens without music: stops what plays, keeping its data.
    static void stopBackgroundMusic();
};
