#pragma once
// The autopilot's answer to the rate-us popup: Later, so a season through a listed level goes on
// and the popup may come again at the next listed level.
#include <glm/vec2.hpp>

// The screen point of the Later button of the rate-us popup while it shows; false otherwise.
bool RateUsLaterPoint(glm::vec2& o_Point);
