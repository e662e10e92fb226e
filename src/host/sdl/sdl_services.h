#pragma once

#include "host/application.h"

namespace host {

// The desktop's services through SDL: the browser (SDL starts the desktop's opener with the
// address as its argument, without a shell) and the clipboard. Offscreen windows (shot) open
// nothing.
class SdlServices : public Application::Services {
public:
    explicit SdlServices(bool offscreen) : offscreen_(offscreen) {}
    bool OpenURL(const std::string& url) override;
    bool CopyText(const std::string& text) override;

private:
    bool offscreen_;
};

}  // namespace host
