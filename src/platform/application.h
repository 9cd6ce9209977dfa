/*
 * Defines the interface between a host and the application, together with the settings for the GL
 * context.
 */
#pragma once

namespace stage {

struct GLContextAttrs {
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8;
    int depthBits = 24, stencilBits = 8;
    int multisamplingCount = 0;
};

// The application type: the life-cycle calls a host makes.
class Application {
  public:
    virtual ~Application() = default;
    virtual void initGLContextAttrs() {}
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // Replaces the whole set, so fields the caller leaves alone take the defaults above, not
    // earlier values.
    static void setGLContextAttrs(const GLContextAttrs& attrs) { attrs_ = attrs; }

  private:
    // One copy for the whole program, shared by all Application objects.
    static inline GLContextAttrs attrs_{};
};

}  // namespace stage
