#pragma once
namespace eng {
class App;
class WebFrontend;
}  // namespace eng

namespace tomato_web {
// The page's run and its front end (nullptr before tt_start and after the end).
eng::App* RunningApp();
eng::WebFrontend* Frontend();
}  // namespace tomato_web
