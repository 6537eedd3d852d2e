// Keeps the sound library's own error chatter out of the log on machines without a sound card.
#pragma once

namespace eng::sdl {

/// Before SDL opens audio: the ALSA library prints a page of errors to stderr when no card exists,
/// while the game already says in one line that it runs silent. Safe to call more than once.
void quietAudioLibraryErrors();

}  // namespace eng::sdl
