/*
 * Draws a progress bar on standard error, overwriting its line with a carriage return; the
 * destructor ends the line only if a bar was drawn.
 */
#include "tools/host/progress_bar.h"

#include <unistd.h>

#include <algorithm>
#include <string>

namespace host {

namespace {

constexpr int kWidth = 40;

} // namespace

ProgressBar::ProgressBar (bool enabled) : enabled (enabled) {}

ProgressBar::~ProgressBar ()
{
	if (enabled && shownPercent >= 0)
		std::fputc ('\n', stderr);
}

bool ProgressBar::terminalAttached ()
{
	return isatty (STDERR_FILENO) == 1;
}

void ProgressBar::update (double share)
{
	if (!enabled)
		return;
	const int percent = static_cast<int> (std::clamp (share, 0., 1.) * 100.);
	if (percent == shownPercent)
		return;
	shownPercent = percent;
	// For a share of 0.257, percent is 25, and 25 * 40 / 100 = 10 of the 40 cells are filled.
	const int filled = percent * kWidth / 100;
	const std::string bar = std::string (static_cast<size_t> (filled), '#') + std::string (static_cast<size_t> (kWidth - filled), '.');
	std::fprintf (stderr, "\rrendering [%s] %3d%%", bar.c_str (), percent);
	std::fflush (stderr);
}

} // namespace host
