/*
 * Forwards an effect's file name to the platform's sound player with fixed arguments.
 */
#include "timed/timed_levels.h"

#include "platform/media/sound_player.h"
#include "platform/platform.h"

namespace timed {

void playEffect(const char* file) {
    stage::Platform::get().sound().playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

}  // namespace timed
