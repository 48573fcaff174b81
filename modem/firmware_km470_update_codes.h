#pragma once

// Error codes of the modem board's updaters that the board itself never reports: the board's
// check statuses are signed 8-bit numbers, so these lie outside -128..127.

// The check answer was too short to carry a status.
constexpr int zul_update_error_short_answer = -256;
// The firmware file could not be read, is empty, or is too short for the update.
constexpr int zul_update_error_no_image = -257;
// The board did not answer a request, nor the repeats of it.
constexpr int zul_update_error_no_answer = -258;
// The board could not name the packet it needs, even after the write started over.
constexpr int zul_update_error_no_resume_point = -259;
