#pragma once

#include <memory>
#include <string>

#include "app/screen.h"

namespace stage {
class Texture;
}

// Preloads the shared pictures while showing a percentage, then hands over
// to the main menu and starts the database copy.
class LoadingSence : public Screen {
  public:
    static int objNum;

    static std::shared_ptr<stage::Scene> createScene();
    const char* screenName() const override { return "LoadingSence"; }
    void keyback() override {}

    void loadingCallBack(stage::Texture* texture);
    static void preDBThread();
    static bool isFileExistInWritablePath(const std::string& name);
    static bool copyFileToWritablePath(const std::string& name);

    int loadedCount() const { return loadedCount_; }
    int total() const { return total_; }
    bool init() override;

    // Where the copy thread reads and writes; set before it starts.
    struct CopyPaths {
        std::string resourceRoot;
        std::string writablePath;
    };
    static CopyPaths& copyPaths();

  private:
    void requestPreloads();

    stage::Label* loadingLabel_ = nullptr;
    stage::Label* progressLabel_ = nullptr;
    int loadedCount_ = 0;
    int total_ = 0;
    // The preloads' completions outlive a screen replaced before they all came.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

  public:
    ~LoadingSence() override { *alive_ = false; }
};
