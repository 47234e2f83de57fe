#pragma once

#include <QString>

#include <cstdint>

// The record clock's text for nSeconds of recording: «01 : 02 : 03», hours without whole
// days, each number given at least two characters by a "0" in front.
QString FormatRecordClock(std::int64_t nSeconds);
