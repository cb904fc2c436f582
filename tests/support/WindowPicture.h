#pragma once

#include <gtest/gtest.h>
#include <stb_image.h>
#include <unistd.h>

#include <filesystem>
#include <glm/glm.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/backend/desktop/DesktopBackend.h"

namespace testsupport {

// A frame the window saved, RGB rows from the top.
struct WindowPicture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;

    glm::vec3 at(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
        return glm::vec3(rgb[i], rgb[i + 1], rgb[i + 2]) / 255.0f;
    }
    // The mean of the three channels, 0..1.
    float level(int x, int y) const {
        const glm::vec3 c = at(x, y);
        return (c.r + c.g + c.b) / 3.0f;
    }
};

// Draws one frame and reads back the PNG the window saved from it, under `name`
// in the test's temporary folder.
inline WindowPicture takePicture(engine::DesktopBackend& backend, const std::string& name) {
    const std::string file =
        (std::filesystem::path(::testing::TempDir()) / (std::to_string(::getpid()) + "-" + name)).string();
    backend.requestScreenshot(file);
    backend.frame(1.0f / 60.0f);
    WindowPicture p;
    int channels = 0;
    unsigned char* data = stbi_load(file.c_str(), &p.width, &p.height, &channels, 3);
    if (!data) throw std::runtime_error("no screenshot at " + file);
    p.rgb.assign(data, data + static_cast<std::size_t>(p.width) * p.height * 3);
    stbi_image_free(data);
    return p;
}

}  // namespace testsupport
