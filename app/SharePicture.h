#pragma once
#include <string>

// The picture the host shares: the writable directory, then "/imageNameToSave.png".
std::string sharePicturePath();

// Draws the running scene off-screen at the window size and writes it there.
// False (logged) when nothing could be drawn or written.
bool saveSharePicture();

// Saves the picture, then asks the host to share it. A picture that could not be
// written is not shared, so an older one is never sent in its place.
void shareRunningScene();
