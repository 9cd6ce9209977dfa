#pragma once

namespace stage {

// A host that can keep every recitation clip on the device, for use without
// a network (the browser's offline copy). The desktop reads its clips from
// disk and installs none.
class ClipKeeper {
  public:
    virtual ~ClipKeeper() = default;
    // What every clip takes together, in bytes.
    virtual double totalBytes() const = 0;
    // Starts keeping every clip; while it runs, or once done, nothing new.
    virtual void keepAll() = 0;
    // How far keeping has come, 0 to 1; negative before it was asked for.
    virtual float progress() const = 0;
};

}  // namespace stage
