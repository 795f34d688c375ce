// Checks that the build's generated data is in place for the tests that run the
// game on it. The test binaries depend on the targets that make it, so missing
// data is a broken build and fails the test rather than skipping it.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// A level, a picture and a sound, one from each generator step.
inline testing::AssertionResult generatedDataIn(const std::string& data) {
  for (const char* file : {"dirt.mwl", "pictures/157.bmp", "sounds/223.wav"})
    if (!std::filesystem::exists(data + "/" + file))
      return testing::AssertionFailure() << "generated data missing: " << data << "/" << file;
  return testing::AssertionSuccess();
}
