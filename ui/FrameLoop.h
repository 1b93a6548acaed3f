#pragma once
#include <string>
#include <vector>

namespace engine {
class Action;
class FiniteTimeAction;
}  // namespace engine

// Frame animations as the screens use them: sheet frames or picture files, a
// fixed time per frame, for ever or once.
engine::Action* frameLoop(const std::vector<std::string>& frameNames, float secondsPerFrame);
engine::Action* imageLoop(const std::vector<std::string>& imageFiles, float secondsPerFrame);
engine::FiniteTimeAction* framesOnce(const std::vector<std::string>& frameNames, float secondsPerFrame);
engine::FiniteTimeAction* imagesOnce(const std::vector<std::string>& imageFiles, float secondsPerFrame);
