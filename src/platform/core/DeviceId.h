#pragma once
// The device's identifier: made once from cipher-alphabet symbols (digits and Latin letters)
// and kept in the data folder, so a copied data folder keeps the progress bound to it.
#include <string>

namespace engine::DeviceId {

constexpr int kLength = 32;
// Reads "device-id" from the folder, or makes and stores a new one. A missing or malformed
// file is replaced (logged); when the folder cannot be written the id still works for this run.
std::string Get(const std::string& dataDir);

} // namespace engine::DeviceId
