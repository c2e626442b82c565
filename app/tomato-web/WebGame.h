#pragma once
namespace eng {
class App;
class DesktopHost;
class WebFrontend;
}  // namespace eng

namespace tomato_web {
// The page's run and its front end (nullptr before tt_start and after the end).
eng::App* RunningApp();
eng::WebFrontend* Frontend();
// The page's stand-in host.
eng::DesktopHost* StandIn();
}  // namespace tomato_web
