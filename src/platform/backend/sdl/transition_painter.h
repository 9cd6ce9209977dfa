#pragma once

#include <SDL.h>

#include <functional>

#include "platform/backend/backend.h"

namespace stage::sdl {

// Composites the outgoing and incoming scenes, each already drawn into a
// texture of the target's size, for one moment of a transition.
class TransitionPainter {
  public:
    explicit TransitionPainter(SDL_Renderer* renderer) : renderer_(renderer) {}

    // Draws into the current target (cleared to black first).
    void paint(TransitionKind kind, float progress, SDL_Texture* outgoing, SDL_Texture* incoming,
               int width, int height);

  private:
    // A texture drawn through a grid, each grid point (u, v in 0..1, v down)
    // placed by `place`; `shade` darkens it (0 none, 1 black).
    void warp(SDL_Texture* tex, int cols, int rows,
              const std::function<SDL_FPoint(float u, float v)>& place, float shade = 0);
    void full(SDL_Texture* tex);
    void black(float alpha);
    void flip(SDL_Texture* out, SDL_Texture* in, float p, bool horizontal);
    void slide(SDL_Texture* out, SDL_Texture* in, float p, int direction);
    void pageTurn(SDL_Texture* under, SDL_Texture* page, float fold);
    void split(SDL_Texture* out, SDL_Texture* in, float p, bool columns);
    void fadeDownTiles(SDL_Texture* out, SDL_Texture* in, float p);
    void rotoZoom(SDL_Texture* out, SDL_Texture* in, float p);

    SDL_Renderer* renderer_;
    int w_ = 0, h_ = 0;
};

}  // namespace stage::sdl
