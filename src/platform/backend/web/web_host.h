#pragma once

namespace stage {
class Platform;
}

namespace stage::web {

// The page's side of the app: the page hidden and shown as the app's
// background and foreground, the phone's keyboard (a hidden text field of the
// page) while an edit box has the focus, and the browser's back gesture as the
// back key. Everything arrives as SDL events, so the window backend's input
// path handles it as on the desktop.
class WebHost {
  public:
    // `platform` outlives the host.
    explicit WebHost(Platform& platform);
    ~WebHost();
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    // After input: opens the page's keyboard when an edit box took the focus, closes it when none
    // has it.
    void followTextFocus();

  private:
    Platform& platform_;
    bool typing_ = false;
};

}  // namespace stage::web
