/*
 * Keeps the one window factory the program installs and calls it for each Create, giving nullptr
 * without one.
 */
#include "host/app_window.h"

namespace host {

namespace {

AppWindow::Factory& Installed() {
    static AppWindow::Factory factory = nullptr;
    return factory;
}

}  // namespace

void AppWindow::SetFactory(Factory factory) { Installed() = factory; }

std::unique_ptr<AppWindow> AppWindow::Create() { return Installed() ? Installed()() : nullptr; }

}  // namespace host
