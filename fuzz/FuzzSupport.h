#pragma once
// What the fuzz targets share: a scratch folder of their own for the files the game
// reads, and checks that stop the run with a message when an input breaks a promise.

#include <cstddef>
#include <cstdint>
#include <string>

// Makes a fresh folder in /dev/shm (else the system's temporary folder), points XDG_DATA_HOME and
// XDG_CONFIG_HOME into it and makes it the current folder. Called once, from
// LLVMFuzzerInitialize. Answers the folder.
const std::string& ScratchFolder();

// Writes the bytes, creating the folders above the file.
void WriteBytes(const std::string& path, const uint8_t* data, size_t size);
void WriteBytes(const std::string& path, const std::string& bytes);
// The file's bytes; empty when it cannot be read.
std::string ReadBytes(const std::string& path);
bool Exists(const std::string& path);
// Removes the folder with everything in it.
void RemoveTree(const std::string& path);

// Ends the run as a crash (so that the fuzzer keeps the input) when `holds` is false.
void Check(bool holds, const char* promise);
