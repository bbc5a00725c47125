#pragma once

#include <string_view>

#include "app/game_app.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"

namespace test_support {

// A control pressed the way the app delivers a press: made between frames and taken inside
// the next frame, which this runs. False when the control ignores the press (hidden,
// disabled or covered); the frame runs either way, as it would in the app.
inline bool PressInNextFrame(app::GameApp& app, std::string_view control) {
    engine::Button* button = app.scene().System<engine::UiSystem>().FindControl(control);
    const bool taken = button && app.Press(*button);
    app.Frame(app.frameTime());
    return taken;
}

}  // namespace test_support
